#pragma once
// The filename mask is the user's text: it can name the input itself
// ("%filename%.psd" beside the input) or climb out of the output folder
// ("../x"). Such a path fails the file before anything is written.
#include <string>

namespace vantor {

// False, with the reason noted (see failure.h), when outputPath is the input
// file itself (the same path, or the same device and inode) or when the part
// below outputFolder steps up through "..".
[[nodiscard]] bool OutputPathAllowed(const std::string& inputPath, const std::string& outputFolder,
                                     const std::string& outputPath);

}  // namespace vantor
