#pragma once
// The checks that stand between a filled-in window and a conversion, as
// predicates over the input list, State().OutputFolder and the settings.
// The window words each problem; nothing here shows anything.
#include <string>

namespace vantor {

enum class LaunchProblem {
    None,
    EmptyInput,             // the input list is empty
    EmptyOutputFolder,      // OutputFolder is empty
    InvalidOutputFolder,    // OutputFolder (with its trailing "/") is not a folder
    InvalidWidth,           // resizing to a width of 0
    InvalidHeight,          // resizing to a height of 0
    InvalidWatermarkFont,   // text watermark whose font cannot be loaded
    EmptyWatermarkImage,    // picture watermark without a file name
    InvalidWatermarkImage,  // picture watermark file missing or empty
};

struct LaunchCheckOutcome {
    LaunchProblem problem = LaunchProblem::None;
    // On when the text watermark's font was loaded by the font check; the
    // caller releases it after the run (ReleaseWatermarkFont).
    bool watermarkFontLoaded = false;
};

// Runs the eight checks in their order and stops at the first that fails.
// OutputFolder must already carry its trailing "/" when not empty.
[[nodiscard]] LaunchCheckOutcome RunLaunchChecks();

}  // namespace vantor
