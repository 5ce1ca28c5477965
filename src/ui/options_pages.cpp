/*
 * Holds the options dialog's page tables as constant arrays and hands each one out as a read-only
 * span for the dialog code to loop over. A row is named by page, area and row number, and rules
 * and tips name their rows the same way, while kAreas gives each container its place. Each row
 * ties a label key and a control pattern to a settings field. Number rows carry their unit words
 * and, only where there is more than one unit, the unit setting. List rows carry their entry keys,
 * slider rows their minimum and maximum, and the colour and font lists the setting of offered
 * entries.
 */
#include "ui/options_pages.h"

#include "ui/options_layout.h"

namespace vantor {
namespace {

using S = ConversionSettings;
using A = OptionArea;
using P = Pattern;
namespace layout = optionslayout;

// Indexed by OptionPage, so the order must follow the enum: kWatermarkPage, which is 7, names
// "Watermark".
const char* const kPageKeys[kOptionPageCount] = {
    "General",    "Interface", "Input",     "Output",   "Transform",
    "Adjustment", "Frame",     "Watermark", "Advanced",
};

// The Transform page scrolls as a whole: its 12 rows end with row 11 at ControlY(11) = 340, within
// the 375-high inner area. TextWatermark's row 18 starts at ControlY(18) = 550, inside 610. The
// two watermark containers share kSecondArea, and the rules below show one at a time.
const OptionAreaLayout kAreas[] = {
    {kTransformPage, A::Page, {0, 0, 450, 255}, {420, 375}},
    {kInputPage, A::FormatOptions, layout::kSecondArea, {}},
    {kOutputPage, A::FormatOptions, layout::kSecondArea, {}},
    {kFramePage, A::SolidFrame, layout::kSecondArea, {420, 310}},
    {kWatermarkPage, A::TextWatermark, layout::kSecondArea, {420, 610}},
    {kWatermarkPage, A::ImageWatermark, layout::kSecondArea, {420, 310}},
};

// Single-unit rows name no unit setting, only the word shown beside the field.
const std::vector<const char*> kPixels = {"Pixels"};
// Shared by the width and height rows; their unit list selects by position, with 0 for pixels and
// 1 for percent.
const std::vector<const char*> kPixelsPercent = {"Pixels", "Percent"};
// A list's value is its entry's position, so this order fixes the values: 0 is top-left, 4
// middle-center and 8 bottom-right. Both watermark areas share it.
const std::vector<const char*> kNinePositions = {
    "Top-Left",     "Top-Center",  "Top-Right",     "Middle-Left",  "Middle-Center",
    "Middle-Right", "Bottom-Left", "Bottom-Center", "Bottom-Right",
};
// Shared by the Boundary rows of both watermark areas. Language, Theme, InputFormat, OutputFormat
// and Depth rows leave their entries empty because those lists bring their own. Slider rows hold
// their range in minimum and maximum: 0 to 360 for rotation angles, -100 to 100 for brightness and
// contrast, and 1 to 999 for gamma.
const std::vector<const char*> kBoundaries = {"Bound Image", "Bound Frame"};

// clang-format off
const OptionRow kRows[] = {
    {kGeneralPage, A::Page, 0, "Language", P::Language, &S::Language, {}},
    {kGeneralPage, A::Page, 1, "Check for Updates", P::List, &S::UpdateRange,
     {"Every day", "Every week", "Every month", "Every 3 months", "Every 6 months", "Never"}},
    {kGeneralPage, A::Page, 2, "Save window position", P::Check, &S::SaveWindowPosition, {}},

    {kInterfacePage, A::Page, 0, "UI Theme", P::Theme, &S::UiTheme, {}},
    {kInterfacePage, A::Page, 1, "UI Size", P::List, &S::UiSize, {"Small", "Medium", "Large"}},

    {kInputPage, A::Page, 0, "Input Format", P::InputFormat, &S::InputFormat, {}},

    {kOutputPage, A::Page, 0, "Output Format", P::OutputFormat, &S::OutputFormat, {}},
    {kOutputPage, A::FormatOptions, 0, "Bits Per Pixel", P::Depth, &S::DdsBpp, {}},

    {kTransformPage, A::Page, 0, "Image Rotation", P::Check, &S::DoImageRotation, {}},
    {kTransformPage, A::Page, 1, "Rotation Type", P::List, &S::ImageRotationType,
     {"Simple Rotation", "Advanced Rotation"}},
    {kTransformPage, A::Page, 2, "Rotation Angle", P::Slider, &S::ImageRotation, {}, {}, 0, 360},
    {kTransformPage, A::Page, 3, "Background Color", P::Color, &S::ImageRotationBackColor, {}},
    {kTransformPage, A::Page, 4, "Image Resize", P::Check, &S::DoImageResize, {}},
    {kTransformPage, A::Page, 5, "Image Width", P::Number, &S::ImageWidth, kPixelsPercent,
     &S::ImageWidthUnit},
    {kTransformPage, A::Page, 6, "Image Height", P::Number, &S::ImageHeight, kPixelsPercent,
     &S::ImageHeightUnit},
    {kTransformPage, A::Page, 7, "Keep Aspect Ratio", P::Check, &S::KeepAspectRatio, {}},
    {kTransformPage, A::Page, 8, "Resize Type", P::List, &S::ImageResizeType,
     {"All Images", "Large Images"}},
    {kTransformPage, A::Page, 9, "Resize Algorithm", P::List, &S::ImageResizeAlgorithm,
     {"Box", "Bilinear", "Bspline", "Bicubic", "Catmullrom", "Lanczos"}},
    {kTransformPage, A::Page, 10, "Image Flip Horizontal", P::Check, &S::DoImageFlipHorizontal, {}},
    {kTransformPage, A::Page, 11, "Image Flip Vertical", P::Check, &S::DoImageFlipVertical, {}},

    {kAdjustmentPage, A::Page, 0, "Image Brightness", P::OffsetSlider, &S::ImageBrightness, {}, {}, -100, 100},
    {kAdjustmentPage, A::Page, 1, "Image Contrast", P::OffsetSlider, &S::ImageContrast, {}, {}, -100, 100},
    {kAdjustmentPage, A::Page, 2, "Image Gamma", P::GammaSlider, &S::ImageGamma, {}, {}, 1, 999},
    {kAdjustmentPage, A::Page, 3, "Image Invert", P::Check, &S::ImageInvert, {}},
    {kAdjustmentPage, A::Page, 4, "Image Greyscale", P::Check, &S::DoImageGreyscale, {}},
    {kAdjustmentPage, A::Page, 5, "Image Threshold", P::Check, &S::DoImageThreshold, {}},
    {kAdjustmentPage, A::Page, 6, "Threshold Level", P::Slider, &S::ImageThreshold, {}, {}, 0, 255},

    {kFramePage, A::Page, 0, "Frame Type", P::List, &S::DoFrame, {"None", "Frame Solid"}},
    {kFramePage, A::SolidFrame, 0, "Left", P::Number, &S::SolidLeft, kPixels},
    {kFramePage, A::SolidFrame, 1, "Right", P::Number, &S::SolidRight, kPixels},
    {kFramePage, A::SolidFrame, 2, "Top", P::Number, &S::SolidTop, kPixels},
    {kFramePage, A::SolidFrame, 3, "Bottom", P::Number, &S::SolidBottom, kPixels},
    {kFramePage, A::SolidFrame, 4, "Left Color", P::Color, &S::SolidLeftColor, {}},
    {kFramePage, A::SolidFrame, 5, "Right Color", P::Color, &S::SolidRightColor, {}},
    {kFramePage, A::SolidFrame, 6, "Top Color", P::Color, &S::SolidTopColor, {}},
    {kFramePage, A::SolidFrame, 7, "Bottom Color", P::Color, &S::SolidBottomColor, {}},
    {kFramePage, A::SolidFrame, 8, "Opacity", P::Slider, &S::SolidOpacity, {}, {}, 1, 255},

    {kWatermarkPage, A::Page, 0, "Watermark Type", P::List, &S::DoWatermark,
     {"None", "Watermark Text", "Watermark Image"}},
    {kWatermarkPage, A::TextWatermark, 0, "Text", P::Text, &S::WmText, {}},
    {kWatermarkPage, A::TextWatermark, 1, "Font", P::FontList, &S::WmFont, {}, &S::WmFonts},
    {kWatermarkPage, A::TextWatermark, 2, "Font Size", P::Number, &S::WmFontSize, {"Points"}},
    {kWatermarkPage, A::TextWatermark, 3, "Font Leading", P::Number, &S::WmFontLeading, kPixels},
    {kWatermarkPage, A::TextWatermark, 4, "Font Color", P::ColorList, &S::WmFontColor, {}, &S::WmFontColors},
    {kWatermarkPage, A::TextWatermark, 5, "Font Style", P::List, &S::WmFontStyle,
     {"Regular", "Bold", "Italic", "Bold Italic"}},
    {kWatermarkPage, A::TextWatermark, 6, "Font Effect", P::List, &S::WmFontEffect,
     {"None", "Underline", "Strikeout"}},
    {kWatermarkPage, A::TextWatermark, 7, "Antialiasing", P::Check, &S::WmTextAntialiasing, {}},
    {kWatermarkPage, A::TextWatermark, 8, "Text Alignment", P::List, &S::WmTextAlignment,
     {"Align Left", "Align Center", "Align Right"}},
    {kWatermarkPage, A::TextWatermark, 9, "Text Padding", P::Number, &S::WmTextPadding, kPixels},
    {kWatermarkPage, A::TextWatermark, 10, "Text Opacity", P::Slider, &S::WmTextOpacity, {}, {}, 1, 255},
    {kWatermarkPage, A::TextWatermark, 11, "Background Color", P::ColorList, &S::WmBackColor, {}, &S::WmBackColors},
    {kWatermarkPage, A::TextWatermark, 12, "Background Opacity", P::Slider, &S::WmBackOpacity, {}, {}, 1, 255},
    {kWatermarkPage, A::TextWatermark, 13, "Boundary", P::List, &S::WmTextBoundary, kBoundaries},
    {kWatermarkPage, A::TextWatermark, 14, "Position", P::List, &S::WmTextPosition, kNinePositions},
    {kWatermarkPage, A::TextWatermark, 15, "X-Offset", P::Number, &S::WmTextXOffset, kPixels},
    {kWatermarkPage, A::TextWatermark, 16, "Y-Offset", P::Number, &S::WmTextYOffset, kPixels},
    {kWatermarkPage, A::TextWatermark, 17, "Rotation Angle", P::Slider, &S::WmTextRotation, {}, {}, 0, 360},
    {kWatermarkPage, A::TextWatermark, 18, "Size", P::List, &S::WmTextSize, {"Fixed"}},
    {kWatermarkPage, A::ImageWatermark, 0, "Image", P::Image, &S::WmImage, {}},
    {kWatermarkPage, A::ImageWatermark, 1, "Image Greyscale", P::Check, &S::WmImageGreyscale, {}},
    {kWatermarkPage, A::ImageWatermark, 2, "Opacity", P::Slider, &S::WmImageOpacity, {}, {}, 1, 255},
    {kWatermarkPage, A::ImageWatermark, 3, "Boundary", P::List, &S::WmImageBoundary, kBoundaries},
    {kWatermarkPage, A::ImageWatermark, 4, "Position", P::List, &S::WmImagePosition, kNinePositions},
    {kWatermarkPage, A::ImageWatermark, 5, "X-Offset", P::Number, &S::WmImageXOffset, kPixels},
    {kWatermarkPage, A::ImageWatermark, 6, "Y-Offset", P::Number, &S::WmImageYOffset, kPixels},
    {kWatermarkPage, A::ImageWatermark, 7, "Rotation Angle", P::Slider, &S::WmImageRotation, {}, {}, 0, 360},
    {kWatermarkPage, A::ImageWatermark, 8, "Size", P::List, &S::WmImageSize, {"Fixed"}},

    {kAdvancedPage, A::Page, 0, "Filename Mask", P::Text, &S::FilenameMask, {}},
    {kAdvancedPage, A::Page, 1, "File Timestamp", P::List, &S::FileTimestamp,
     {"Current", "Original", "Custom"}},
    {kAdvancedPage, A::Page, 2, "Custom Timestamp", P::DateTime, &S::CustomTimestamp, {}},
    {kAdvancedPage, A::Page, 3, "Out Folders History", P::List, &S::OutFoldersHistory,
     {"Clean On Exit", "Keep Folders"}},
    {kAdvancedPage, A::Page, 4, "Out Folders Number", P::Slider, &S::OutFoldersNumber, {}, {}, 1, 50},
};

// Each rule names its governing row and the value that turns it on. Output Format at 0 shows the
// FormatOptions area holding Bits Per Pixel. The Image Rotation check at 1 enables Transform rows
// 1 to 3, Image Resize enables rows 5 to 9, and Image Threshold enables only row 6. The Watermark
// Type list governs two areas: 1 shows TextWatermark and 2 shows ImageWatermark, so at 0 ("None")
// neither is shown. File Timestamp at 2 ("Custom") enables Custom Timestamp.
const OptionRule kRules[] = {
    {kOutputPage, A::Page, 0, 0, true, A::FormatOptions},
    {kTransformPage, A::Page, 0, 1, false, A::Page, 1, 3},
    {kTransformPage, A::Page, 4, 1, false, A::Page, 5, 9},
    {kAdjustmentPage, A::Page, 5, 1, false, A::Page, 6, 6},
    {kFramePage, A::Page, 0, 1, true, A::SolidFrame},
    {kWatermarkPage, A::Page, 0, 1, true, A::TextWatermark},
    {kWatermarkPage, A::Page, 0, 2, true, A::ImageWatermark},
    {kAdvancedPage, A::Page, 1, 2, false, A::Page, 2, 2},
};

// Uses the same page, area and row addressing as the rules; here only the General page's "Save
// window position" check gets a tooltip.
const OptionTip kTips[] = {
    {kGeneralPage, A::Page, 2, "Save window position tip"},
};
// clang-format on

}  // namespace

// Each accessor returns a span over its file-static array, so the view stays valid for the whole
// program and its length is the table's count, for instance nine page keys.
std::span<const char* const> OptionPageKeys() {
    return kPageKeys;
}
std::span<const OptionAreaLayout> OptionAreas() {
    return kAreas;
}
std::span<const OptionRow> OptionRows() {
    return kRows;
}
std::span<const OptionRule> OptionRules() {
    return kRules;
}
std::span<const OptionTip> OptionTips() {
    return kTips;
}

}  // namespace vantor
