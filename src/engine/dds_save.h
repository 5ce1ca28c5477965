#pragma once
// Saving the bound DevIL image as a DDS file. DevIL's own file writer
// reports success when writes fail (a full disk gave a truncated file and
// "success"), so its bytes go through our writer, which checks every write
// and the flush to the disk.
#include <string>

namespace vantor {

// Writes the bound image as DDS with DevIL's default settings under
// temporaryPath's name and renames it over outputPath. False, with the reason
// noted (see failure.h), leaves outputPath as it was and no file at
// temporaryPath. Worker thread only (DevIL keeps global state).
[[nodiscard]] bool SaveDdsReplacing(const std::string& temporaryPath,
                                    const std::string& outputPath);

// The reason, in a few words, that a write failed with this errno.
std::string WriteFailureReason(int error);

}  // namespace vantor
