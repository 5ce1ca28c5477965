/*
 * Holds the checks made before a file is written. OutputPathAllowed refuses a path that leaves the
 * output folder, names the input itself, or repeats an output of this run. MakeOutputSubfolder
 * creates the mirrored subfolders one level at a time. Both record the reason with NoteFailure and
 * return false, leaving the file's failure to the caller.
 */
#include "engine/output_guard.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/settings.h"
#include "core/state.h"
#include "engine/failure.h"
#include "engine/run_outputs.h"

namespace vantor {
namespace {

bool StepsUp(const std::string& relative) {
    // The test goes component by component, so a name such as "a..b" does not count as stepping
    // up.
    for (const auto& part : std::filesystem::path(relative))
        if (part == "..") return true;
    return false;
}

bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    // The lexical test catches an output that does not exist yet. The stat test catches hard links
    // and other spellings of one existing file; it fails for a missing output.
    if (fs::path(a).lexically_normal() == fs::path(b).lexically_normal()) return true;
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

bool OutputPathAllowed(const std::string& inputPath, const std::string& outputFolder,
                       const std::string& outputPath) {
    const bool below =
        !outputFolder.empty() && outputPath.compare(0, outputFolder.size(), outputFolder) == 0;
    // When outputPath does not begin with outputFolder, the whole path is searched for "..".
    if (StepsUp(below ? outputPath.substr(outputFolder.size()) : outputPath)) {
        NoteFailure("the filename mask leaves the output folder");
        return false;
    }
    if (SameFile(inputPath, outputPath)) {
        NoteFailure("the output would replace the input file");
        return false;
    }
    const std::string earlier = EarlierInputOf(outputPath);
    if (!earlier.empty()) {
        NoteFailure("would replace " + outputPath + ", written from " + earlier + " in this run");
        return false;
    }
    return true;
}

bool MakeOutputSubfolder() {
    const ConversionState& state = State();
    if (!Settings().KeepSubfolders || state.RelativeSubfolder.empty()) return true;
    // An absolute or ".." subfolder would be created outside OutputFolder.
    if (StepsUp(state.RelativeSubfolder) || state.RelativeSubfolder.front() == '/') {
        NoteFailure("the subfolder leaves the output folder");
        return false;
    }
    std::string folder = state.OutputFolder;
    for (const auto& part : std::filesystem::path(state.RelativeSubfolder)) {
        if (part.empty() || part == ".") continue;
        folder += part.string() + "/";
        // An existing folder (EEXIST) counts as made. The mode is reduced by the process umask.
        if (::mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST) continue;
        NoteFailure("cannot make the output folder " + folder + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace vantor
