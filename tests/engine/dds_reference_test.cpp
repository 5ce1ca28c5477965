// Whole DDS files against a stored table of what the converter wrote before
// the hand-over to DevIL and the frame and watermark composites were made
// cheaper: every fixture under every edit, and the frame shapes, opacities
// and text and picture watermarks at the nine anchors. The table
// (tests/data/dds-reference.txt) was written once by that earlier build with
// VANTOR_WRITE_DDS_REFERENCE=<file>; a row missing from it fails the test.
// Level 0 of the frame and watermark cases is also kept as Pillow decodes
// it, so a difference shows whether the picture itself or only the mipmaps
// moved. Each file written is also held against the file DevIL writes for
// the same finished pixels, which is what the table was made from.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/state.h"
#include "devil_reference.h"
#include "engine/job.h"
#include "engine/pipeline.h"
#include "engine/watermark.h"
#include "platform/files.h"
#include "platform/text.h"
#include "test_support.h"

namespace vantor {
namespace {

using test::TempDir;

// FNV-1a, 64 bits: plenty to tell two files apart, and short to store.
std::string Fingerprint(const std::string& bytes) {
    // The hash starts at the 64-bit FNV offset basis, and each byte is XORed in before the
    // multiply by the 64-bit FNV prime; that order is what makes it 1a. The multiply wraps modulo
    // 2^64, as unsigned arithmetic does.
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen hex digits plus the terminating null. %016llx pads with zeros, so every fingerprint
    // is exactly 16 characters and stays one whitespace-free token in the table.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Joins each row's pixel bytes, from FreeImage's row 0 (the bottom) upward, leaving out the row
// padding. Two bitmaps with the same pixels give the same string whatever their pitch. A null
// image gives an empty string.
std::string PixelBytes(const FiImage& image) {
    std::string bytes;
    if (!image) return bytes;
    // Only the pixel bytes of a row are taken. For a 101-wide 24-bit image that is 101 * 24 / 8 =
    // 303 bytes, while FreeImage's row pitch is 304, so the one pad byte is skipped.
    const unsigned line = FreeImage_GetWidth(image.get()) * FreeImage_GetBPP(image.get()) / 8;
    for (unsigned y = 0; y < FreeImage_GetHeight(image.get()); ++y)
        bytes.append(reinterpret_cast<const char*>(FreeImage_GetScanLine(image.get(), y)), line);
    return bytes;
}

// One row of the table: "<case> <fixture> <file> <level 0>", "-" where a
// value is not kept and "failed" when no file was written.
struct Reference {
    // file is the whole DDS fingerprint or "failed". levelZero is the decoded level-0 fingerprint,
    // "-", "failed" or "undecodable".
    std::string file, levelZero;
};
using ReferenceTable = std::map<std::string, Reference>;

// Rows are read back with >>, so neither a case name nor a fixture name may hold whitespace, or
// the stored row would split into the wrong fields.
std::string Key(const std::string& name, const std::string& fixture) {
    return name + " " + fixture;
}

// Null when the variable is unset, which is the normal comparing run. When it is set, its value is
// the file that Record appends to.
const char* WriteTarget() {
    return std::getenv("VANTOR_WRITE_DDS_REFERENCE");
}

const ReferenceTable& StoredTable() {
    // Parsed once, on first use, as a function-local static. Reading stops at the first line
    // without four tokens, and a repeated key keeps the later row.
    static const ReferenceTable table = [] {
        ReferenceTable rows;
        std::istringstream in(test::ReadFile(test::TestDataPath("dds-reference.txt")));
        std::string name, fixture, file, level;
        while (in >> name >> fixture >> file >> level) rows[Key(name, fixture)] = {file, level};
        return rows;
    }();
    return table;
}

void Record(const std::string& name, const std::string& fixture, const Reference& value) {
    // Append mode: running the writer twice into the same file doubles every row, and StoredTable
    // then keeps the later copy. The ASSERT_NE returns from Record when the file cannot be opened.
    std::FILE* out = std::fopen(WriteTarget(), "a");
    ASSERT_NE(out, nullptr);
    std::fprintf(out, "%s %s %s %s\n", name.c_str(), fixture.c_str(), value.file.c_str(),
                 value.levelZero.c_str());
    std::fclose(out);
}

// A 48 x 32 picture with a colour ramp and an alpha ramp, transparent corner
// included, written as PNG.
std::string WriteMarkPicture(const TempDir& dir) {
    // A 32-bit RGBA bitmap. FreeImage rows run bottom-up, so the transparent block at x, y < 6
    // lies in the bottom-left corner.
    FiImage picture(
        FreeImage_Allocate(48, 32, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    for (unsigned y = 0; y < 32; ++y) {
        BYTE* row = FreeImage_GetScanLine(picture.get(), y);
        for (unsigned x = 0; x < 48; ++x, row += 4) {
            // Red reaches 47 * 5 = 235 and green falls to 255 - 31 * 7 = 38, so neither wraps.
            // Blue wraps through the mask: 47 * 31 = 1457 gives 177.
            row[FI_RGBA_RED] = static_cast<BYTE>(x * 5);
            row[FI_RGBA_GREEN] = static_cast<BYTE>(255 - y * 7);
            row[FI_RGBA_BLUE] = static_cast<BYTE>((x * y) & 0xFF);
            // Outside the transparent block, alpha runs from 72 (x 6, y 0) up to 60 + 78 * 2 = 216
            // (x 47, y 31), so no opaque pixel appears.
            row[FI_RGBA_ALPHA] = static_cast<BYTE>(x < 6 && y < 6 ? 0 : 60 + (x + y) * 2);
        }
    }
    const std::string path = dir.file("mark.png");
    // EXPECT rather than ASSERT, so a failed save is reported but the fixture still runs its
    // conversions.
    EXPECT_TRUE(FreeImage_Save(FIF_PNG, picture.get(), path.c_str(), 0));
    return path;
}

using Edit = std::function<void(ConversionSettings&)>;

// Every band gets the same width, and each side gets its own colour, so a band drawn on the wrong
// side changes the file.
void FourColourFrame(ConversionSettings& s, int32_t width, int32_t opacity) {
    s.DoFrame = 1;
    s.SolidLeft = s.SolidRight = s.SolidTop = s.SolidBottom = width;
    s.SolidTopColor = "E01010";
    s.SolidRightColor = "10C040";
    s.SolidBottomColor = "2040F0";
    s.SolidLeftColor = "F0E020";
    s.SolidOpacity = opacity;
}

// position is the anchor index. DrawingCases passes 0 through 8.
void TextMark(ConversionSettings& s, int position) {
    s.DoWatermark = 1;
    s.WmText = "Tarnwell %filename%";
    s.WmFont = "Arial";
    s.WmFontSize = 14;
    s.WmFontColor = "FFFF40";
    s.WmTextAntialiasing = 1;
    s.WmTextPadding = 4;
    s.WmTextOpacity = 220;
    s.WmBackColor = "102030";
    s.WmBackOpacity = 90;
    s.WmTextPosition = static_cast<int8_t>(position);
    s.WmTextXOffset = 12;
    s.WmTextYOffset = 9;
}

void PictureMark(ConversionSettings& s, int position) {
    // DoWatermark 2 picks the picture mark and 1 the text mark, the value Convert checks before
    // loading the font. The picture path is set in Convert before the edit runs.
    s.DoWatermark = 2;
    s.WmImageOpacity = 180;
    s.WmImagePosition = static_cast<int8_t>(position);
    s.WmImageXOffset = 7;
    s.WmImageYOffset = 15;
}

class DdsReferenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStateForTests();
        WriteMarkPicture(mOut);
        // The watcher runs on each finished image and keeps DevIL's DDS for it in mDevils, which
        // Convert compares with the written file.
        WatchFinishedImageForTests([this](FIBITMAP* image) { mDevils = test::DevilDds(image); });
    }
    void TearDown() override {
        // The watcher is cleared first, so it holds no pointer to this fixture after it is
        // destroyed.
        WatchFinishedImageForTests({});
        ReleaseWatermarkFont();
        ResetSettings(true);
    }

    // Converts the fixture with the edit; the file's fingerprint, and that of
    // level 0 when asked; "failed" when nothing was written.
    Reference Convert(const std::string& fixturePath, const Edit& edit, bool levelZero) {
        // Settings, state and job are reset before every conversion, even inside one test's loop
        // over edits, so one edit's fields never reach the next.
        ResetSettings(true);
        ResetStateForTests();  // nothing carried over from the file before
        ResetJob();
        State().OutputFolder = mOut.path();
        State().OutputExtension = "dds";
        State().AutoOutputBpp = true;  // as both faces start a job
        // Set before the edit, so an edit may still replace it.
        Settings().WmImage = mOut.file("mark.png");
        edit(Settings());
        // The font is loaded only for a text watermark and released right after the conversion;
        // TearDown releases it once more.
        if (Settings().DoWatermark == 1) {
            EXPECT_TRUE(LoadWatermarkFont());
        }
        State().CurrentInput = fixturePath;
        // Cleared first, so an empty mDevils afterwards means the watcher never fired for this
        // file.
        mDevils.clear();
        const bool ok = ConvertCurrentFile();
        ReleaseWatermarkFont();
        // On failure, level 0 reads "failed" only when it was asked for, and "-" otherwise,
        // matching the rows written for the same case.
        if (!ok) return {"failed", levelZero ? "failed" : "-"};
        const std::string dds = State().OutputPath;
        const std::string bytes = test::ReadFile(dds);
        EXPECT_FALSE(mDevils.empty()) << fixturePath << ": no file from DevIL";
        // A plain == rather than EXPECT_EQ, so a mismatch does not print two whole binary files.
        EXPECT_TRUE(bytes == mDevils) << fixturePath << ": not DevIL's file for the same pixels";
        Reference result{Fingerprint(bytes), "-"};
        if (levelZero) {
            // The test helper decodes level 0 of the written DDS by way of a PNG in mOut. A null
            // result is recorded as "undecodable" rather than failing here.
            FiImage decoded = test::DecodeLevelZero(dds, mOut.file("level0.png"));
            result.levelZero = decoded ? Fingerprint(PixelBytes(decoded)) : "undecodable";
        }
        // Removed, so the output folder holds no earlier case's file when the next conversion
        // writes.
        DeleteFileForced(dds);
        return result;
    }

    // Compares with the stored row, or adds the row when writing the table.
    void Check(const std::string& name, const std::string& fixture, const Reference& actual) {
        // In writing mode nothing is compared: every case passes and only adds its row.
        if (WriteTarget()) {
            Record(name, fixture, actual);
            return;
        }
        auto row = StoredTable().find(Key(name, fixture));
        // ASSERT, so Check returns before row, which would be end(), is dereferenced.
        ASSERT_NE(row, StoredTable().end()) << "no stored reference for " << name << " " << fixture;
        EXPECT_EQ(actual.levelZero, row->second.levelZero) << name << " " << fixture << ": level 0";
        EXPECT_EQ(actual.file, row->second.file) << name << " " << fixture << ": whole file";
    }

    TempDir mOut;
    std::string mDevils;  // DevIL's file for the last finished image
};

// ---------------------------------------------------------------- every fixture, every edit

struct NamedEdit {
    const char* name;
    Edit edit;
};

const std::vector<NamedEdit>& FixtureEdits() {
    // Built once, in a fixed order, so each fixture's rows are checked and written in the same
    // sequence.
    static const std::vector<NamedEdit> edits{
        {"plain", [](ConversionSettings&) {}},
        {"rotate90",
         [](ConversionSettings& s) {
             s.DoImageRotation = 1;
             s.ImageRotation = 90;
         }},
        {"rotate33",
         [](ConversionSettings& s) {
             s.DoImageRotation = 1;
             s.ImageRotation = 33;
             s.ImageRotationBackColor = "3080C0";
         }},
        {"resize50",
         [](ConversionSettings& s) {
             s.DoImageResize = 1;
             s.ImageWidth = s.ImageHeight = 50;
             s.ImageWidthUnit = s.ImageHeightUnit = 1;
         }},
        {"flip",
         [](ConversionSettings& s) {
             s.DoImageFlipHorizontal = 1;
             s.DoImageFlipVertical = 1;
         }},
        {"adjust",
         [](ConversionSettings& s) {
             s.DoImageColorCorrection = 1;
             s.ImageBrightness = 20;
             s.ImageContrast = -15;
             s.ImageGamma = 1.4f;
             s.ImageInvert = 1;
         }},
        {"greyscale", [](ConversionSettings& s) { s.DoImageGreyscale = 1; }},
        {"threshold",
         [](ConversionSettings& s) {
             s.DoImageThreshold = 1;
             s.ImageThreshold = 100;
         }},
        {"frame", [](ConversionSettings& s) { FourColourFrame(s, 3, 200); }},
        {"text", [](ConversionSettings& s) { TextMark(s, 4); }},
        {"picture", [](ConversionSettings& s) { PictureMark(s, 0); }},
    };
    return edits;
}

std::vector<std::string> Fixtures() {
    // VANTOR_FIXTURES names the fixture folder. Only .psd and .psb files are kept, sorted so the
    // generated test names and the row order are stable.
    std::vector<std::string> names = ListFolder(VANTOR_FIXTURES);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& n) {
                                   return !(EndsWith(n, ".psd") || EndsWith(n, ".psb"));
                               }),
                names.end());
    std::sort(names.begin(), names.end());
    return names;
}

