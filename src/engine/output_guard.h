#pragma once
// The filename mask is the user's text: it can name the input itself
// ("%filename%.psd" beside the input) or climb out of the output folder
// ("../x"), or give two inputs of one run the same output. Such a path fails
// the file before anything is written.
#include <string>

namespace vantor {

// False, with the reason noted (see failure.h), when outputPath is the input
// file itself (the same path, or the same device and inode), when the part
// below outputFolder steps up through "..", or when an earlier input of this
// run already wrote it (run_outputs.h).
[[nodiscard]] bool OutputPathAllowed(const std::string& inputPath, const std::string& outputFolder,
                                     const std::string& outputPath);

// A file found below an input folder keeps its place below the output
// folder: makes the folders of OutputFolder + RelativeSubfolder that are
// missing, when KeepSubfolders is on. False, with the reason noted, when one
// cannot be made. Folders the filename mask names are not made.
[[nodiscard]] bool MakeOutputSubfolder();

}  // namespace vantor
