/*
 * Runs the given program with -h through the shell and turns what it prints into lines. A fresh
 * folder under /tmp serves as both the runtime and the config folder for that one run, and it is
 * removed whether or not the run succeeded. The output is split at newlines, trailing spaces and
 * carriage returns are stripped, and the leading and trailing blank lines are cut before the lines
 * reach the caller.
 */
#include "help_capture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace vantor::docgen {
namespace {

// Wraps s in single quotes for the shell, and each quote inside becomes '\'' so the shell rejoins
// it; it's gives 'it'\''s'.
std::string ShellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

bool CaptureHelp(const std::string& program, std::vector<std::string>& lines, std::string& error) {
    char folder[] = "/tmp/vantor-docgen-XXXXXX";
    if (!mkdtemp(folder)) {
        error = "cannot make a temporary folder";
        return false;
    }
    // No display is needed for the help, and none may be there during a build.
    const std::string command =
        "env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + ShellQuoted(folder) +
        " XDG_CONFIG_HOME=" + ShellQuoted(folder) + " " + ShellQuoted(program) + " -h";
    std::string output;
    int status = -1;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) output.append(buf, n);
        status = pclose(pipe);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    // pclose returns the wait status, so a nonzero exit, a failed popen (status stays -1) or a
    // failed pclose all count as failure, and the output is discarded.
    if (status != 0) {
        error = "running \"" + program + " -h\" failed";
        return false;
    }

    lines.clear();
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(start, end - start);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.empty()) {
        error = "\"" + program + " -h\" printed nothing";
        return false;
    }
    return true;
}

}  // namespace vantor::docgen
