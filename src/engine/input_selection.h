#pragma once
// The input file and the recent output folders, the parts with no window.
#include <string>

namespace vantor {

// Empties the input list and adds the path; false when refused (zero size,
// a folder, or an extension that is not accepted). A missing file is taken:
// it fails when it is loaded, with its own reason.
[[nodiscard]] bool AddInputFile(const std::string& path);
// Why AddInputFile refuses the path, in words for the user ("is a folder",
// "is empty", "is not a PSD or PSB file"); empty when it takes it.
[[nodiscard]] std::string InputRefusal(const std::string& path);
// Puts a folder at the head of RecentOutFolders; false for an empty folder.
[[nodiscard]] bool RememberOutputFolder(const std::string& folder);
// Entry index (from 0) of RecentOutFolders, trimmed; "" beyond the end.
std::string RecentOutputFolder(int index);

}  // namespace vantor
