#pragma once
// The input files and the recent output folders, the parts with no window.
#include <string>
#include <vector>

#include "core/state.h"

namespace vantor {

// Empties the input list and adds the path; false when refused (zero size,
// a folder, or an extension that is not accepted). A missing file is taken:
// it fails when it is loaded, with its own reason.
[[nodiscard]] bool AddInputFile(const std::string& path);
// Adds the path beside the entries the list holds, with its subfolder and
// its own output folder (empty: the run's). False when refused as
// AddInputFile refuses, or when the list holds the path already.
[[nodiscard]] bool AppendInputFile(const std::string& path, const std::string& relativeSubfolder,
                                   const std::string& outputFolder = {});
// Why AddInputFile refuses the path, in words for the user ("is a folder",
// "is empty", "is not a PSD or PSB file"); empty when it takes it.
[[nodiscard]] std::string InputRefusal(const std::string& path);

// A file below an input folder whose extension is accepted, and the
// subfolder it lies in below that folder ("walls/", or "" at the top).
struct FoundInput {
    std::string path;
    std::string RelativeSubfolder;
};
// What a walk below a folder found: the files, in the byte order of their
// paths, and what it passed over that the user should hear of (folders it
// cannot read, links to folders it does not follow), in the same order.
struct FolderWalk {
    std::vector<FoundInput> files;
    std::vector<FileNote> passedOver;
};
// Walks every depth below `folder`; extensions are compared without regard
// to case, and only regular files (or links to them) are taken. A link to a
// folder is followed while it leads to a folder inside the tree that is not
// one the walk is already in, so the walk never leaves the tree nor loops.
// Paths are `folder` as given, a "/" and the path below it.
[[nodiscard]] FolderWalk InputFilesBelow(const std::string& folder);

// The folder an input names: a folder itself, or the folder a file is in,
// absolute (a relative input is found through the working folder, so that
// is where its folder is too), ending in "/".
[[nodiscard]] std::string InputOwnFolder(const std::string& input);

// What adding several paths did: the entries it added, and what it did not
// take, each with the words for the user ("<input>: <text>").
struct InputImport {
    int32_t added = 0;
    std::vector<FileNote> notTaken;
};
// Adds each path beside what the list holds: a folder as every document
// below it (InputFilesBelow) with its subfolder, a file as it is. A path
// given twice, or a file reached twice, counts once. With besideEachInput
// each entry's output goes to its own input's folder (InputOwnFolder of the
// path given); otherwise to the run's output folder.
[[nodiscard]] InputImport AddInputPaths(const std::vector<std::string>& paths,
                                        bool besideEachInput);

// Puts a folder at the head of RecentOutFolders; false for an empty folder.
[[nodiscard]] bool RememberOutputFolder(const std::string& folder);
// Entry index (from 0) of RecentOutFolders, trimmed; "" beyond the end.
std::string RecentOutputFolder(int index);

}  // namespace vantor
