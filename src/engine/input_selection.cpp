/*
 * Decides which paths enter the input list and finds the documents below folders. InputRefusal is
 * the one test behind AddInputFile and AppendInputFile. AddInputPaths sends plain paths straight
 * to AppendInputFile and sends folders through InputFilesBelow. That walk runs TreeWalk, which
 * recurses in sorted name order, keeps the (device, inode) pairs of the folders on the current
 * branch to stop loops, and compares a link's real path with the root's to stay inside the tree.
 * The recent output folders live as one tab-separated string in Settings().RecentOutFolders,
 * rebuilt with the new folder first.
 */
#include "engine/input_selection.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/settings.h"
#include "core/state.h"
#include "engine/naming.h"
#include "formats/catalogue.h"
#include "platform/crc.h"
#include "platform/files.h"
#include "platform/text.h"

namespace vantor {

// The tests run in order: a folder first, then a zero-size file, then the extension. A path that
// does not exist is neither Folder nor File, so it reaches the extension test alone. The extension
// is lower-cased first, so "A.PSD" and "a.psd" are judged alike.
std::string InputRefusal(const std::string& path) {
    const PathInfo info = QueryPath(path);
    if (info.kind == PathInfo::Folder) return "is a folder";  // a folder has no size either
    if (info.kind == PathInfo::File && info.size == 0) return "is empty";
    const std::string name = FileNamePart(path);
    const size_t dot = name.find_last_of('.');
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    if (!IsAcceptedExtension(ToLower(extension))) return "is not a PSD or PSB file";
    return {};
}

bool AddInputFile(const std::string& path) {
    if (!InputRefusal(path).empty()) return false;
    // The list is cleared before the insert, so afterwards it holds only this path. The subfolder
    // is empty when the path does not lie below State().InputFolder.
    InputList().clear();
    InputList()[path] = InputEntry{1, RelativeSubfolderOf(path, State().InputFolder), {}};
    // The window's input field and output folder box come with the desktop face.
    return true;
}

bool AppendInputFile(const std::string& path, const std::string& relativeSubfolder,
                     const std::string& outputFolder) {
    if (!InputRefusal(path).empty()) return false;
    // emplace never overwrites, so an entry already present keeps its subfolder and output folder,
    // and .second reports false.
    return InputList().emplace(path, InputEntry{1, relativeSubfolder, outputFolder}).second;
}

namespace {

using FolderId = std::pair<dev_t, ino_t>;

// Unlike InputRefusal, a name with no dot is turned down here without asking IsAcceptedExtension.
bool Accepted(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    return dot != std::string::npos && IsAcceptedExtension(ToLower(name.substr(dot + 1)));
}

// realpath resolves links, "." and ".."; on failure this returns "", which callers read as
// unreadable or outside the tree.
std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// Collects into mFound while Walk recurses. Result moves mFound out, so it is called once, after
// the walk.
class TreeWalk {
public:
    TreeWalk(std::string root, std::string rootReal)
        : mRoot(std::move(root)), mRootReal(std::move(rootReal)) {}

    // `folder` is the path as walked (ending in "/"), `below` the same below
    // the root, `inside` the folders the walk is in, this one last.
    void Walk(const std::string& folder, const std::string& below, std::vector<FolderId>& inside) {
        DIR* dir = ::opendir(folder.c_str());
        // An unreadable folder is noted with the errno text and skipped; its siblings are still
        // walked.
        if (!dir) {
            Pass(folder, std::string("cannot be read: ") + std::strerror(errno));
            return;
        }
        // Every name is read and the handle closed before any recursion, so open directory handles
        // do not pile up down the tree.
        std::vector<std::string> names;
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
        // Byte-order sorting makes the visiting order independent of the order readdir returns.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) Visit(folder + name, below, name, inside);
    }

    FolderWalk Result() {
        // Folder by folder the walk meets "a.psd" before "a/"; the list is
        // in the byte order of whole paths, and so is what it says.
        auto byPath = [](const auto& a, const auto& b) { return a.path < b.path; };
        std::sort(mFound.files.begin(), mFound.files.end(), byPath);
        std::stable_sort(mFound.passedOver.begin(), mFound.passedOver.end(),
                         [](const FileNote& a, const FileNote& b) { return a.input < b.input; });
        return std::move(mFound);
    }

private:
    void Pass(const std::string& path, const std::string& why) {
        mFound.passedOver.push_back({path, why, false});
    }

    void Visit(const std::string& path, const std::string& below, const std::string& name,
               std::vector<FolderId>& inside) {
        struct stat link {};
        struct stat st {};
        // An entry that cannot be lstat'ed is dropped without a note.
        if (::lstat(path.c_str(), &link) != 0) return;
        const bool isLink = S_ISLNK(link.st_mode);
        if (isLink && ::stat(path.c_str(), &st) != 0) return;  // a dangling link is no file
        // For a plain entry the lstat result already describes it.
        if (!isLink) st = link;
        if (S_ISREG(st.st_mode)) {
            // `below` is the subfolder relative to the root, "" at the top.
            if (Accepted(name)) mFound.files.push_back({path, below});
            return;
        }
        if (!S_ISDIR(st.st_mode)) return;  // pipes and devices are never read
        // Only links need the tree test; a folder reached through plain names is inside the root
        // by construction.
        if (isLink) {
            const std::string real = RealPath(path);
            // Inside means equal to the root or starting with root + "/", so "/d/tree2" is not
            // inside "/d/tree". For the root "/", mRootReal is "", so the prefix "/" matches any
            // absolute path.
            const bool inTree =
                !real.empty() && (real == mRootReal ||
                                  (real.compare(0, mRootReal.size() + 1, mRootReal + "/") == 0));
            if (!inTree) {
                Pass(path, "a link to a folder outside " + mRoot + ", not followed");
                return;
            }
        }
        const FolderId id{st.st_dev, st.st_ino};
        // `inside` holds only the current branch. A link back to an ancestor is refused, but a
        // link to a sibling folder that was walked earlier is walked again, and its files appear
        // under both paths.
        if (std::find(inside.begin(), inside.end(), id) != inside.end()) {
            Pass(path, "a link to a folder it lies in, not followed");
            return;
        }
        // Pushed before and popped after the recursion, so `inside` always mirrors the chain of
        // folders from the root down to here.
        inside.push_back(id);
        Walk(path + "/", below + name + "/", inside);
        inside.pop_back();
    }

