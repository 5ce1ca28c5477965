// Standard output keeps its fixed texts; each failed file adds one line on
// standard error naming the file and the reason, and a watermark picture the
// file had to go without is named there too. Quiet mode silences standard
// output only.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "test_support.h"

namespace vantor {
namespace {

using test::ReadFile;
using test::RunResult;
using test::RunVantor;
using test::TempDir;
using test::WriteFile;

// Returns the four bytes of value, most significant first. For example, 30000 (0x7530) gives 0x00,
// 0x00, 0x75, 0x30.
std::string BigEndian(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

// Lays out one PNG chunk: the length of data alone, then the type, the data, and a CRC-32 over
// type and data. Passing 0 as the first crc32 argument starts a fresh CRC.
std::string PngChunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    return BigEndian(static_cast<uint32_t>(data.size())) + body +
           BigEndian(static_cast<uint32_t>(crc));
}

// A PNG that declares 30000 x 30000 RGB pixels in a few dozen bytes: its
// header alone must stop it.
std::string HugePng() {
    // The header data is width and height, both 30000, followed by five fixed bytes.
    const std::string ihdr = BigEndian(30000) + BigEndian(30000) + std::string("\x08\x02\0\0\0", 5);
    // Signature, header, one small data chunk and an empty end chunk. The pixel data is nowhere
    // near 30000 x 30000, so only the declared size can trigger the refusal.
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr) +
           PngChunk("IDAT", std::string("\x78\x9c\x03\0\0\0\0\x01", 8)) + PngChunk("IEND", "");
}

struct ReasonCase {
    // Also names the generated test through the instantiation's name function.
    const char* title;
    const char* fixture;             // copied to pic.psd
    std::vector<std::string> extra;  // more options; {home} is the home folder
    const char* lastLine;            // of standard output
    const char* errLine;             // after "<input>: "
};
void PrintTo(const ReasonCase& c, std::ostream* os) {
    *os << c.title;
}

// There is no shared fixture: each case builds its own home.
class FailureReasonTest : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(FailureReasonTest, StandardErrorNamesTheFileAndTheReason) {
    const ReasonCase& c = GetParam();
    TempDir home;
    const std::string input = home.file("pic.psd");
    WriteFile(input, ReadFile(test::FixturePath(c.fixture)));
    // Both watermark pictures are written for every case. Only the cases whose options name one
    // use it.
    WriteFile(home.file("huge.png"), HugePng());
    WriteFile(home.file("damaged.png"), "not a picture at all");
    std::filesystem::create_directory(home.file("out"));

    // Only the first "{home}" is replaced. Each template here has at most one.
    auto expand = [&home](std::string text) {
        const size_t at = text.find("{home}");
        if (at != std::string::npos) text.replace(at, 6, home.path());
        return text;
    };
    // A failure is recognized by its expected last line. Success cases end with the summary
    // instead.
    const bool failed = std::string(c.lastLine) == "Conversion stopped";
    // The same case runs loud and quiet. The standard error expectation is identical for both.
    for (bool quiet : {false, true}) {
        std::vector<std::string> args = {"-i", input, "-o", home.file("out")};
        if (quiet) args.push_back("-q");
        for (const std::string& option : c.extra) args.push_back(expand(option));
        RunResult run = RunVantor(args, home.path());
        if (quiet) {
            // A failed quiet run prints exactly one line, and a successful one prints nothing.
            EXPECT_EQ(run.out, failed ? "Conversion stopped\n" : "");
        } else {
            // The ASSERT guards back() against empty output.
            ASSERT_FALSE(run.lines.empty());
            EXPECT_EQ(run.lines.back(), c.lastLine);
        }
        // Standard error must be exactly one line: the input path, ": " and the reason. The
        // watermark cases still convert ("1 of 1") yet name the dropped picture here.
        EXPECT_EQ(run.err, input + ": " + expand(c.errLine) + "\n") << (quiet ? "quiet" : "");
    }
}

// The final lambda names each test after its title rather than an index.
INSTANTIATE_TEST_SUITE_P(
    Reasons, FailureReasonTest,
    ::testing::Values(
        ReasonCase{"NotAPsd",
                   "broken-signature.psd",
                   {},
                   "Conversion stopped",
                   "not a PSD file this program reads: no PSD signature"},
        ReasonCase{"CutOff",
                   "broken-truncated-100x100.psd",
                   {},
                   "Conversion stopped",
                   "not a PSD file this program reads: merged image data cut off"},
        ReasonCase{"HugeWatermarkPicture",
                   "rgb8-1layer-101x55.psd",
                   {"--wm-image={home}huge.png"},
                   "Files converted: 1 of 1",
                   "watermark picture {home}huge.png is too large (30000 x 30000 pixels); "
                   "converted without it"},
        ReasonCase{"DamagedWatermarkPicture",
                   "rgb8-1layer-101x55.psd",
                   {"--wm-image={home}damaged.png"},
                   "Files converted: 1 of 1",
                   "watermark picture {home}damaged.png cannot be read; converted without it"}),
    [](const auto& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace vantor
