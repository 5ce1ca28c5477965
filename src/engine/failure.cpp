/*
 * Holds one process-wide reason and warning list for the file in hand; ClearFailure resets both
 * between files.
 */
#include "engine/failure.h"

namespace vantor {
namespace {

struct FailureNotes {
    std::string reason;
    std::vector<std::string> warnings;
};

FailureNotes& Notes() {
    static FailureNotes notes;
    return notes;
}

}  // namespace

void ClearFailure() {
    Notes() = FailureNotes{};
}

void NoteFailure(const std::string& reason) {
    // A later reason never overwrites the first, which stays until ClearFailure.
    if (Notes().reason.empty()) Notes().reason = reason;
}

const std::string& FailureReason() {
    return Notes().reason;
}

void NoteWarning(const std::string& text) {
    Notes().warnings.push_back(text);
}

const std::vector<std::string>& Warnings() {
    return Notes().warnings;
}

}  // namespace vantor
