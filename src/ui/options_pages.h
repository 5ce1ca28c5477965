#pragma once
// The options dialog's pages as tables: the pages, the containers inside
// them, every row {row, label key, pattern, settings field, extras} and the
// enabling and visibility rules. Opening and OK both loop over the rows.
#include <QRect>
#include <QSize>
#include <optional>
#include <span>
#include <vector>

#include "core/settings.h"

namespace vantor {

constexpr int kOptionPageCount = 9;
enum OptionPage : int {
    kGeneralPage = 0,
    kInterfacePage,
    kInputPage,
    kOutputPage,
    kTransformPage,
    kAdjustmentPage,
    kFramePage,
    kWatermarkPage,
    kAdvancedPage,
};

// Page names, by index (string-table keys of group "Preferences").
std::span<const char* const> OptionPageKeys();

// Where a row lies: the page itself or one of its containers.
enum class OptionArea { Page, FormatOptions, SolidFrame, TextWatermark, ImageWatermark };

struct OptionAreaLayout {
    int page;
    OptionArea area;
    QRect place;  // in page coordinates
    QSize inner;  // scrollable inner area; empty for a plain container
};
std::span<const OptionAreaLayout> OptionAreas();

enum class Pattern {
    List,
    Check,
    Text,
    Number,
    Slider,
    OffsetSlider,
    GammaSlider,
    Color,
    ColorList,
    FontList,
    Image,
    DateTime,
    // Lists whose entries and stored values are their own.
    Language,
    Theme,
    InputFormat,
    OutputFormat,
    Depth,
};

struct OptionRow {
    int page;
    OptionArea area;
    int row;
    const char* labelKey;
    Pattern pattern;
    std::optional<FieldRef> field;
    std::vector<const char*> entries = {};  // list entries, or a number field's units
    std::optional<FieldRef> extra =
        std::nullopt;  // the unit setting, or the offered-entries setting
    int minimum = 0;
    int maximum = 0;
};
// Every row of every page, in page order.
std::span<const OptionRow> OptionRows();

// While the governing control (a check box or a list) holds `onValue`, the
// rows `first` to `last` are enabled, or the area is visible; otherwise not.
struct OptionRule {
    int page;
    OptionArea area;
    int row;
    int onValue;
    bool showArea;
    OptionArea target;
    int first = 0;
    int last = 0;
};
std::span<const OptionRule> OptionRules();

// A row whose label needs a word more: a tooltip on the label and control.
struct OptionTip {
    int page;
    OptionArea area;
    int row;
    const char* tipKey;  // group "Preferences"
};
std::span<const OptionTip> OptionTips();

}  // namespace vantor
