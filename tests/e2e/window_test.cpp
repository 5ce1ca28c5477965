// The window face as the executable runs it: offscreen, closed by a
// termination request, the screenshot mode, and no display at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace vantor {
namespace {

using test::ReadFile;
using test::RunResult;
using test::ShellQuote;
using test::TempDir;
using test::WriteFile;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        mkdir(mHome.file("runtime").c_str(), 0700);
        mkdir(mHome.file("config").c_str(), 0700);
    }
    // Own runtime and configuration folders; `environment` goes first.
    std::string Command(const std::string& environment, const std::string& args,
                        const std::string& executable = VANTOR_EXE) const {
        return "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + environment +
               " XDG_RUNTIME_DIR=" + ShellQuote(mHome.file("runtime")) +
               " XDG_CONFIG_HOME=" + ShellQuote(mHome.file("config")) +
               " HOME=" + ShellQuote(mHome.path()) + " " + ShellQuote(executable) + " " + args +
               " </dev/null";
    }
    std::string ConfigFile() const { return mHome.file("config/Tarnwell/vantor/config.ini"); }
    bool Exists(const std::string& path) const {
        struct stat st {};
        return stat(path.c_str(), &st) == 0;
    }
    // "W H" of a picture, read by ImageMagick.
    std::string PictureSize(const std::string& path) const {
        const RunResult run =
            test::RunShell("identify -format '%w %h' " + ShellQuote(path) + " 2>&1");
        return run.out;
    }
    TempDir mHome;
};

