#pragma once
#include <FreeImage.h>

#include <functional>

namespace vantor {
// Converts State().CurrentInput into a DDS file with mipmaps. True when the
// file now stands at State().OutputPath; false leaves any existing output
// as it was and no temporary file behind.
[[nodiscard]] bool ConvertCurrentFile();

// For tests: shown the finished image, as the DDS will hold it, just before
// it is written, so a test can hand the same pixels to a reference encoder.
// An empty function stops the watching.
void WatchFinishedImageForTests(std::function<void(FIBITMAP*)> watcher);
}  // namespace vantor