// Test parameter names may hold only letters, digits and underscores. "rgb8-1layer-101x55.psd"
// becomes "rgb8_1layer_101x55_psd".
std::string TestName(std::string name) {
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

TEST(DdsReferenceFixtures, AreThere) {
    // If the folder is not found, ValuesIn gets an empty list and the parameterised suite runs
    // nothing; this test fails instead of letting that pass silently.
    EXPECT_GE(Fixtures().size(), 30u) << "fixtures not found in " << VANTOR_FIXTURES;
}

class FixtureReferenceTest : public DdsReferenceTest,
                             public ::testing::WithParamInterface<std::string> {};

TEST_P(FixtureReferenceTest, EveryEditWritesTheStoredFile) {
    const std::string& fixture = GetParam();
    for (const NamedEdit& e : FixtureEdits()) {
        const Reference actual = Convert(test::FixturePath(fixture), e.edit, false);
        Check(e.name, fixture, actual);
    }
}

// Fixtures() is called while the test program starts up, before any test runs.
INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureReferenceTest, ::testing::ValuesIn(Fixtures()),
                         [](const auto& info) { return TestName(info.param); });

// ---------------------------------------------------------------- frames and watermarks

struct DrawingCase {
    std::string name;
    const char* fixture;
    Edit edit;
};