TEST_F(WindowTest, OpensWithTheStoredConfigurationAndSavesItAtClose) {
    const std::string folder = mHome.file("config/Tarnwell/vantor/");
    ASSERT_EQ(test::RunShell("mkdir -p " + ShellQuote(folder)).exitCode, 0);
    WriteFile(ConfigFile(),
              "[Window]\nWidth = 640\nHeight = 400\nX = 30\nY = 40\n[File]\n"
              "Recent Out Folders = /kept/one/\n");
    // A second parameter-less start while the window is open ends at once.
    const RunResult run =
        test::RunShell("( " + Command("QT_QPA_PLATFORM=offscreen", "") +
                       " & first=$!; sleep 1.5; " + Command("QT_QPA_PLATFORM=offscreen", "") +
                       "; echo second=$?; sleep 3; kill -TERM $first; "
                       "wait $first; echo first=$? )");
    EXPECT_EQ(run.lines, (std::vector<std::string>{"second=0", "first=0"}));
    const std::string saved = ReadFile(ConfigFile());
    EXPECT_NE(saved.find("Width = 640"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Height = 260"), std::string::npos) << saved;  // held at 260
    EXPECT_NE(saved.find("/kept/one/"), std::string::npos) << saved;
}

TEST_F(WindowTest, AFileGivenAloneOpensTheWindowWithIt) {
    // "Open with" from a file manager: the file goes into the input field and
    // its folder becomes the output folder, which the closing window keeps.
    // Given relative to the start folder, it is kept as an absolute path.
    mkdir(mHome.file("pictures").c_str(), 0755);
    const std::string psd = mHome.file("pictures/pic.psd");
    WriteFile(psd, ReadFile(test::FixturePath("rgb8-1layer-101x55.psd")));
    const RunResult run = test::RunShell("cd " + ShellQuote(mHome.path()) +
                                         " && timeout --preserve-status -s TERM 5 " +
                                         Command("QT_QPA_PLATFORM=offscreen", "pictures/pic.psd"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    const std::string saved = ReadFile(ConfigFile());
    EXPECT_NE(saved.find("Recent Out Folders = " + mHome.file("pictures/")), std::string::npos)
        << saved;
    EXPECT_FALSE(Exists(mHome.file("pictures/pic.dds")));  // nothing converted
}

TEST_F(WindowTest, OpenWithWhileTheWindowIsOpenHandsTheFileToIt) {
    // Two starts share the runtime folder, so the lock and the socket beside
    // it, and each has a configuration folder of its own. The second is a
    // file manager's "Open with", given the file relative to its folder.
    mkdir(mHome.file("pictures").c_str(), 0755);
    mkdir(mHome.file("config2").c_str(), 0700);
    const std::string psd = mHome.file("pictures/pic.psd");
    WriteFile(psd, ReadFile(test::FixturePath("rgb8-1layer-101x55.psd")));
    const std::string socket = mHome.file("runtime/Tarnwell PSD to DDS 2.2.socket");
    const std::string second =
        "cd " + ShellQuote(mHome.path()) + " && env -u DISPLAY -u WAYLAND_DISPLAY" +
        " QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + ShellQuote(mHome.file("runtime")) +
        " XDG_CONFIG_HOME=" + ShellQuote(mHome.file("config2")) +
        " HOME=" + ShellQuote(mHome.path()) + " " + ShellQuote(VANTOR_EXE) +
        " pictures/pic.psd </dev/null";
    const RunResult run = test::RunShell(
        "( " + Command("QT_QPA_PLATFORM=offscreen", "") + " & first=$!; " +
        "for i in $(seq 100); do [ -S " + ShellQuote(socket) + " ] && break; sleep 0.1; done; " +
        second + "; echo second=$?; sleep 1; kill -TERM $first; wait $first; echo first=$?; " +
        "[ -e " + ShellQuote(socket) + " ] && echo socket-left; true )");
    EXPECT_EQ(run.lines, (std::vector<std::string>{"second=0", "first=0"}));
    // The running window took the file as if dropped: its folder became the
    // output folder, which the closing window saved.
    const std::string saved = ReadFile(ConfigFile());
    EXPECT_NE(saved.find("Recent Out Folders = " + mHome.file("pictures/")), std::string::npos)
        << saved;
    EXPECT_FALSE(Exists(mHome.file("config2/Tarnwell")));  // the second saved nothing
    EXPECT_FALSE(Exists(mHome.file("pictures/pic.dds")));  // and nothing was converted
}

TEST_F(WindowTest, ScreenshotModeWritesTwoPicturesAndNoConfiguration) {
    const std::string shots = mHome.file("shots");
    mkdir(shots.c_str(), 0755);
    const RunResult run =
        test::RunShell(Command("QT_QPA_PLATFORM=offscreen", "-T " + ShellQuote(shots)));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    // Offscreen there is no frame: the picture is the window, 510 x 260,
    // and the small one 180 wide with the same ratio (260 * 180 / 510 = 91.8).
    EXPECT_EQ(PictureSize(shots + "/vantor1.jpg"), "510 260");
    EXPECT_EQ(PictureSize(shots + "/vantor1x.jpg"), "180 92");
    EXPECT_FALSE(Exists(mHome.file("config/Tarnwell")));

    const RunResult missing = test::RunShell(
        Command("QT_QPA_PLATFORM=offscreen", "-T " + ShellQuote(mHome.file("missing/"))));
    EXPECT_EQ(missing.exitCode, 0);
    EXPECT_FALSE(Exists(mHome.file("missing")));
    EXPECT_FALSE(Exists(mHome.file("config/Tarnwell")));
}

TEST_F(WindowTest, WithoutAnyDisplayTheWindowSaysSoAndTheConsoleStillWorks) {
    WriteFile(mHome.file("pic.psd"), ReadFile(test::FixturePath("rgb8-1layer-101x55.psd")));
    const RunResult window =
        test::RunShell(Command("", "") + " 2>" + ShellQuote(mHome.file("err.txt")));
    EXPECT_EQ(window.exitCode, 0);
    EXPECT_EQ(window.out, "");
    const std::string error = ReadFile(mHome.file("err.txt"));
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;

    // A local display whose server is not running counts as none.
    const RunResult gone = test::RunShell(Command("DISPLAY=:97531", "") + " 2>/dev/null");
    EXPECT_EQ(gone.exitCode, 0);
    EXPECT_EQ(gone.out, "");

    // An X server that does not let us in, here one over TCP where nothing
    // listens, is said on one line too; Qt itself would abort.
    const RunResult refused = test::RunShell(Command("DISPLAY=127.0.0.1:59", "") + " 2>" +
                                             ShellQuote(mHome.file("refused.txt")));
    EXPECT_EQ(refused.exitCode, 0);
    EXPECT_EQ(refused.out, "");
    const std::string refusal = ReadFile(mHome.file("refused.txt"));
    EXPECT_NE(refusal.find("the display 127.0.0.1:59 does not let us in"), std::string::npos)
        << refusal;
    EXPECT_EQ(std::count(refusal.begin(), refusal.end(), '\n'), 1) << refusal;

    const RunResult console =
        test::RunShell(Command("", "-q -i " + ShellQuote(mHome.file("pic.psd"))));
    EXPECT_EQ(console.exitCode, 0);
    EXPECT_EQ(console.out, "");
    EXPECT_TRUE(Exists(mHome.file("pic.dds")));
    EXPECT_EQ(test::RunShell(Command("", "-v")).lines, std::vector<std::string>{"2.2"});
}

TEST_F(WindowTest, WithoutItsModuleTheWindowSaysSoAndTheConsoleStillWorks) {
    // The executable alone, as a partial copy or a broken package leaves it.
    const std::string alone = mHome.file("alone/vantor");
    ASSERT_EQ(test::RunShell("mkdir " + ShellQuote(mHome.file("alone")) + " && cp " +
                             ShellQuote(VANTOR_EXE) + " " + ShellQuote(alone))
                  .exitCode,
              0);
    WriteFile(mHome.file("pic.psd"), ReadFile(test::FixturePath("rgb8-1layer-101x55.psd")));
    const RunResult window = test::RunShell(Command("QT_QPA_PLATFORM=offscreen", "", alone) +
                                            " 2>" + ShellQuote(mHome.file("err.txt")));
    EXPECT_EQ(window.exitCode, 0);
    EXPECT_EQ(window.out, "");
    const std::string error = ReadFile(mHome.file("err.txt"));
    EXPECT_NE(error.find("the window cannot be shown"), std::string::npos) << error;
    EXPECT_NE(error.find("vantor-window.so"), std::string::npos) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;

    const RunResult console =
        test::RunShell(Command("", "-q -i " + ShellQuote(mHome.file("pic.psd")), alone));
    EXPECT_EQ(console.exitCode, 0);
    EXPECT_EQ(console.out, "");
    EXPECT_TRUE(Exists(mHome.file("pic.dds")));
}

}  // namespace
}  // namespace vantor
