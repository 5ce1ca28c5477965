/*
 * Checks that the run's inputs can be used, through a table of (problem, predicate) pairs walked
 * in order; the first predicate that returns true names the problem. The order matters: the output
 * folder is tested for existence only once it is known to be non-empty. FontInvalid is the only
 * check with a side effect. It loads the watermark font and records that in the outcome, and it
 * runs only when every earlier check has passed.
 */
#include "engine/launch_checks.h"

#include "core/settings.h"
#include "core/state.h"
#include "engine/watermark.h"
#include "platform/files.h"

namespace vantor {
namespace {

using Predicate = bool (*)(LaunchCheckOutcome&);  // true when the check fails

bool InputEmpty(LaunchCheckOutcome&) {
    return InputList().empty();
}
bool OutputFolderEmpty(LaunchCheckOutcome&) {
    return State().OutputFolder.empty();
}
bool OutputFolderInvalid(LaunchCheckOutcome&) {
    return !FolderExists(State().OutputFolder);
}
bool WidthInvalid(LaunchCheckOutcome&) {
    return Settings().DoImageResize != 0 && Settings().ImageWidth == 0;
}
bool HeightInvalid(LaunchCheckOutcome&) {
    return Settings().DoImageResize != 0 && Settings().ImageHeight == 0;
}
bool FontInvalid(LaunchCheckOutcome& outcome) {
    if (Settings().DoWatermark != 1) return false;
    // The flag is set whether or not the load worked, so the caller sees exactly what happened.
    outcome.watermarkFontLoaded = LoadWatermarkFont();
    return !outcome.watermarkFontLoaded;
}
bool ImageEmpty(LaunchCheckOutcome&) {
    return Settings().DoWatermark == 2 && Settings().WmImage.empty();
}
bool ImageInvalid(LaunchCheckOutcome&) {
    if (Settings().DoWatermark != 2) return false;
    const PathInfo info = QueryPath(Settings().WmImage);
    // Anything that is not a regular file, a folder included, fails, and so does a zero-size file.
    return info.kind != PathInfo::File || info.size <= 0;
}

struct LaunchCheck {
    LaunchProblem problem;
    Predicate fails;
};
const LaunchCheck kLaunchChecks[] = {
    {LaunchProblem::EmptyInput, InputEmpty},
    {LaunchProblem::EmptyOutputFolder, OutputFolderEmpty},
    {LaunchProblem::InvalidOutputFolder, OutputFolderInvalid},
    {LaunchProblem::InvalidWidth, WidthInvalid},
    {LaunchProblem::InvalidHeight, HeightInvalid},
    {LaunchProblem::InvalidWatermarkFont, FontInvalid},
    {LaunchProblem::EmptyWatermarkImage, ImageEmpty},
    {LaunchProblem::InvalidWatermarkImage, ImageInvalid},
};

}  // namespace

LaunchCheckOutcome RunLaunchChecks() {
    LaunchCheckOutcome outcome;
    for (const LaunchCheck& check : kLaunchChecks) {
        // The loop stops at the first failure, so checks later in the table never run.
        if (check.fails(outcome)) {
            outcome.problem = check.problem;
            break;
        }
    }
    return outcome;
}

}  // namespace vantor
