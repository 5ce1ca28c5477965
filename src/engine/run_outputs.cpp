/*
 * Records, for the current run, each written output with the input it came from, in two maps: one
 * keyed by the lexically normalised path, one by the file's device and inode. RememberRunOutput
 * fills both, ForgetRunOutputs empties both, and EarlierInputOf tries the path first and then the
 * file identity, so one file reached under another name is still found.
 */
#include "engine/run_outputs.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <utility>

namespace vantor {
namespace {

using FileId = std::pair<dev_t, ino_t>;

struct RunOutputs {
    std::map<std::string, std::string> byPath;  // normal form -> input
    std::map<FileId, std::string> byFile;
};

RunOutputs& Outputs() {
    static RunOutputs outputs;
    return outputs;
}

std::string NormalForm(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().string();
}

bool IdOf(const std::string& path, FileId& id) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

}  // namespace

void ForgetRunOutputs() {
    Outputs() = RunOutputs{};
}

void RememberRunOutput(const std::string& outputPath, const std::string& input) {
    RunOutputs& outputs = Outputs();
    // emplace keeps the first input when a path or file is remembered twice.
    outputs.byPath.emplace(NormalForm(outputPath), input);
    FileId id;
    if (IdOf(outputPath, id)) outputs.byFile.emplace(id, input);
}

std::string EarlierInputOf(const std::string& outputPath) {
    const RunOutputs& outputs = Outputs();
    if (auto it = outputs.byPath.find(NormalForm(outputPath)); it != outputs.byPath.end())
        return it->second;
    FileId id;
    // An output that cannot be stat'ed has no identity to compare, so only the path match applies
    // to it.
    if (!outputs.byFile.empty() && IdOf(outputPath, id))
        if (auto it = outputs.byFile.find(id); it != outputs.byFile.end()) return it->second;
    return {};
}

}  // namespace vantor
