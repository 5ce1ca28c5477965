/*
 * Helpers the test suites share: a temporary folder that removes itself, whole-file reading and
 * writing, and commands run through /bin/sh with popen, capturing standard output. RunVantor
 * builds a single shell line. It gives the executable an environment of its own under a home
 * folder, quotes every argument with ShellQuote and routes standard input and standard error
 * through files in that home. ProbeDds and NvddsinfoField parse the output lines that RunShell
 * splits.
 */
#include "test_support.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vantor::test {

// mkdtemp rewrites the trailing XXXXXX in place, so the template is copied into a writable,
// NUL-terminated buffer. A failure aborts the whole program rather than handing out an unusable
// folder. The stored path gets a final "/", so file(name) is plain concatenation.
TempDir::TempDir() {
    std::string base = std::filesystem::temp_directory_path().string() + "/vantor-test-XXXXXX";
    std::vector<char> buf(base.begin(), base.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) std::abort();
    mPath = std::string(buf.data()) + "/";
}

// Only the error_code overloads are used, so nothing here throws from a destructor; errors are
// swallowed.
TempDir::~TempDir() {
    std::error_code ec;
    // Make everything writable again so read-only test files go too.
    for (auto& entry : std::filesystem::recursive_directory_iterator(mPath, ec))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    // The folder itself needs the bits as well, because the loop above visits only its contents.
    std::filesystem::permissions(mPath, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(mPath, ec);
}

// Each joins a folder given by a compile definition with the name; neither checks that the file
// exists.
std::string FixturePath(const std::string& name) { return std::string(VANTOR_FIXTURES) + "/" + name; }
std::string TestDataPath(const std::string& name) { return std::string(VANTOR_TESTDATA) + "/" + name; }

// Reads the whole file as raw bytes; when the file cannot be opened nothing is copied and the
// result is empty.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// An existing file is truncated, and binary mode writes the bytes without newline translation.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Inside single quotes /bin/sh takes every character literally, so an embedded quote is closed,
// escaped and reopened: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

namespace {
// getline drops each "\n", and a last line without one still counts, so "a\nb" and "a\nb\n" both
// give {"a", "b"}; empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}
}  // namespace

// Only standard output is read; standard error stays with this process unless the command
// redirects it. If popen fails, exitCode stays -1 and out stays empty. A command ended by a signal
// also reports -1.
RunResult RunShell(const std::string& command) {
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) result.out.append(buf, n);
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.lines = SplitLines(result.out);
    return result;
}

RunResult RunVantor(const std::vector<std::string>& args, const std::string& home,
                    const std::string& input, const std::string& shellPrefix) {
    // home is joined without a separator, so it must end in "/", as TempDir::path() does.
    std::string runtime = home + "runtime";
    std::string config = home + "config";
    // If the folder already exists, mkdir fails and that failure is ignored, so repeated runs in
    // one home reuse it.
    mkdir(runtime.c_str(), 0700);
    mkdir(config.c_str(), 0700);
    // env sets the variables for the vantor process only, and each value is quoted, so paths with
    // spaces or quotes pass unchanged.
    std::string cmd = shellPrefix + " env XDG_RUNTIME_DIR=" + ShellQuote(runtime) +
                      " XDG_CONFIG_HOME=" + ShellQuote(config) + " HOME=" + ShellQuote(home) +
                      " QT_QPA_PLATFORM=offscreen " + ShellQuote(VANTOR_EXE);
    for (const std::string& a : args) cmd += " " + ShellQuote(a);
    // An empty input means /dev/null, so the program never waits on the terminal. Otherwise the
    // bytes go through stdin.txt in home, which is overwritten on each run.
    if (input.empty()) {
        cmd += " </dev/null";
    } else {
        std::string in = home + "stdin.txt";
        WriteFile(in, input);
        cmd += " <" + ShellQuote(in);
    }
    // Standard error goes to a file because RunShell captures only standard output. The file is
    // deleted after reading, so the next run in the same home starts clean.
    const std::string err = home + "stderr.txt";
    RunResult result = RunShell(cmd + " 2>" + ShellQuote(err));
    result.err = ReadFile(err);
    std::remove(err.c_str());
    return result;
}

// Standard error is merged in, so every printed line is parsed. Text up to the first space is the
// key and the rest is the value. Lines without a space are skipped, and a repeated key keeps its
// last value.
std::map<std::string, std::string> ProbeDds(const std::string& dds, const std::string& png) {
    std::string cmd = "/usr/bin/python3 " + ShellQuote(std::string(VANTOR_SOURCE_DIR) +
                                                      "/tests/support/dds_probe.py") +
                      " " + ShellQuote(dds);
    if (!png.empty()) cmd += " --png " + ShellQuote(png);
    std::map<std::string, std::string> values;
    for (const std::string& line : RunShell(cmd + " 2>&1").lines) {
        size_t space = line.find(' ');
        if (space != std::string::npos) values[line.substr(0, space)] = line.substr(space + 1);
    }
    return values;
}

// Leading tabs are stripped before "field: " is matched at the start of the line. The first
// matching line wins, and an empty result means no line matched.
std::string NvddsinfoField(const std::string& dds, const std::string& field) {
    for (std::string line : RunShell("nvddsinfo " + ShellQuote(dds) + " 2>&1").lines) {
        line.erase(0, line.find_first_not_of('\t'));
        if (line.rfind(field + ": ", 0) == 0) return line.substr(field.size() + 2);
    }
    return {};
}

// ProbeDds runs only for its side effect of writing level 0 to png; its map is discarded. If the
// png fails to load, the empty image is returned; otherwise FreeImage makes a 32-bit copy.
FiImage DecodeLevelZero(const std::string& dds, const std::string& png) {
    ProbeDds(dds, png);
    FiImage image(FreeImage_Load(FIF_PNG, png.c_str(), 0));
    if (!image) return image;
    return FiImage(FreeImage_ConvertTo32Bits(image.get()));
}

}  // namespace vantor::test