// Lets the test framework print a DrawingCase by its name and fixture, instead of its raw bytes.
void PrintTo(const DrawingCase& c, std::ostream* os) {
    *os << c.name << " on " << c.fixture;
}

std::vector<DrawingCase> DrawingCases() {
    // A 400 x 800 fixture, and a small 101 x 55 one with an odd width.
    const char* tall = "rgb8-16layers-400x800.psd";
    const char* small = "rgb8-1layer-101x55.psd";
    std::vector<DrawingCase> cases{
        {"frame20-opacity200", tall, [](ConversionSettings& s) { FourColourFrame(s, 20, 200); }},
        {"frame20-opaque", tall, [](ConversionSettings& s) { FourColourFrame(s, 20, 255); }},
        {"frame20-opacity0", tall, [](ConversionSettings& s) { FourColourFrame(s, 20, 0); }},
        {"frame-uneven-opacity128", tall,
         [](ConversionSettings& s) {
             // Width 0 makes FourColourFrame set only colours and opacity; each side's width then
             // follows.
             FourColourFrame(s, 0, 128);
             s.SolidLeft = 7;
             s.SolidRight = 31;
             s.SolidTop = 3;
             s.SolidBottom = 12;
         }},
        {"frame-no-widths", tall, [](ConversionSettings& s) { FourColourFrame(s, 0, 255); }},
        {"frame-type2", tall,
         [](ConversionSettings& s) {
             FourColourFrame(s, 20, 255);
             s.DoFrame = 2;
         }},
        {"frame-wider-than-image", small,
         [](ConversionSettings& s) {
             FourColourFrame(s, 0, 230);
             // Left plus right is 115, wider than the 101-pixel image, and top plus bottom is 70,
             // taller than its 55 rows.
             s.SolidLeft = 60;
             s.SolidRight = 55;
             s.SolidTop = 30;
             s.SolidBottom = 40;
         }},
        {"frame-negative-bands", small,
         [](ConversionSettings& s) {
             FourColourFrame(s, 10, 255);
             // Two sides get negative widths while the other two keep 10.
             s.SolidLeft = -5;
             s.SolidBottom = -3;
         }},
        {"frame-odd-width-image", small, [](ConversionSettings& s) { FourColourFrame(s, 9, 170); }},
        {"frame-transparent-source", "rgb8-transparent-matte-64x64.psd",
         [](ConversionSettings& s) { FourColourFrame(s, 20, 200); }},
        {"text-plain", tall,
         [](ConversionSettings& s) {
             TextMark(s, 8);
             s.WmTextAntialiasing = 0;
         }},
        {"text-lines-in-frame-rotated", tall,
         [](ConversionSettings& s) {
             FourColourFrame(s, 20, 200);
             TextMark(s, 4);
             // The text uses both %EOL% and %eol% between its three lines.
             s.WmText = "First line%EOL%second, longer line%eol%3";
             s.WmTextAlignment = 1;
             s.WmFontLeading = 3;
             s.WmTextBoundary = 1;
             s.WmTextRotation = 30;
         }},
        {"text-cut-to-fit", small,
         [](ConversionSettings& s) {
             TextMark(s, 2);
             s.WmText = "A watermark far wider than this small picture";
         }},
        {"text-outside-image", tall,
         [](ConversionSettings& s) {
             TextMark(s, 0);
             s.WmTextXOffset = -20;
         }},
        {"text-offset-beyond-area", small,
         [](ConversionSettings& s) {
             TextMark(s, 0);
             s.WmTextYOffset = 70;
         }},
        {"picture-greyscale", tall,
         [](ConversionSettings& s) {
             PictureMark(s, 4);
             s.WmImageGreyscale = 1;
         }},
        {"picture-rotated-in-frame", tall,
         [](ConversionSettings& s) {
             FourColourFrame(s, 20, 255);
             PictureMark(s, 2);
             s.WmImageRotation = 45;
             s.WmImageBoundary = 1;
         }},
        {"picture-on-transparent-source", "rgb8-transparent-matte-64x64.psd",
         [](ConversionSettings& s) { PictureMark(s, 8); }},
    };
    // Adds 18 cases, a text mark and a picture mark at each anchor 0 through 8. Their names, such
    // as "text-anchor3", are table keys like the fixed ones.
    for (int anchor = 0; anchor < 9; ++anchor) {
        cases.push_back({"text-anchor" + std::to_string(anchor), tall,
                         [anchor](ConversionSettings& s) { TextMark(s, anchor); }});
        cases.push_back({"picture-anchor" + std::to_string(anchor), tall,
                         [anchor](ConversionSettings& s) { PictureMark(s, anchor); }});
    }
    return cases;
}

class DrawingReferenceTest : public DdsReferenceTest,
                             public ::testing::WithParamInterface<DrawingCase> {};

TEST_P(DrawingReferenceTest, WritesTheStoredFileAndLevelZero) {
    const DrawingCase& c = GetParam();
    // Every drawing case also asks for the level-0 fingerprint, unlike the fixture loop.
    Check(c.name, c.fixture, Convert(test::FixturePath(c.fixture), c.edit, true));
}

// Named by case name through TestName: "frame20-opacity200" becomes "frame20_opacity200".
INSTANTIATE_TEST_SUITE_P(Drawings, DrawingReferenceTest, ::testing::ValuesIn(DrawingCases()),
                         [](const auto& info) { return TestName(info.param.name); });

}  // namespace
}  // namespace vantor