    std::string mRoot;
    std::string mRootReal;
    FolderWalk mFound;
};

}  // namespace

FolderWalk InputFilesBelow(const std::string& folder) {
    const std::string root = WithTrailingSlash(folder);
    struct stat st {};
    const std::string rootReal = RealPath(root);
    // errno is read right after realpath or stat fails.
    if (rootReal.empty() || ::stat(root.c_str(), &st) != 0) {
        FolderWalk none;
        none.passedOver.push_back({root, std::string("cannot be read: ") + std::strerror(errno)});
        return none;
    }
    // "/" becomes "" so that the prefix test at the link check compares against "/".
    TreeWalk walk(root, rootReal == "/" ? std::string() : rootReal);
    // The root's own identity is seeded, so a link back to the root is refused as a loop.
    std::vector<FolderId> inside{{st.st_dev, st.st_ino}};
    walk.Walk(root, "", inside);
    return walk.Result();
}

std::string InputOwnFolder(const std::string& input) {
    std::string path = input;
    // A relative input gets the working folder in front. If that folder cannot be found, the path
    // stays relative.
    if (!StartsWith(path, "/")) {
        std::error_code ec;
        const std::string cwd = std::filesystem::current_path(ec).string();
        if (!ec && !cwd.empty()) path = WithTrailingSlash(cwd) + path;
    }
    // Anything that is not a folder, including a missing path, yields the folder part of its text.
    return QueryPath(path).kind == PathInfo::Folder ? WithTrailingSlash(path) : FolderPart(path);
}

InputImport AddInputPaths(const std::vector<std::string>& paths, bool besideEachInput) {
    InputImport import;
    const size_t before = InputList().size();
    // An empty reason falls back to the extension wording.
    auto notTaken = [&import](const std::string& path, const std::string& why) {
        import.notTaken.push_back({path, why.empty() ? "is not a PSD or PSB file" : why});
    };
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string& given = paths[i];
        // Only exact repeats of earlier arguments are skipped; "a.psd" and "./a.psd" are handled
        // separately.
        if (std::find(paths.begin(), paths.begin() + static_cast<std::ptrdiff_t>(i), given) !=
            paths.begin() + static_cast<std::ptrdiff_t>(i))
            continue;  // said once is enough
        // Computed from the argument, so every file below a folder argument shares that folder's
        // own output.
        const std::string ownOutput = besideEachInput ? InputOwnFolder(given) : std::string();
        // A missing path is no Folder either, so it goes to AppendInputFile with an empty
        // subfolder.
        if (QueryPath(given).kind != PathInfo::Folder) {
            // A path the list already holds is counted once and not reported as not taken.
            if (!AppendInputFile(given, "", ownOutput) && InputList().count(given) == 0)
                notTaken(given, InputRefusal(given));
            continue;
        }
        FolderWalk walk = InputFilesBelow(given);
        for (FileNote& note : walk.passedOver) import.notTaken.push_back(std::move(note));
        for (const FoundInput& found : walk.files)
            if (!AppendInputFile(found.path, found.RelativeSubfolder, ownOutput) &&
                InputList().count(found.path) == 0)
                notTaken(found.path, InputRefusal(found.path));
    }
    import.added = static_cast<int32_t>(InputList().size() - before);
    return import;
}

namespace {

// A folder's key in the recent list: its upper-cased text without trailing
// "/", so "/x/out" and "/x/out/" are one folder and the list keeps one.
uint32_t FolderKey(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // Keys compare only CRCs of the upper-cased text, so "/X/Out" and "/x/out" count as one
    // folder.
    return Crc32OfText(ToUpper(folder));
}

}  // namespace

bool RememberOutputFolder(const std::string& folder) {
    if (folder.empty()) return false;
    const int limit = Settings().OutFoldersNumber;
    const uint32_t newKey = FolderKey(folder);
    std::string list = folder;
    int kept = 0;
    // Reads up to `limit` old entries and keeps at most limit-1 of them behind the new head.
    // Example: limit 3, old "a\tb\tc", new "b": a is kept, b is dropped as the same key, c is
    // kept, giving "b\ta\tc". With a limit of 0 or less, the list is just the new folder.
    for (int i = 0; i < limit; ++i) {
        std::string entry = RecentOutputFolder(i);
        if (!entry.empty() && kept < limit - 1 && FolderKey(entry) != newKey) {
            list += "\t" + entry;
            ++kept;
        }
    }
    // The whole string is replaced in one assignment.
    Settings().RecentOutFolders = list;
    return true;
}

std::string RecentOutputFolder(int index) {
    std::vector<std::string> fields = Split(Settings().RecentOutFolders, '\t');
    // A negative index or one past the last tab-separated field gives "".
    if (index < 0 || static_cast<size_t>(index) >= fields.size()) return {};
    return Trim(fields[static_cast<size_t>(index)], " ");
}

}  // namespace vantor
