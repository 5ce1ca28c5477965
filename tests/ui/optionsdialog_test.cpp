// The options dialog driven as a user would: every row of every page opens
// from a config.ini holding non-default values, shows them, takes a change,
// and OK writes the change into the record and into config.ini. Then the
// edge cases, the enabling and visibility rules, Defaults, Cancel, a failed
// save, and what a screen reader and the Tab key find.
#include "ui/optionsdialog.h"

#include <sys/stat.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>
#include <cstdio>
#include <functional>
#include <map>

#include "core/config.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/strings.h"
#include "platform/qt/scripted_dialogs.h"
#include "ui/hooks.h"
#include "ui/options_themes.h"

using namespace vantor;

namespace {

// Theme source installed for every test. std::map orders by key, so "handdrawn" comes before
// "modern", which is why the table's theme row expects index 0 to show "Hand Drawn". The third
// entry has an empty display name and is handed to the dialog along with the two named themes.
std::map<std::string, std::string> TwoThemes() {
    return {{"modern", "Modern Flat"}, {"handdrawn", "Hand Drawn"}, {"untitled", ""}};
}

// What the user does to a row's control.
enum class Act {
    None,    // nothing to change (a list of one entry)
    Select,  // pick entry `input` (a number) in the row's list
    Unit,    // pick entry `input` in the number field's unit list
    Tick,    // click the check box
    Type,    // replace the field's text by typing `input`
    Spin,    // type `input` into the spin box and press Enter
    // The chosen colour is queued on the ScriptedDialogs object before the press, so the chooser
    // that the press opens returns it.
    Color,   // press the swatch or "...", choose colour `input` in the chooser
    Font,    // press "...", choose face `input` (bold italic, 18 points)
    Image,   // press "...", choose file `input`
    // Perform reads the text in local time and converts it to UTC before giving it to the picker.
    Date,    // set the picker to `input` (yyyy/MM/dd HH:mm)
};

// One table row is one data row of everyRowOpensChangesAndSaves. Several rows share a group and
// key (gamma, DDS BPP). StartingConfig keeps only the first stored value of a key, so the test
// passes each row's own stored value as an override.
struct Row {
    // Also used as the data row's name in the test output.
    const char* name;
    // Index into the page list, 0 to 8, in the order pageListShowsThePage checks.
    int page;
    const char* area;   // container's object name; "" for the page itself
    const char* label;  // the row's label text
    const char* group;  // config.ini
    const char* key;
    const char* stored;  // value in config.ini before opening
    // Written as Shown() renders it: "ticked"/"clear" for check boxes, "text @slider" for a spin
    // box paired with a slider, and "text unit" for a number field with a unit list. An empty
    // string means the list shows no entry.
    const char* shown;   // what the control shows at opening
    Act act;
    // Read according to act: a list position for Select and Unit, typed text for Type and Spin, a
    // colour, face, path or date otherwise; unused for None and Tick.
    const char* input;
    const char* after;  // what the control shows after the change
    const char* saved;  // value in config.ini after OK, and in the record
};

// clang-format off
const Row kRows[] = {
    {"language", 0, "", "Language:", "General", "Language", "de", "English", Act::None, "", "English", "en"},
    {"update range", 0, "", "Check for Updates:", "General", "Update Range", "4", "Every 6 months", Act::Select, "1", "Every week", "1"},
    {"save window", 0, "", "Save Window's Coords:", "General", "Save Window Position", "0", "clear", Act::Tick, "", "ticked", "1"},
    {"theme", 1, "", "Theme:", "Interface", "UI Theme", "modern", "Modern Flat", Act::Select, "0", "Hand Drawn", "handdrawn"},
    {"icon size", 1, "", "Icon Size:", "Interface", "UI Size", "0", "Small", Act::Select, "2", "Large", "2"},
    {"input format unknown", 2, "", "Input Format:", "Input", "Format", "tga", "PSD", Act::None, "", "PSD", "psd"},
    {"output format unknown", 3, "", "Output Format:", "Output", "Format", "png", "DDS", Act::None, "", "DDS", "dds"},
    {"dds depth", 3, "formatOptions", "Bits Per Pixel:", "Output", "DDS BPP", "32", "32", Act::Select, "0", "Auto", "0"},
    {"dds depth not listed", 3, "formatOptions", "Bits Per Pixel:", "Output", "DDS BPP", "24", "", Act::None, "", "", "0"},
    {"rotation", 4, "", "Image Rotation:", "Transform", "Do Image Rotation", "1", "ticked", Act::Tick, "", "clear", "0"},
    {"rotation type", 4, "", "Rotation Type:", "Transform", "Image Rotation Type", "1", "Advanced", Act::Select, "0", "Simple", "0"},
    {"rotation angle", 4, "", "Rotation Angle:", "Transform", "Image Rotation", "45", "45 @45", Act::Spin, "90", "90 @90", "90"},
    {"rotation colour", 4, "", "Background Color:", "Transform", "Image Rotation Back Color", "ff8000", "FF8000", Act::Color, "#12ab34", "12AB34", "12AB34"},
    {"resize", 4, "", "Image Resize:", "Transform", "Do Image Resize", "1", "ticked", Act::Tick, "", "clear", "0"},
    {"width", 4, "", "Image Width:", "Transform", "Image Width", "640", "640 percent", Act::Type, "1024", "1024 percent", "1024"},
    {"width unit", 4, "", "Image Width:", "Transform", "Image Width Unit", "1", "640 percent", Act::Unit, "0", "640 pixels", "0"},
    {"height letters refused", 4, "", "Image Height:", "Transform", "Image Height", "480", "480 percent", Act::Type, "12abc", "12 percent", "12"},
    {"height unit", 4, "", "Image Height:", "Transform", "Image Height Unit", "1", "480 percent", Act::Unit, "0", "480 pixels", "0"},
    {"keep ratio", 4, "", "Keep Proportions:", "Transform", "Keep Aspect Ratio", "0", "clear", Act::Tick, "", "ticked", "1"},
    {"resize type", 4, "", "Resize Type:", "Transform", "Image Resize Type", "1", "Large Images", Act::Select, "0", "All Images", "0"},
    {"resize algorithm", 4, "", "Resize Algorithm:", "Transform", "Image Resize Algorithm", "5", "Lanczos", Act::Select, "2", "B-Spline", "2"},
    {"flip horizontal", 4, "", "Flip Horizontal:", "Transform", "Do Image Flip Horizontal", "1", "ticked", Act::Tick, "", "clear", "0"},
    {"flip vertical", 4, "", "Flip Vertical:", "Transform", "Do Image Flip Vertical", "1", "ticked", Act::Tick, "", "clear", "0"},
    {"brightness -150", 5, "", "Image Brightness:", "Adjustment", "Image Brightness", "30", "30 @130", Act::Spin, "-150", "-100 @0", "-100"},
    {"contrast", 5, "", "Image Contrast:", "Adjustment", "Image Contrast", "-20", "-20 @80", Act::Spin, "55", "55 @155", "55"},
    {"gamma 1.234 untouched", 5, "", "Gamma Correction:", "Adjustment", "Image Gamma", "1.234", "1.23 @123", Act::None, "", "1.23 @123", "1.230000"},
    {"gamma typed 0.004", 5, "", "Gamma Correction:", "Adjustment", "Image Gamma", "2.5", "2.50 @250", Act::Spin, "0.004", "0.01 @1", "0.010000"},
    {"gamma typed 12", 5, "", "Gamma Correction:", "Adjustment", "Image Gamma", "2.5", "2.50 @250", Act::Spin, "12", "9.99 @999", "9.990000"},
    {"invert", 5, "", "Invert Image:", "Adjustment", "Image Invert", "1", "ticked", Act::Tick, "", "clear", "0"},
    {"greyscale", 5, "", "Greyscale Image:", "Adjustment", "Do Image Greyscale", "1", "ticked", Act::Tick, "", "clear", "0"},
    {"threshold", 5, "", "Image Threshold:", "Adjustment", "Do Image Threshold", "1", "ticked", Act::Tick, "", "clear", "0"},
    {"threshold level 300", 5, "", "Threshold Level:", "Adjustment", "Image Threshold", "128", "128 @128", Act::Spin, "300", "255 @255", "255"},
    {"frame type", 6, "", "Frame:", "Frame", "Do Frame", "1", "Solid Color", Act::Select, "0", "None", "0"},
    {"solid left", 6, "solidFrame", "Left:", "Frame", "Solid Left", "5", "5 pixels", Act::Type, "15", "15 pixels", "15"},
    {"solid right", 6, "solidFrame", "Right:", "Frame", "Solid Right", "6", "6 pixels", Act::Type, "16", "16 pixels", "16"},
    {"solid top", 6, "solidFrame", "Top:", "Frame", "Solid Top", "7", "7 pixels", Act::Type, "17", "17 pixels", "17"},
    {"solid bottom", 6, "solidFrame", "Bottom:", "Frame", "Solid Bottom", "8", "8 pixels", Act::Type, "", " pixels", "0"},
    {"left colour", 6, "solidFrame", "Left Color:", "Frame", "Solid Left Color", "FF0000", "FF0000", Act::Color, "#00ff00", "00FF00", "00FF00"},
    {"right colour", 6, "solidFrame", "Right Color:", "Frame", "Solid Right Color", "00ff00", "00FF00", Act::Color, "#0000ff", "0000FF", "0000FF"},
    {"top colour", 6, "solidFrame", "Top Color:", "Frame", "Solid Top Color", "0000FF", "0000FF", Act::Color, "#010203", "010203", "010203"},
    {"bottom colour malformed", 6, "solidFrame", "Bottom Color:", "Frame", "Solid Bottom Color", "red", "000000", Act::Color, "#fefefe", "FEFEFE", "FEFEFE"},
    {"solid opacity 0", 6, "solidFrame", "Opacity:", "Frame", "Solid Opacity", "100", "100 @100", Act::Spin, "0", "1 @1", "1"},
    {"watermark type", 7, "", "Watermark:", "Watermark", "Do Watermark", "2", "Image", Act::Select, "1", "Text", "1"},
    {"text cleaned", 7, "textWatermark", "Text:", "Watermark", "Text", "Made by %filename%", "Made by %filename%", Act::Type, "  New text  ", "  New text  ", "New text"},
    {"font with commas", 7, "textWatermark", "Font:", "Watermark", "Font", "Tahoma", "Tahoma", Act::Font, "Deja, Vu, Sans", "Deja Vu Sans", "Deja Vu Sans"},
    {"font size", 7, "textWatermark", "Font Size:", "Watermark", "Font Size", "20", "20 points", Act::Type, "36", "36 points", "36"},
    {"font leading negative", 7, "textWatermark", "Font Leading:", "Watermark", "Font Leading", "3", "3 pixels", Act::Type, "-4", "-4 pixels", "-4"},
    {"font colour new", 7, "textWatermark", "Font Color:", "Watermark", "Font Color", "00FFFF", "Aqua", Act::Color, "#ff0000", "Red", "FF0000"},
    {"font style", 7, "textWatermark", "Font Style:", "Watermark", "Font Style", "1", "Bold", Act::Select, "3", "Bold Italic", "3"},
    {"font effect", 7, "textWatermark", "Font Effect:", "Watermark", "Font Effect", "2", "Strikethrough", Act::Select, "1", "Underline", "1"},
    {"antialiasing", 7, "textWatermark", "Antialiasing:", "Watermark", "Text Antialiasing", "1", "ticked", Act::Tick, "", "clear", "0"},
    {"alignment", 7, "textWatermark", "Text Alignment:", "Watermark", "Text Alignment", "2", "Right", Act::Select, "1", "Center", "1"},
    {"padding beyond 32 bits", 7, "textWatermark", "Text Padding:", "Watermark", "Text Padding", "4", "4 pixels", Act::Type, "99999999999", "99999999999 pixels", "2147483647"},
    {"text opacity", 7, "textWatermark", "Text Opacity:", "Watermark", "Text Opacity", "200", "200 @200", Act::Spin, "100", "100 @100", "100"},
    {"back colour offered", 7, "textWatermark", "Background Color:", "Watermark", "Back Color", "FFFFFF", "White", Act::Color, "#000000", "Black", "000000"},
    {"back opacity", 7, "textWatermark", "Background Opacity:", "Watermark", "Back Opacity", "50", "50 @50", Act::Spin, "7", "7 @7", "7"},
    {"text boundary", 7, "textWatermark", "Boundary:", "Watermark", "Text Boundary", "1", "Frame", Act::Select, "0", "Image", "0"},
    {"text position", 7, "textWatermark", "Position:", "Watermark", "Text Position", "0", "Top-Left", Act::Select, "4", "Middle-Center", "4"},
    {"text x offset", 7, "textWatermark", "X-Offset:", "Watermark", "Text X Offset", "20", "20 pixels", Act::Type, "-30", "-30 pixels", "-30"},
    {"text y offset", 7, "textWatermark", "Y-Offset:", "Watermark", "Text Y Offset", "25", "25 pixels", Act::Type, "0", "0 pixels", "0"},
    {"text rotation", 7, "textWatermark", "Rotation Angle:", "Watermark", "Text Rotation", "90", "90 @90", Act::Spin, "180", "180 @180", "180"},
    {"text size outside list", 7, "textWatermark", "Size:", "Watermark", "Text Size", "3", "", Act::None, "", "", "3"},
    {"image chosen", 7, "imageWatermark", "Image:", "Watermark", "Image", "/old/mark.png", "/old/mark.png", Act::Image, "/pictures/new mark.png", "/pictures/new mark.png", "/pictures/new mark.png"},
    {"image greyscale", 7, "imageWatermark", "Greyscale Image:", "Watermark", "Image Greyscale", "1", "ticked", Act::Tick, "", "clear", "0"},
    {"image opacity", 7, "imageWatermark", "Opacity:", "Watermark", "Image Opacity", "128", "128 @128", Act::Spin, "64", "64 @64", "64"},
    {"image boundary", 7, "imageWatermark", "Boundary:", "Watermark", "Image Boundary", "1", "Frame", Act::Select, "0", "Image", "0"},
    {"image position", 7, "imageWatermark", "Position:", "Watermark", "Image Position", "3", "Middle-Left", Act::Select, "8", "Bottom-Right", "8"},
    {"image x offset", 7, "imageWatermark", "X-Offset:", "Watermark", "Image X Offset", "11", "11 pixels", Act::Type, "12", "12 pixels", "12"},
    {"image y offset", 7, "imageWatermark", "Y-Offset:", "Watermark", "Image Y Offset", "13", "13 pixels", Act::Type, "14", "14 pixels", "14"},
    {"image rotation", 7, "imageWatermark", "Rotation Angle:", "Watermark", "Image Rotation", "270", "270 @270", Act::Spin, "360", "360 @360", "360"},
    {"image size", 7, "imageWatermark", "Size:", "Watermark", "Image Size", "0", "Fixed", Act::None, "", "Fixed", "0"},
    {"filename mask cleaned", 8, "", "Filename Mask:", "Advanced", "Filename Mask", "%filename%_x.%ext%", "%filename%_x.%ext%", Act::Type, " out_%filename%.%ext% ", " out_%filename%.%ext% ", "out_%filename%.%ext%"},
    {"file timestamp", 8, "", "File Timestamp:", "Advanced", "File Timestamp", "2", "Custom", Act::Select, "1", "Original", "1"},
    {"custom timestamp", 8, "", "Custom Timestamp:", "Advanced", "Custom Timestamp", "1700000000", "2023/11/14 22:13", Act::Date, "2024/01/02 03:04", "2024/01/02 03:04", "1704164640"},
    {"folders history", 8, "", "Output Folders History:", "Advanced", "Out Folders History", "0", "Clean on Exit", Act::Select, "1", "Keep Recent", "1"},
    {"folders number 75", 8, "", "Output Folders Number:", "Advanced", "Out Folders Number", "10", "10 @10", Act::Spin, "75", "50 @50", "50"},
};
// clang-format on

// The nearest container with a name of ours (Qt names its scroll viewports).
QString ContainerName(QWidget* widget) {
    // Walks up from the parent, skipping unnamed widgets and Qt's own "qt_" names, such as scroll
    // viewports. A label inside the text watermark area therefore yields "textWatermark" even
    // though a viewport sits between them.
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QStringLiteral("qt_"))) return name;
    }
    // No named ancestor gives an empty name, which never equals the container RowControl looks
    // for.
    return {};
}

// The row's control, found as a user finds it: by its label, whose buddy it is.
QWidget* RowControl(OptionsDialog& dialog, int page, const char* area, const char* label) {
    // Rows on the page itself expect the label's nearest named ancestor to be "page<N>", e.g.
    // "page4". A label inside a named sub-area therefore never matches a row whose area is empty.
    const QString container = *area ? QString::fromUtf8(area) : QStringLiteral("page%1").arg(page);
    // The search is limited to one page, and within it to one container, because label texts
    // repeat: "Background Color:" is on pages 4 and 7, and "Position:" is in both watermark areas.
    for (QLabel* l : dialog.pageWidget(page)->findChildren<QLabel*>()) {
        // The first matching label wins. Its buddy is returned as is, so a label without a buddy
        // yields null.
        if (l->text() == QString::fromUtf8(label) && ContainerName(l) == container)
            return l->buddy();
    }
    // Callers check for null with QVERIFY before using the control.
    return nullptr;
}

// Returns the control itself when it already is a T, otherwise its first descendant of type T,
// searching recursively. A null control gives null instead of a crash.
template <typename T>
T* Part(QWidget* control) {
    if (auto* self = qobject_cast<T*>(control)) return self;
    // The recursive search also reaches widgets inside Qt's own composites, such as a spin box's
    // line edit.
    return control ? control->findChild<T*>() : nullptr;
}

// What the row's control shows, in the table's words.
QString Shown(QWidget* control) {
    // Plain controls are tested first, by their own type. A date picker and a spin box both
    // contain a line edit, so checking the composites first would misread them.
    if (auto* check = qobject_cast<QCheckBox*>(control))
        return check->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear");
    if (auto* date = qobject_cast<QDateTimeEdit*>(control)) return date->text();
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText();
    if (auto* line = qobject_cast<QLineEdit*>(control)) return line->text();
    auto* slider = Part<QSlider>(control);
    auto* spin = Part<QSpinBox>(control);
    // spin->text() is what is in the field now, typed but not yet committed, while the slider
    // holds the value in force. While typing they can differ, e.g. "0.004 @1".
    if (slider && spin) return QStringLiteral("%1 @%2").arg(spin->text()).arg(slider->value());
    auto* combo = Part<QComboBox>(control);
    auto* line = Part<QLineEdit>(control);
    // Number field with unit list: text, a space, then the unit, e.g. "640 percent". An emptied
    // field gives " pixels", as in the solid bottom row.
    if (combo && line) return line->text() + QLatin1Char(' ') + combo->currentText();
    if (combo) return combo->currentText();
    if (line) return line->text();
    // A marker that matches no table entry, so an unrecognised kind of control fails the
    // comparison instead of passing silently.
    return QStringLiteral("?");
}

// Types as a user would, so the field's validator sees each key. For example, "12abc" typed into
// the height field leaves "12", because the letters are refused.
void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    // With everything selected, one Backspace clears the field. An empty input then leaves it
    // empty.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// The button a user presses to choose: the swatch button or "...".
// (Inside the control, or the "..." just right of a list on the same row.)
QAbstractButton* ChooseButton(QWidget* control) {
    // The first push button inside the control, such as a colour swatch button, is taken if there
    // is one.
    for (auto* button : control->findChildren<QPushButton*>()) return button;
    // Otherwise the "..." is a sibling: a direct child of the same parent, to the right of the
    // control and within 2 pixels of its top. This is how the font list's button sits.
    for (auto* button :
         control->parentWidget()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        if (button->text() == QStringLiteral("...") && button->x() > control->x() &&
            std::abs(button->y() - control->y()) <= 2)
            return button;
    }
    // Callers click the result directly, so every row that uses a chooser needs one of the two
    // layouts.
    return nullptr;
}

// Carries out a row's action on its control. Chooser actions first queue the answer on `scripted`,
// then press the button, so the scripted chooser that opens hands back that answer.
void Perform(QWidget* control, Act act, const QString& input, ScriptedDialogs& scripted) {
    switch (act) {
        case Act::None:
            break;
        case Act::Select:
            // The list position arrives as text, e.g. "2". Setting the index emits the list's
            // change signals just as a user's pick does.
            Part<QComboBox>(control)->setCurrentIndex(input.toInt());
            break;
        case Act::Unit:
            // For a number field the control is a container, not a list, so the unit list is
            // looked up among its children.
            control->findChild<QComboBox*>()->setCurrentIndex(input.toInt());
            break;
        case Act::Tick:
            // click() toggles the box and emits clicked and toggled, as a mouse click would.
            qobject_cast<QCheckBox*>(control)->click();
            break;
        case Act::Type:
            TypeInto(Part<QLineEdit>(control), input);
            break;
        case Act::Spin: {
            auto* spin = Part<QSpinBox>(control);
            // The digits go into the spin box's own line edit. Return then commits them, which is
            // when the spin box replaces a value still out of range, e.g. 0.004 becomes 0.01.
            TypeInto(spin->findChild<QLineEdit*>(), input);
            QTest::keyClick(spin, Qt::Key_Return);
            break;
        }
        case Act::Color:
            // QColor parses "#rrggbb", so "#12ab34" reaches the chooser as that colour.
            scripted.colors.push_back(QColor(input));
            ChooseButton(control)->click();
            break;
        case Act::Font: {
            QFont font;
            font.setFamily(input);  // setFamily keeps the commas; QFont(QString) would split
            // Every Font row gets the same size and style, so the table only varies the face.
            font.setPointSize(18);
            font.setBold(true);
            font.setItalic(true);
            scripted.fonts.push_back(font);
            ChooseButton(control)->click();
            break;
        }
        case Act::Image:
            // The queued path is what the scripted file chooser returns for this press.
            scripted.files.push_back(input);
            ChooseButton(control)->click();
            break;
        case Act::Date:
            // The text is read in local time, converted to UTC and set on the picker. The row's
            // saved seconds count is what OK must then write.
            qobject_cast<QDateTimeEdit*>(control)->setDateTime(
                QDateTime::fromString(input, QStringLiteral("yyyy/MM/dd HH:mm")).toUTC());
            break;
    }
}

// The first push button whose text matches exactly, or null if none does.
QPushButton* Button(QDialog& dialog, const char* text) {
    for (auto* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QString::fromUtf8(text)) return button;
    return nullptr;
}

// The page title on the white band.
QString Title(QDialog& dialog) {
    // Only a label whose parent's class is exactly QFrame counts. QLabel and QScrollArea derive
    // from QFrame, so comparing metaObjects, rather than casting, keeps labels inside them from
    // matching.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->parentWidget()->metaObject() == &QFrame::staticMetaObject) return label->text();
    return {};
}

// The widget that takes the keyboard focus for a control.
QWidget* FocusTarget(QWidget* control) {
    // Follows the focus proxy chain to its end, e.g. from a composite row control to the inner
    // widget that actually takes the keyboard.
    QWidget* target = control;
    while (target->focusProxy()) target = target->focusProxy();
    return target;
}

// The AsText overloads render a record field the way config.ini holds it, so the record and the
// file compare against the same table string.
QString AsText(int32_t v) {
    return QString::number(v);
}
// A separate overload keeps int8_t fields printing as numbers; they are widened to int by
// QString::number.
QString AsText(int8_t v) {
    return QString::number(v);
}
// "%f" gives six decimals, so 1.23f reads "1.230000", as the gamma rows expect.
QString AsText(float v) {
    return QString::asprintf("%f", double(v));
}
QString AsText(const std::string& v) {
    return QString::fromStdString(v);
}

// The record's field behind each key, written as config.ini writes it.
#define FIELD(group, key, member)                                                   \
    {                                                                               \
        group "/" key, [](const ConversionSettings& s) { return AsText(s.member); } \
    }
// Maps "group/key", the same spelling as the table uses, to a reader of the matching record field.
// Keys not listed, such as "Do Image Color Correction", are checked only in the file.
const std::map<std::string, std::function<QString(const ConversionSettings&)>> kFields = {
    FIELD("General", "Language", Language),
    FIELD("General", "Update Range", UpdateRange),
    FIELD("General", "Save Window Position", SaveWindowPosition),
    FIELD("Interface", "UI Theme", UiTheme),
    FIELD("Interface", "UI Size", UiSize),
    FIELD("Input", "Format", InputFormat),
    FIELD("Output", "Format", OutputFormat),
    FIELD("Output", "DDS BPP", DdsBpp),
    FIELD("Transform", "Do Image Rotation", DoImageRotation),
    FIELD("Transform", "Image Rotation Type", ImageRotationType),
    FIELD("Transform", "Image Rotation", ImageRotation),
    FIELD("Transform", "Image Rotation Back Color", ImageRotationBackColor),
    FIELD("Transform", "Do Image Resize", DoImageResize),
    FIELD("Transform", "Image Width", ImageWidth),
    FIELD("Transform", "Image Width Unit", ImageWidthUnit),
    FIELD("Transform", "Image Height", ImageHeight),
    FIELD("Transform", "Image Height Unit", ImageHeightUnit),
    FIELD("Transform", "Keep Aspect Ratio", KeepAspectRatio),
    FIELD("Transform", "Image Resize Type", ImageResizeType),
    FIELD("Transform", "Image Resize Algorithm", ImageResizeAlgorithm),
    FIELD("Transform", "Do Image Flip Horizontal", DoImageFlipHorizontal),
    FIELD("Transform", "Do Image Flip Vertical", DoImageFlipVertical),
    FIELD("Adjustment", "Image Brightness", ImageBrightness),
    FIELD("Adjustment", "Image Contrast", ImageContrast),
    FIELD("Adjustment", "Image Gamma", ImageGamma),
    FIELD("Adjustment", "Image Invert", ImageInvert),
    FIELD("Adjustment", "Do Image Greyscale", DoImageGreyscale),
    FIELD("Adjustment", "Do Image Threshold", DoImageThreshold),
    FIELD("Adjustment", "Image Threshold", ImageThreshold),
    FIELD("Frame", "Do Frame", DoFrame),
    FIELD("Frame", "Solid Left", SolidLeft),
    FIELD("Frame", "Solid Right", SolidRight),
    FIELD("Frame", "Solid Top", SolidTop),
    FIELD("Frame", "Solid Bottom", SolidBottom),
    FIELD("Frame", "Solid Left Color", SolidLeftColor),
    FIELD("Frame", "Solid Right Color", SolidRightColor),
    FIELD("Frame", "Solid Top Color", SolidTopColor),
    FIELD("Frame", "Solid Bottom Color", SolidBottomColor),
    FIELD("Frame", "Solid Opacity", SolidOpacity),
    FIELD("Watermark", "Do Watermark", DoWatermark),
    FIELD("Watermark", "Text", WmText),
    FIELD("Watermark", "Font", WmFont),
    FIELD("Watermark", "Font Size", WmFontSize),
    FIELD("Watermark", "Font Leading", WmFontLeading),
    FIELD("Watermark", "Font Color", WmFontColor),
    FIELD("Watermark", "Font Style", WmFontStyle),
    FIELD("Watermark", "Font Effect", WmFontEffect),
    FIELD("Watermark", "Text Antialiasing", WmTextAntialiasing),
    FIELD("Watermark", "Text Alignment", WmTextAlignment),
    FIELD("Watermark", "Text Padding", WmTextPadding),
    FIELD("Watermark", "Text Opacity", WmTextOpacity),
    FIELD("Watermark", "Back Color", WmBackColor),
    FIELD("Watermark", "Back Opacity", WmBackOpacity),
    FIELD("Watermark", "Text Boundary", WmTextBoundary),
    FIELD("Watermark", "Text Position", WmTextPosition),
    FIELD("Watermark", "Text X Offset", WmTextXOffset),
    FIELD("Watermark", "Text Y Offset", WmTextYOffset),
    FIELD("Watermark", "Text Rotation", WmTextRotation),
    FIELD("Watermark", "Text Size", WmTextSize),
    FIELD("Watermark", "Image", WmImage),
    FIELD("Watermark", "Image Greyscale", WmImageGreyscale),
    FIELD("Watermark", "Image Opacity", WmImageOpacity),
    FIELD("Watermark", "Image Boundary", WmImageBoundary),
    FIELD("Watermark", "Image Position", WmImagePosition),
    FIELD("Watermark", "Image X Offset", WmImageXOffset),
    FIELD("Watermark", "Image Y Offset", WmImageYOffset),
    FIELD("Watermark", "Image Rotation", WmImageRotation),
    FIELD("Watermark", "Image Size", WmImageSize),
    FIELD("Advanced", "Filename Mask", FilenameMask),
    FIELD("Advanced", "File Timestamp", FileTimestamp),
    FIELD("Advanced", "Custom Timestamp", CustomTimestamp),
    FIELD("Advanced", "Out Folders History", OutFoldersHistory),
    FIELD("Advanced", "Out Folders Number", OutFoldersNumber),
};
#undef FIELD

// Reads Settings() at call time, so after OK it sees what the dialog stored. An unknown key gives
// "<no field>", which fails the comparison visibly.
QString RecordValue(const char* group, const char* key) {
    const auto found = kFields.find(std::string(group) + "/" + key);
    return found == kFields.end() ? QStringLiteral("<no field>") : found->second(Settings());
}

}  // namespace

// Each test function, and each data row, is preceded by init(). init resets the state, makes
// config.ini writable again, and rewrites and reloads config.ini from the table. mHome is the
// temporary folder that serves as the config home for the whole run.
class OptionsDialogTest : public QObject {
    Q_OBJECT

    QTemporaryDir mHome;
    // Set once in initTestCase, from MakeConfigPath, after the config home has been redirected
    // into mHome.
    QString mConfigPath;

    // config.ini as a user might leave it: every key of the table with its
    // stored value (the first row of a key wins), UTF-8 with the mark.
    QByteArray StartingConfig(const std::map<std::string, std::string>& overrides = {}) {
        // Each group keeps its keys in insertion order. `order` records the order in which groups
        // first appear, because the std::map would sort the group names.
        std::map<std::string, std::vector<std::pair<std::string, std::string>>> groups;
        std::vector<std::string> order;
        // The first value given for a key wins, and later ones for the same key are dropped.
        auto add = [&](const std::string& group, const std::string& key, const std::string& v) {
            if (!groups.count(group)) order.push_back(group);
            for (const auto& kv : groups[group])
                if (kv.first == key) return;
            groups[group].push_back({key, v});
        };
        // Overrides go in before the table, so they win over its stored values. For example,
        // {"Interface/UI Size", "2"} beats the table's "0".
        for (const auto& [gk, value] : overrides) {
            const size_t slash = gk.find('/');
            // Splits at the first slash: "Transform/Do Image Resize" gives "Transform" and "Do
            // Image Resize".
            add(gk.substr(0, slash), gk.substr(slash + 1), value);
        }
        for (const Row& row : kRows) add(row.group, row.key, row.stored);
        // The four offered font colours, with mixed case kept as written.
        // chosenColourAddedOnceAndKeptAfterCancel expects them as Black, Orange, "Color #12AB34"
        // and Aqua.
        add("Watermark", "Font Colors", "000000,ff8000,12ab34,00FFFF");
        // A key outside the table. okWithoutChangeStillSaves checks that its value reaches a
        // freshly written file.
        add("General", "CFG", "17");
        // The file starts with the UTF-8 byte order mark and uses CRLF line ends throughout.
        QByteArray text("\xEF\xBB\xBF\r\n");
        for (const std::string& group : order) {
            text += "[" + QByteArray::fromStdString(group) + "]\r\n";
            for (const auto& [key, value] : groups[group])
                text += QByteArray::fromStdString(key + " = " + value) + "\r\n";
        }
        return text;
    }

    void WriteConfig(const QByteArray& text) {
        QFile file(mConfigPath);
        // On failure QVERIFY records it and returns from this helper only, so the calling test
        // goes on.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    QByteArray ReadConfig() {
        QFile file(mConfigPath);
        // An empty array when the file is missing or unreadable, e.g. after a test has removed it.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The value of one key in the saved file, read line by line here.
    QString SavedValue(const char* group, const char* key) {
        // Lines are split on CRLF only, matching the line ends this program's files use.
        const QString text = QString::fromUtf8(ReadConfig());
        QString current;
        for (const QString& line : text.split(QStringLiteral("\r\n"))) {
            if (line.startsWith(QLatin1Char('['))) {
                // "[Frame]" becomes "Frame": the first and last characters are dropped.
                current = line.mid(1, line.size() - 2);
            } else if (current == QString::fromUtf8(group) &&
                       line.startsWith(QString::fromUtf8(key) + QStringLiteral(" = "))) {
                // The value starts after the key and the 3 characters of " = ", so "Text Size = 3"
                // gives "3".
                return line.mid(int(strlen(key)) + 3);
            }
        }
        // Kept distinct from an empty value, so a key written as "Key = " still reads as present.
        return QStringLiteral("<missing>");
    }

    // Loads the file into the record as the window face does at start-up.
    void Load(const QByteArray& text) {
        // The file is written first, then the record is filled from it.
        WriteConfig(text);
        // LoadConfig reads the file just written into the record, as the program does at start.
        LoadConfig();
    }

private slots:
    // Runs once, before any test.
    void initTestCase() {
        QVERIFY(mHome.isValid());
        // The config home must point into mHome before MakeConfigPath is asked. The check two
        // lines down confirms the path landed there.
        qputenv("XDG_CONFIG_HOME", mHome.path().toUtf8());
        LoadStringTable("");
        mConfigPath = QString::fromStdString(MakeConfigPath());
        QVERIFY(mConfigPath.startsWith(mHome.path()));
        // Installed for all tests. noThemeInstalledOffersNone swaps it out and puts it back.
        SetThemeListSource(&TwoThemes);
    }

    void init() {
        // Clears the record and state left by the previous test before the base config is loaded.
        ResetStateForTests();
        ::chmod(mConfigPath.toUtf8().constData(), 0644);
        // Every test opens from the table's stored values unless it reloads with overrides.
        Load(StartingConfig());
    }

    // One data row per table entry, named by the row's name and carrying its index.
    void everyRowOpensChangesAndSaves_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kRows)); ++i) QTest::newRow(kRows[i].name) << i;
    }

    // Drives one table row: open, check the shown value, act, check again, press OK, then compare
    // both the file and the record with the row's saved value.
    void everyRowOpensChangesAndSaves() {
        QFETCH(int, index);
        const Row& row = kRows[index];
        ScriptedDialogs scripted;
        // Only this row's stored value differs from the base config in the
        // duplicate rows (gamma); load the row's own value.
        Load(StartingConfig({{std::string(row.group) + "/" + row.key, row.stored}}));
        // The dialog reads the record just loaded.
        OptionsDialog dialog;
        dialog.show();
        QWidget* control = RowControl(dialog, row.page, row.area, row.label);
        QVERIFY2(control, "no control has this label as its buddy");
        QCOMPARE(Shown(control), QString::fromUtf8(row.shown));

        Perform(control, row.act, QString::fromUtf8(row.input), scripted);
        QCOMPARE(Shown(control), QString::fromUtf8(row.after));

        ::remove(mConfigPath.toUtf8().constData());
        QTest::mouseClick(Button(dialog, "OK"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // File and record are held to the same string. For example, gamma typed as 12 must read
        // "9.990000" in both.
        QCOMPARE(SavedValue(row.group, row.key), QString::fromUtf8(row.saved));
        QCOMPARE(RecordValue(row.group, row.key), QString::fromUtf8(row.saved));
    }

    // Opened from side button C (command 8) on Output; the next opening,
    // from Preferences (command 17), on General.
    void opensOnStartPageThenGeneral() {
        // The start page is set before the dialog is built, which is when the dialog reads it.
        State().OptionsStartPage = 3;
        {
            OptionsDialog dialog;
            QCOMPARE(dialog.currentPage(), 3);
            QVERIFY(!dialog.pageWidget(3)->isHidden());
            // Only the start page is shown; the other eight stay hidden.
            for (int page = 0; page < 9; ++page)
                if (page != 3) QVERIFY(dialog.pageWidget(page)->isHidden());
            QCOMPARE(dialog.findChild<QTreeWidget*>()->currentItem()->text(0),
                     QStringLiteral("Output"));
        }
        // Once the dialog has been opened, the start page reads 0 again, so the next opening lands
        // on General.
        QCOMPARE(State().OptionsStartPage, 0);
        // Through the command's own entry point: a modal run closed by Escape.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->currentPage(), 0);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        // No parent widget is given.
        RunOptionsDialog(nullptr);
        // Nothing modal remains once the call returns.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void pageListShowsThePage() {
        OptionsDialog dialog;
        dialog.show();
        auto* list = dialog.findChild<QTreeWidget*>();
        // One top-level entry per page, nine in all.
        QCOMPARE(list->topLevelItemCount(), 9);
        const char* names[] = {"General",    "Interface", "Input",     "Output",  "Transform",
                               "Adjustment", "Frame",     "Watermark", "Advanced"};
        for (int page = 0; page < 9; ++page) {
            QCOMPARE(list->topLevelItem(page)->text(0), QString::fromUtf8(names[page]));
            // Selecting an entry must switch the page, show it, and set the title band to the
            // entry's name.
            list->setCurrentItem(list->topLevelItem(page));
            QCOMPARE(dialog.currentPage(), page);
            QVERIFY(dialog.pageWidget(page)->isVisible());
            QCOMPARE(Title(dialog), QString::fromUtf8(names[page]));
        }
        // Page 8 was selected last, so the current page must still be 8.
        dialog.ShowPage(9);  // outside the pages: nothing changes
        QCOMPARE(dialog.currentPage(), 8);
    }

    // Cancel, Escape and the close box store nothing and save nothing.
    void cancelDiscards_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close box") << 2;
    }
    void cancelDiscards() {
        QFETCH(int, how);
        // A byte-for-byte snapshot, so any write at all, even an identical value, would show.
        const QByteArray before = ReadConfig();
        OptionsDialog dialog;
        dialog.show();
        // Waiting until the window is exposed makes Escape and the close box act on a real, shown
        // window.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* size = qobject_cast<QComboBox*>(RowControl(dialog, 1, "", "Icon Size:"));
        size->setCurrentIndex(2);
        if (how == 0) QTest::mouseClick(Button(dialog, "Cancel"), Qt::LeftButton);
        if (how == 1) QTest::keyClick(&dialog, Qt::Key_Escape);
        if (how == 2) dialog.close();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Icon Size showed Large, but the record keeps Small (0) from the base config.
        QCOMPARE(Settings().UiSize, 0);
        // A rejected dialog asks for no interface refresh.
        QCOMPARE(State().InterfaceRefresh, 0);
        QCOMPARE(ReadConfig(), before);
    }

    // The delimiter tokens are mapped by opening the dialog alone: no OK is pressed in any of the
    // four cases.
    void csvDelimiterTokenMappedEvenWhenCancelled() {
        // "TAB" must become a tab character. The tokens differ in case ("TAB", "Space", "crlf"),
        // and an unknown word such as "tabs" is left as it is.
        Settings().CsvDelimiter = "TAB";
        {
            OptionsDialog dialog;
            // Reject changes nothing here: the mapping has already happened when the dialog
            // opened.
            dialog.reject();
        }
        QCOMPARE(Settings().CsvDelimiter, std::string("\t"));
        Settings().CsvDelimiter = "Space";
        { OptionsDialog dialog; }
        QCOMPARE(Settings().CsvDelimiter, std::string(" "));
        Settings().CsvDelimiter = "crlf";
        { OptionsDialog dialog; }
        QCOMPARE(Settings().CsvDelimiter, std::string("\r\n"));
        Settings().CsvDelimiter = "tabs";
        { OptionsDialog dialog; }
        QCOMPARE(Settings().CsvDelimiter, std::string("tabs"));
    }

    // A colour chosen twice is added once, the offered list grows at once and
    // keeps the addition after Cancel; an offered colour only moves the selection.
    void chosenColourAddedOnceAndKeptAfterCancel() {
        ScriptedDialogs scripted;
        OptionsDialog dialog;
        QWidget* control = RowControl(dialog, 7, "textWatermark", "Font Color:");
        auto* list = Part<QComboBox>(control);
        QStringList names;
        // The list is read straight after opening, before any choice is made.
        for (int i = 0; i < list->count(); ++i) names << list->itemText(i);
        QCOMPARE(names, (QStringList{QStringLiteral("Black"), QStringLiteral("Orange"),
                                     QStringLiteral("Color #12AB34"), QStringLiteral("Aqua")}));
        // Each entry carries a swatch icon. The centre pixel of the second entry must be exactly
        // the stored orange.
        QCOMPARE(list->itemIcon(1).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(255, 128, 0));

        // Three answers for the first three presses: a new colour, the same colour again, and
        // orange given as RGB (the list stores it as "ff8000"). With the queue empty, the fourth
        // press reads as a cancelled chooser.
        scripted.colors = {QColor(0x10, 0x20, 0x30), QColor(0x10, 0x20, 0x30), QColor(255, 128, 0)};
        ChooseButton(control)->click();
        // Four offered colours plus the new one. A colour without a name is listed as "Color #"
        // followed by its upper-case hex.
        QCOMPARE(list->count(), 5);
        QCOMPARE(list->currentText(), QStringLiteral("Color #102030"));
        // The record's colour list grows as soon as the colour is chosen, without waiting for OK,
        // and the new colour is appended in upper case.
        QCOMPARE(Settings().WmFontColors, std::string("000000,ff8000,12ab34,00FFFF,102030"));
        list->setCurrentIndex(0);
        // Choosing the same colour again adds nothing; it only selects its existing entry, index
        // 4.
        ChooseButton(control)->click();
        QCOMPARE(list->count(), 5);
        QCOMPARE(list->currentIndex(), 4);
        ChooseButton(control)->click();  // Orange is offered (in small letters)
        QCOMPARE(list->count(), 5);
        QCOMPARE(list->currentText(), QStringLiteral("Orange"));
        ChooseButton(control)->click();  // the chooser cancelled: nothing changes
        QCOMPARE(list->currentText(), QStringLiteral("Orange"));

        // Rejecting keeps the grown list but not the selection: the font colour stays at its
        // opening value.
        dialog.reject();
        QCOMPARE(Settings().WmFontColors, std::string("000000,ff8000,12ab34,00FFFF,102030"));
        QCOMPARE(Settings().WmFontColor, std::string("00FFFF"));
        // A fresh dialog reads the grown list from the record.
        OptionsDialog again;
        QCOMPARE(Part<QComboBox>(RowControl(again, 7, "textWatermark", "Font Color:"))->count(), 5);
    }

    // A colour setting not offered opens on the first colour, and OK stores it.
    void unofferedColourOpensOnFirst() {
        // This value is not in the background colour list, so the dialog falls back to the list's
        // first entry.
        Settings().WmBackColor = "123456";
        OptionsDialog dialog;
        QCOMPARE(Shown(RowControl(dialog, 7, "textWatermark", "Background Color:")),
                 QStringLiteral("Black"));
        QTest::mouseClick(Button(dialog, "OK"), Qt::LeftButton);
        // OK stores the colour the list shows, not the unlisted value the dialog opened with.
        QCOMPARE(Settings().WmBackColor, std::string("000000"));
    }

    // The font chooser: commas go, the size goes into Font Size, bold and
    // italic select "Bold Italic"; the name is added once and kept after Cancel.
    void chosenFontFillsSizeAndStyle() {
        ScriptedDialogs scripted;
        QFont font;
        // The commas are deliberate. Comma removal turns "Noto,Serif, Display" into "NotoSerif
        // Display": each comma goes and the space after it stays.
        font.setFamily(QStringLiteral("Noto,Serif, Display"));
        font.setPointSize(22);
        font.setBold(true);
        font.setItalic(true);
        QFont plain;
        plain.setFamily(QStringLiteral("Tahoma"));
        plain.setPointSize(9);
        // Answers for three presses: the bold italic face twice, then a plain face.
        scripted.fonts = {font, font, plain};
        OptionsDialog dialog;
        QWidget* fonts = RowControl(dialog, 7, "textWatermark", "Font:");
        QWidget* size = RowControl(dialog, 7, "textWatermark", "Font Size:");
        QWidget* style = RowControl(dialog, 7, "textWatermark", "Font Style:");
        ChooseButton(fonts)->click();
        QCOMPARE(Shown(fonts), QStringLiteral("NotoSerif Display"));
        // The chosen point size is written into Font Size.
        QCOMPARE(Shown(size), QStringLiteral("22 points"));
        QCOMPARE(Shown(style), QStringLiteral("Bold Italic"));
        // The new face is appended to the record's font list at once.
        QCOMPARE(Settings().WmFonts, std::string("Arial,Tahoma,Verdana,NotoSerif Display"));
        ChooseButton(fonts)->click();
        // Choosing the same face again adds no second entry.
        QCOMPARE(Part<QComboBox>(fonts)->count(), 4);
        ChooseButton(fonts)->click();
        QCOMPARE(Shown(fonts), QStringLiteral("Tahoma"));
        // A face that is neither bold nor italic selects "Regular", and its size, 9, replaces 22.
        QCOMPARE(Shown(style), QStringLiteral("Regular"));
        QCOMPARE(Shown(size), QStringLiteral("9 points"));
        dialog.reject();
        QCOMPARE(Settings().WmFonts, std::string("Arial,Tahoma,Verdana,NotoSerif Display"));
        // After Cancel the record's font is still the opening value, while the added face stays in
        // the list.
        QCOMPARE(Settings().WmFont, std::string("Tahoma"));
    }

    void emptyFontListTakesTheFont() {
        // With an empty font list, the dialog lists the current font and writes it back as the
        // whole list.
        Settings().WmFonts = "";
        Settings().WmFont = "Verdana";
        OptionsDialog dialog;
        QCOMPARE(Shown(RowControl(dialog, 7, "textWatermark", "Font:")), QStringLiteral("Verdana"));
        QCOMPARE(Settings().WmFonts, std::string("Verdana"));
    }

    void imageChooserFiltersAndCancel() {
        ScriptedDialogs scripted;
        // The queued null string answers the chooser as cancelled, so the shown path must stay as
        // opened.
        scripted.files = {QString()};
        OptionsDialog dialog;
        QWidget* image = RowControl(dialog, 7, "imageWatermark", "Image:");
        ChooseButton(image)->click();
        // Exactly one chooser opened for the one press.
        QCOMPARE(scripted.fileChoosersOpened, 1);
        QCOMPARE(Shown(image), QStringLiteral("/old/mark.png"));
        // The whole filter string is compared, including its order and the final catch-all.
        QCOMPARE(scripted.lastFilters,
                 QStringLiteral("All Supported Files (*.png *.bmp *.rle *.dib *.jpg *.jpeg *.jpe "
                                "*.jif);;Portable Network Graphics (*.png);;Windows or OS/2 Bitmap "
                                "(*.bmp *.rle *.dib);;JPEG File (*.jpg *.jpeg *.jpe *.jif);;All "
                                "Files (*)"));
    }

    // A 10,000-character text opens whole, and OK stores and saves it whole.
    void longTextStoredWhole() {
        // 10,000 characters with distinct first and last letters, so any cut at either end breaks
        // the equality.
        const std::string longText = "A" + std::string(9998, 'w') + "Z";
        Settings().WmText = longText;
        OptionsDialog dialog;
        QCOMPARE(Shown(RowControl(dialog, 7, "textWatermark", "Text:")).size(), 10000);
        QTest::mouseClick(Button(dialog, "OK"), Qt::LeftButton);
        QCOMPARE(Settings().WmText, longText);
        // The file must hold the whole text as one value.
        QCOMPARE(SavedValue("Watermark", "Text"), QString::fromStdString(longText));
    }

    // Colour correction follows brightness, contrast, gamma and invert.
    void colorCorrectionComputedOnOk_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expected");
        // No control is touched, and the flag is preset to 1, so OK must clear it when all four
        // values are neutral.
        QTest::newRow("all neutral") << QString() << QString() << 0;
        QTest::newRow("brightness")
            << QStringLiteral("Image Brightness:") << QStringLiteral("1") << 1;
        QTest::newRow("contrast") << QStringLiteral("Image Contrast:") << QStringLiteral("-1") << 1;
        QTest::newRow("gamma") << QStringLiteral("Gamma Correction:") << QStringLiteral("1.01")
                               << 1;
        QTest::newRow("invert") << QStringLiteral("Invert Image:") << QString() << 1;
    }
    // Checks that OK recomputes the colour correction flag from brightness, contrast, gamma and
    // invert.
    void colorCorrectionComputedOnOk() {
        QFETCH(QString, label);
        QFETCH(QString, typed);
        QFETCH(int, expected);
        ConversionSettings& s = Settings();
        s.ImageBrightness = 0;
        s.ImageContrast = 0;
        s.ImageGamma = 1.0f;
        s.ImageInvert = 0;
        // The flag starts opposite to the expected result, so a pass shows OK recomputed it rather
        // than leaving it as it was.
        s.DoImageColorCorrection = expected ? 0 : 1;
        ScriptedDialogs scripted;
        OptionsDialog dialog;
        if (!label.isEmpty()) {
            QWidget* control = RowControl(dialog, 5, "", label.toUtf8().constData());
            // Invert is a check box and is ticked. The other three are spin boxes and get the
            // typed value plus Enter.
            Perform(control, qobject_cast<QCheckBox*>(control) ? Act::Tick : Act::Spin, typed,
                    scripted);
        }
        QTest::mouseClick(Button(dialog, "OK"), Qt::LeftButton);
        QCOMPARE(int(s.DoImageColorCorrection), expected);
        // The flag is written to the file even though the table has no row for it.
        QCOMPARE(SavedValue("Adjustment", "Do Image Color Correction"), QString::number(expected));
    }

    void interfaceRefresh_data() {
        QTest::addColumn<int>("theme");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("refresh");
        // The theme index, 1 for "modern" (the opening theme) and 0 for "Hand Drawn", is followed
        // by the icon size and the refresh code expected: 0 when nothing changed, 2 when only the
        // size changed, and 1 whenever the theme changed, with or without the size.
        QTest::newRow("nothing changed") << 1 << 0 << 0;
        QTest::newRow("size only") << 1 << 2 << 2;
        QTest::newRow("theme only") << 0 << 0 << 1;
        QTest::newRow("theme and size") << 0 << 1 << 1;
    }
    void interfaceRefresh() {
        QFETCH(int, theme);
        QFETCH(int, size);
        QFETCH(int, refresh);
        OptionsDialog dialog;  // the record holds "modern" and Small
        qobject_cast<QComboBox*>(RowControl(dialog, 1, "", "Theme:"))->setCurrentIndex(theme);
        qobject_cast<QComboBox*>(RowControl(dialog, 1, "", "Icon Size:"))->setCurrentIndex(size);
        QTest::mouseClick(Button(dialog, "OK"), Qt::LeftButton);
        // The refresh code comes from comparing the picks with the values the dialog opened with.
        QCOMPARE(State().InterfaceRefresh, refresh);
        QCOMPARE(Settings().UiSize, size);
    }

    // With no theme installed the list holds "None", and OK stores an empty name.
    void noThemeInstalledOffersNone() {
        // A null source stands for no theme installed.
        SetThemeListSource(nullptr);
        OptionsDialog dialog;
        auto* themes = qobject_cast<QComboBox*>(RowControl(dialog, 1, "", "Theme:"));
        QCOMPARE(themes->count(), 1);
        QCOMPARE(themes->currentText(), QStringLiteral("None"));
        QTest::mouseClick(Button(dialog, "OK"), Qt::LeftButton);
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave later tests without themes.
        SetThemeListSource(&TwoThemes);
        QCOMPARE(Settings().UiTheme, std::string());
    }

    void defaultsAnsweredNoChangesNothing() {
        ScriptedDialogs scripted;
        // The one queued answer to the confirmation question is No.
        scripted.answers = {MessageAnswer::No};
        const QByteArray before = ReadConfig();
        OptionsDialog dialog;
        dialog.show();
        QTest::mouseClick(Button(dialog, "Defaults"), Qt::LeftButton);
        // Exactly one message box appeared, and it was a question with this title and text.
        QCOMPARE(scripted.shown.size(), size_t(1));
        QCOMPARE(scripted.shown[0].kind, MessageKind::Question);
        QCOMPARE(scripted.shown[0].title, QStringLiteral("Reset to Defaults"));
        QCOMPARE(scripted.shown[0].text,
                 QStringLiteral(
                     "Are you sure you want to reset all your settings to the default values?"));
        // Answering No keeps the dialog open and leaves the record and the file alone.
        QVERIFY(dialog.isVisible());
        QCOMPARE(Settings().ImageWidth, 640);
        QCOMPARE(ReadConfig(), before);
    }

    // Defaults compares the dialog's theme and icon size with the defaults
    // (handdrawn, Large): the size first (2), then the theme (1).
    void defaultsAnsweredYesResetsAndSaves_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("refresh");
        QTest::newRow("theme and size differ")
            << QStringLiteral("modern") << QStringLiteral("0") << 1;
        QTest::newRow("size differs") << QStringLiteral("handdrawn") << QStringLiteral("0") << 2;
        QTest::newRow("both default") << QStringLiteral("handdrawn") << QStringLiteral("2") << 0;
    }
    void defaultsAnsweredYesResetsAndSaves() {
        QFETCH(QString, theme);
        QFETCH(QString, size);
        QFETCH(int, refresh);
        // The theme and size are loaded as overrides so that each data row opens on its own pair.
        Load(StartingConfig({{"Interface/UI Theme", theme.toStdString()},
                             {"Interface/UI Size", size.toStdString()}}));
        ScriptedDialogs scripted;
        // Answering Yes resets and saves in one step.
        scripted.answers = {MessageAnswer::Yes};
        OptionsDialog dialog;
        dialog.show();
        QTest::mouseClick(Button(dialog, "Defaults"), Qt::LeftButton);
        // Defaults with Yes closes the dialog without OK being pressed.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(State().InterfaceRefresh, refresh);
        // The width default is 0, replacing the 640 from the base config.
        QCOMPARE(Settings().ImageWidth, 0);
        QCOMPARE(Settings().UiTheme, std::string("handdrawn"));
        QCOMPARE(Settings().UiSize, 2);
        QCOMPARE(SavedValue("Transform", "Image Width"), QStringLiteral("0"));
        // The offered font colours are reset too: the four loaded ones are replaced by the nine
        // listed in the expected string.
        QCOMPARE(SavedValue("Watermark", "Font Colors"),
                 QStringLiteral("000000,FFFFFF,FF0000,FF8000,FFFF00,008000,00FFFF,0000FF,8000FF"));
    }

    // A save that fails keeps the old config.ini byte for byte; the dialog
    // closes all the same and the record holds the change.
    void failedSaveKeepsOldFile() {
        const QByteArray before = ReadConfig();
        QVERIFY(!before.isEmpty());
        // The file is made read-only so the save must fail. The check makes sure the mode really
        // changed.
        QCOMPARE(::chmod(mConfigPath.toUtf8().constData(), 0444), 0);
        OptionsDialog dialog;
        dialog.show();
        qobject_cast<QComboBox*>(RowControl(dialog, 1, "", "Icon Size:"))->setCurrentIndex(2);
        QTest::mouseClick(Button(dialog, "OK"), Qt::LeftButton);
        ::chmod(mConfigPath.toUtf8().constData(), 0644);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The failed save must leave the old file byte for byte.
        QCOMPARE(ReadConfig(), before);
        QCOMPARE(Settings().UiSize, 2);
        // Exactly one file, hidden ones included, in the config folder: the save attempt left no
        // other file behind.
        QVERIFY(QDir(QFileInfo(mConfigPath).path()).entryList(QDir::Hidden | QDir::Files).size() ==
                1);
    }

    void okWithoutChangeStillSaves() {
        ::remove(mConfigPath.toUtf8().constData());
        OptionsDialog dialog;
        QTest::mouseClick(Button(dialog, "OK"), Qt::LeftButton);
        // The value loaded from the base config reaches the new file even though no control was
        // touched.
        QCOMPARE(SavedValue("General", "CFG"), QStringLiteral("17"));
        // The picker shows no seconds but keeps them.
        QCOMPARE(Settings().CustomTimestamp, 1700000000);
        QCOMPARE(Settings().ImageGamma, 1.23f);  // 1.234 shown as 1.23
    }

    // Enabling rules at opening and after each change of the governing control.
    void enablingRules_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("governing");
        QTest::addColumn<QStringList>("dependents");
        QTest::addColumn<QString>("setting");  // group/key
        QTest::addColumn<QString>("opening");
        QTest::addColumn<bool>("enabledAtOpening");
        QTest::addColumn<QStringList>("steps");  // "tick" or a list position, then "+" or "-"
        const QStringList rotation{QStringLiteral("Rotation Type:"),
                                   QStringLiteral("Rotation Angle:"),
                                   QStringLiteral("Background Color:")};
        const QStringList resize{QStringLiteral("Image Width:"), QStringLiteral("Image Height:"),
                                 QStringLiteral("Keep Proportions:"),
                                 QStringLiteral("Resize Type:"),
                                 QStringLiteral("Resize Algorithm:")};
        const QStringList level{QStringLiteral("Threshold Level:")};
        const QStringList custom{QStringLiteral("Custom Timestamp:")};
        // Packs one data row. A step is "tick" or a list position, followed by "+" when the
        // dependents must then be enabled or "-" when disabled.
        auto add = [](const char* name, int page, const char* governing, const QStringList& deps,
                      const char* setting, const char* opening, bool enabled, QStringList steps) {
            QTest::newRow(name) << page << QString::fromUtf8(governing) << deps
                                << QString::fromUtf8(setting) << QString::fromUtf8(opening)
                                << enabled << steps;
        };
        add("rotation on", 4, "Image Rotation:", rotation, "Transform/Do Image Rotation", "1", true,
            {QStringLiteral("tick-"), QStringLiteral("tick+")});
        add("rotation off", 4, "Image Rotation:", rotation, "Transform/Do Image Rotation", "0",
            false, {QStringLiteral("tick+")});
        add("resize on", 4, "Image Resize:", resize, "Transform/Do Image Resize", "1", true,
            {QStringLiteral("tick-"), QStringLiteral("tick+")});
        add("resize off", 4, "Image Resize:", resize, "Transform/Do Image Resize", "0", false,
            {QStringLiteral("tick+")});
        add("threshold on", 5, "Image Threshold:", level, "Adjustment/Do Image Threshold", "1",
            true, {QStringLiteral("tick-")});
        add("threshold off", 5, "Image Threshold:", level, "Adjustment/Do Image Threshold", "0",
            false, {QStringLiteral("tick+")});
        // Custom Timestamp is enabled only at position 2. Positions 0 and 1 disable it.
        add("custom timestamp", 8, "File Timestamp:", custom, "Advanced/File Timestamp", "2", true,
            {QStringLiteral("0-"), QStringLiteral("1-"), QStringLiteral("2+")});
        add("current timestamp", 8, "File Timestamp:", custom, "Advanced/File Timestamp", "0",
            false, {QStringLiteral("2+")});
    }
    void enablingRules() {
        QFETCH(int, page);
        QFETCH(QString, governing);
        QFETCH(QStringList, dependents);
        QFETCH(QString, setting);
        QFETCH(QString, opening);
        QFETCH(bool, enabledAtOpening);
        QFETCH(QStringList, steps);
        // The governing setting is loaded with this row's opening value.
        Load(StartingConfig({{setting.toStdString(), opening.toStdString()}}));
        OptionsDialog dialog;
        // Checks every dependent control, and every label whose buddy it is, against `enabled`.
        auto expectAll = [&](bool enabled) {
            for (const QString& label : dependents) {
                QWidget* control = RowControl(dialog, page, "", label.toUtf8().constData());
                QVERIFY2(control, qPrintable(label));
                QCOMPARE(control->isEnabled(), enabled);
                // A label must be greyed out together with its control.
                for (QLabel* l : dialog.pageWidget(page)->findChildren<QLabel*>())
                    if (l->buddy() == control) QCOMPARE(l->isEnabled(), enabled);
            }
            // The governing control and the rows outside the rule stay enabled.
            QVERIFY(RowControl(dialog, page, "", governing.toUtf8().constData())->isEnabled());
        };
        expectAll(enabledAtOpening);
        QWidget* control = RowControl(dialog, page, "", governing.toUtf8().constData());
        for (const QString& step : steps) {
            // Strips the trailing "+" or "-": "tick-" gives "tick", "2+" gives "2".
            const QString act = step.left(step.size() - 1);
            if (act == QStringLiteral("tick"))
                qobject_cast<QCheckBox*>(control)->click();
            else
                qobject_cast<QComboBox*>(control)->setCurrentIndex(act.toInt());
            expectAll(step.endsWith(QLatin1Char('+')));
        }
        // A row on the Transform page outside both rules stays enabled throughout.
        QVERIFY(RowControl(dialog, 4, "", "Flip Horizontal:")->isEnabled());
    }

    // Visibility of the frame and watermark areas, at opening and after each
    // selection: "S" solid frame, "T" text, "I" image, "-" none shown.
    void visibilityRules_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("governing");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("shownAtOpening");
        QTest::addColumn<QStringList>("steps");  // position=shown
        QTest::newRow("frame solid")
            << 6 << QStringLiteral("Frame:") << QStringLiteral("Frame/Do Frame")
            << QStringLiteral("1") << QStringLiteral("S")
            << QStringList{QStringLiteral("0=-"), QStringLiteral("1=S")};
        QTest::newRow("frame none")
            << 6 << QStringLiteral("Frame:") << QStringLiteral("Frame/Do Frame")
            << QStringLiteral("0") << QStringLiteral("-") << QStringList{QStringLiteral("1=S")};
        QTest::newRow("watermark image")
            << 7 << QStringLiteral("Watermark:") << QStringLiteral("Watermark/Do Watermark")
            << QStringLiteral("2") << QStringLiteral("I")
            << QStringList{QStringLiteral("1=T"), QStringLiteral("0=-"), QStringLiteral("2=I")};
        QTest::newRow("watermark text")
            << 7 << QStringLiteral("Watermark:") << QStringLiteral("Watermark/Do Watermark")
            << QStringLiteral("1") << QStringLiteral("T") << QStringList{QStringLiteral("2=I")};
        QTest::newRow("watermark none")
            << 7 << QStringLiteral("Watermark:") << QStringLiteral("Watermark/Do Watermark")
            << QStringLiteral("0") << QStringLiteral("-") << QStringList{QStringLiteral("1=T")};
    }
    void visibilityRules() {
        QFETCH(int, page);
        QFETCH(QString, governing);
        QFETCH(QString, setting);
        QFETCH(QString, opening);
        QFETCH(QString, shownAtOpening);
        QFETCH(QStringList, steps);
        // Loads the governing list's opening position.
        Load(StartingConfig({{setting.toStdString(), opening.toStdString()}}));
        OptionsDialog dialog;
        QWidget* pageWidget = dialog.pageWidget(page);
        // Builds the letters in a fixed order (S, T, I). isVisibleTo(pageWidget) judges visibility
        // relative to the page, so it works while the dialog itself is not shown.
        auto shown = [&] {
            QString letters;
            const std::pair<const char*, char> areas[] = {
                {"solidFrame", 'S'}, {"textWatermark", 'T'}, {"imageWatermark", 'I'}};
            for (const auto& [name, letter] : areas) {
                auto* area = pageWidget->findChild<QWidget*>(QString::fromUtf8(name));
                if (area && area->isVisibleTo(pageWidget)) letters += QLatin1Char(letter);
            }
            // "-" when no area is shown.
            return letters.isEmpty() ? QStringLiteral("-") : letters;
        };
        QCOMPARE(shown(), shownAtOpening);
        auto* list =
            qobject_cast<QComboBox*>(RowControl(dialog, page, "", governing.toUtf8().constData()));
        for (const QString& step : steps) {
            // The text before "=" is the list position to select; the text after it is the letters
            // expected.
            list->setCurrentIndex(step.section(QLatin1Char('='), 0, 0).toInt());
            QCOMPARE(shown(), step.section(QLatin1Char('='), 1));
        }
    }

    // Hidden and disabled controls still store what they show.
    void hiddenAndDisabledControlsStillStore() {
        // The watermark, resize and frame are switched off, which hides or disables the controls
        // checked below.
        Load(StartingConfig({{"Watermark/Do Watermark", "0"},
                             {"Transform/Do Image Resize", "0"},
                             {"Frame/Do Frame", "0"}}));
        OptionsDialog dialog;
        QTest::mouseClick(Button(dialog, "OK"), Qt::LeftButton);
        // Each value is the table's stored value, written back on OK although its control was
        // hidden or disabled.
        QCOMPARE(Settings().ImageWidth, 640);
        QCOMPARE(int(Settings().ImageHeightUnit), 1);
        QCOMPARE(Settings().ImageResizeAlgorithm, int8_t(5));
        QCOMPARE(Settings().WmTextXOffset, 20);
        QCOMPARE(Settings().WmImage, std::string("/old/mark.png"));
        QCOMPARE(Settings().SolidTop, 7);
        QCOMPARE(SavedValue("Watermark", "Image Rotation"), QStringLiteral("270"));
    }

    // A screen reader hears each control by its row's label; each label is
    // its control's buddy; Tab reaches every control that can be used.
    void labelsNameControlsAndTabReachesThem() {
        // Both watermark types are opened, so the text area and the image area are each visible in
        // one round.
        for (const char* type : {"1", "2"}) {
            Load(StartingConfig({{"Watermark/Do Watermark", type}}));
            OptionsDialog dialog;
            dialog.show();
            // Tab only moves the focus inside the active window.
            QApplication::setActiveWindow(&dialog);
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            auto* pages = dialog.findChild<QTreeWidget*>();
            for (int page = 0; page < 9; ++page) {
                pages->setCurrentItem(pages->topLevelItem(page));
                // Every page's round of Tab presses starts from the page list.
                pages->setFocus();
                QSet<QWidget*> reached;
                // A fixed 300 presses. The set gathers every widget the focus lands on, and the
                // checks below expect the page list and OK among them.
                for (int i = 0; i < 300; ++i) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    reached.insert(QApplication::focusWidget());
                }
                QVERIFY(reached.contains(pages));
                QVERIFY(reached.contains(Button(dialog, "OK")));
                int checked = 0;
                // Every label on the page must have a buddy, even one in a hidden area. Only the
                // focus and name checks skip hidden or disabled controls.
                for (QLabel* label : dialog.pageWidget(page)->findChildren<QLabel*>()) {
                    QWidget* control = label->buddy();
                    QVERIFY2(control, qPrintable(label->text()));
                    if (!control->isVisibleTo(&dialog) || !control->isEnabled()) continue;
                    QWidget* target = FocusTarget(control);
                    QVERIFY2(reached.contains(target), qPrintable(label->text()));
                    QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(target);
                    QVERIFY(a11y);
                    QString name = label->text();
                    // "Font Size:" becomes "Font Size", the accessible name expected.
                    name.chop(1);  // the colon
                    // Lists are named by their text on this platform and
                    // labelled through the relation to their label.
                    bool labelled = false;
                    // Passes when any label relation points back to this very label.
                    for (const auto& [other, relation] : a11y->relations(QAccessible::Label))
                        labelled = labelled || other->object() == label;
                    QVERIFY2(a11y->text(QAccessible::Name) == name || labelled,
                             qPrintable(label->text()));
                    ++checked;
                }
                // Every page must offer at least one usable row.
                QVERIFY(checked > 0);
            }
        }
    }

    // A typed value beyond the range on the far side is written back at
    // once; one that may still grow into the range waits for Enter.
    void spinBoxClampsWhileTyping_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("whileTyping");
        QTest::addColumn<QString>("afterEnter");
        // 12 cannot grow back into range, so it is replaced by the maximum while the user is still
        // typing.
        QTest::newRow("gamma 12") << 5 << QStringLiteral("Gamma Correction:")
                                  << QStringLiteral("12") << QStringLiteral("9.99 @999")
                                  << QStringLiteral("9.99 @999");
        // While typing, 0.004 stays as typed with the slider at its lowest position, 1. Enter then
        // turns it into 0.01.
        QTest::newRow("gamma 0.004")
            << 5 << QStringLiteral("Gamma Correction:") << QStringLiteral("0.004")
            << QStringLiteral("0.004 @1") << QStringLiteral("0.01 @1");
        QTest::newRow("brightness -150")
            << 5 << QStringLiteral("Image Brightness:") << QStringLiteral("-150")
            << QStringLiteral("-100 @0") << QStringLiteral("-100 @0");
        QTest::newRow("folders 75")
            << 8 << QStringLiteral("Output Folders Number:") << QStringLiteral("75")
            << QStringLiteral("50 @50") << QStringLiteral("50 @50");
        // A typed 0 stays while typing, with the slider at 1. Enter then makes it 1.
        QTest::newRow("folders 0")
            << 8 << QStringLiteral("Output Folders Number:") << QStringLiteral("0")
            << QStringLiteral("0 @1") << QStringLiteral("1 @1");
    }
    void spinBoxClampsWhileTyping() {
        QFETCH(int, page);
        QFETCH(QString, label);
        QFETCH(QString, typed);
        QFETCH(QString, whileTyping);
        QFETCH(QString, afterEnter);
        OptionsDialog dialog;
        QWidget* control = RowControl(dialog, page, "", label.toUtf8().constData());
        auto* spin = Part<QSpinBox>(control);
        TypeInto(spin->findChild<QLineEdit*>(), typed);
        QCOMPARE(Shown(control), whileTyping);
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(Shown(control), afterEnter);
    }

    // The wheel over a list, number field or slider of a scrolled page
    // scrolls the page and leaves the value alone, unless the user has put
    // the focus in that control.
    void theWheelScrollsThePageNotTheValue_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("label");
        QTest::newRow("font colour list")
            << 7 << QStringLiteral("textWatermark") << QStringLiteral("Font Color:");
        QTest::newRow("font style list")
            << 7 << QStringLiteral("textWatermark") << QStringLiteral("Font Style:");
        QTest::newRow("opacity slider")
            << 7 << QStringLiteral("textWatermark") << QStringLiteral("Text Opacity:");
        QTest::newRow("resize algorithm") << 4 << QString() << QStringLiteral("Resize Algorithm:");
        QTest::newRow("rotation angle") << 4 << QString() << QStringLiteral("Rotation Angle:");
        QTest::newRow("frame opacity")
            << 6 << QStringLiteral("solidFrame") << QStringLiteral("Opacity:");
    }
    void theWheelScrollsThePageNotTheValue() {
        QFETCH(int, page);
        QFETCH(QString, area);
        QFETCH(QString, label);
        // Every area holding a target is shown and enabled.
        Load(StartingConfig({{"Watermark/Do Watermark", "1"},
                             {"Frame/Do Frame", "1"},
                             {"Transform/Do Image Rotation", "1"},
                             {"Transform/Do Image Resize", "1"}}));
        OptionsDialog dialog;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.findChild<QTreeWidget*>()->setCurrentItem(
            dialog.findChild<QTreeWidget*>()->topLevelItem(page));
        QWidget* control =
            RowControl(dialog, page, area.toUtf8().constData(), label.toUtf8().constData());
        QVERIFY(control);
        // The list for list rows and unit fields. Otherwise the slider of a spin box and slider
        // pair.
        QWidget* target = Part<QComboBox>(control);
        if (!target) target = Part<QSlider>(control);
        QVERIFY(target);
        QScrollArea* scroll = nullptr;
        // Finds the nearest scroll area around the control.
        for (QWidget* w = control; w && !scroll; w = w->parentWidget())
            scroll = qobject_cast<QScrollArea*>(w);
        QVERIFY(scroll);
        // The control is brought into view first. The scroll bar is then set halfway, so it has
        // room to move.
        scroll->ensureWidgetVisible(control);
        QScrollBar* bar = scroll->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        const int barBefore = bar->value();
        const QString before = Shown(control);
        // With the focus in the page list, the control must not take the wheel.
        dialog.findChild<QTreeWidget*>()->setFocus();  // the focus elsewhere

        auto wheel = [&](int steps) {
            const QPoint inside(target->width() / 2, target->height() / 2);
            // One wheel notch is 120 units of angle. A negative y turns the wheel toward the user,
            // which scrolls the page down and raises the scroll bar's value.
            QWheelEvent event(QPointF(inside), QPointF(target->mapToGlobal(inside)), QPoint(),
                              QPoint(0, -120 * steps), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &event);
        };
        wheel(1);
        QCOMPARE(Shown(control), before);
        // The page moved down while the value stayed.
        QVERIFY2(bar->value() > barBefore, qPrintable(QString::number(bar->value())));

        // With the focus put there by the user, the wheel is the control's.
        target->setFocus();
        QVERIFY(target->hasFocus());
        wheel(1);
        // At the last entry a step down changes nothing, so two notches the other way are sent.
        if (Shown(control) == before) wheel(-2);  // the last entry: the other way
        QVERIFY(Shown(control) != before);
    }

    // Every label holds its text and every unit list ends where the other
    // controls end; the colour field reads as not typed into; the colour
    // chooser says which colour it chooses; a jargon label explains itself.
    void rowsLineUpAndSayWhatTheyAre() {
        const QFont before = QApplication::font();
        // 0 keeps the application font; 16 enlarges it, to catch labels clipped by a larger font.
        for (int pointSize : {0, 16}) {
            if (pointSize > 0) {
                QFont large = before;
                large.setPointSize(pointSize);
                QApplication::setFont(large);
            }
            OptionsDialog dialog;
            for (QLabel* label : dialog.findChildren<QLabel*>()) {
                if (label->text().isEmpty()) continue;
                // Each label must be at least one font line high.
                QVERIFY2(label->height() >= label->fontMetrics().height(),
                         qPrintable(label->text()));
            }
            // Restored every round, so later dialogs and tests use the usual font.
            QApplication::setFont(before);
        }

        OptionsDialog dialog;
        int lists = 0;
        int units = 0;
        for (int page = 0; page < 9; ++page) {
            for (QLabel* label : dialog.pageWidget(page)->findChildren<QLabel*>()) {
                QWidget* control = label->buddy();
                if (!control) continue;
                // Lists 240 wide must end at x 410, the same right edge the unit lists keep.
                if (qobject_cast<QComboBox*>(control) && control->width() == 240) {
                    QCOMPARE(control->x() + control->width(), 410);
                    ++lists;
                }
                // A number field is a container holding both a line edit and a unit list. Editable
                // lists also contain a line edit, so lists themselves are excluded.
                if (auto* unit = Part<QComboBox>(control);
                    unit && Part<QLineEdit>(control) && !qobject_cast<QComboBox*>(control)) {
                    // The unit list's place is mapped into the row's coordinates so its edge
                    // compares with the same 410.
                    const QRect place(control->mapTo(control->parentWidget(), unit->pos()),
                                      unit->size());
                    // QRect::right() is the last pixel column inside the rectangle, hence the +1.
                    QVERIFY2(place.right() + 1 == 410, qPrintable(label->text()));
                    // Wide enough for its size hint, or at least 110.
                    QVERIFY2(place.width() >= unit->sizeHint().width() || place.width() >= 110,
                             qPrintable(label->text()));
                    QLineEdit* edit = Part<QLineEdit>(control);
                    // The field must end before the unit list begins, with no overlap.
                    QVERIFY(edit->geometry().right() < unit->geometry().left());
                    ++units;
                }
            }
        }
        QVERIFY(lists > 10);
        QCOMPARE(units, 13);  // every number field of every page

        ScriptedDialogs scripted;
        QWidget* color = RowControl(dialog, 4, "", "Background Color:");
        QLineEdit* digits = Part<QLineEdit>(color);
        // The colour digits are read-only, painted with the window colour rather than the field
        // colour, and skipped by Tab, so they read as a label rather than as a field to type into.
        QVERIFY(digits->isReadOnly());
        QCOMPARE(digits->palette().color(QPalette::Base),
                 digits->palette().color(QPalette::Window));
        QVERIFY(!(digits->focusPolicy() & Qt::TabFocus));
        // An empty answer makes the chooser act as cancelled. Only its title is checked.
        scripted.colors.push_back(std::nullopt);
        ChooseButton(color)->click();
        QCOMPARE(scripted.lastColorTitle, QStringLiteral("Background Color"));
        QWidget* fontColor = RowControl(dialog, 7, "textWatermark", "Font Color:");
        scripted.colors.push_back(std::nullopt);
        ChooseButton(fontColor)->click();
        QCOMPARE(scripted.lastColorTitle, QStringLiteral("Font Color"));

        QWidget* coords = RowControl(dialog, 0, "", "Save Window's Coords:");
        QVERIFY(coords);
        // The tooltip explains the label's wording.
        QCOMPARE(coords->toolTip(),
                 QStringLiteral("Remember where the main window is and how wide it is"));
    }

    // Under a dark palette the page title band is dark with light text,
    // not a white strip.
    void theTitleBandFollowsThePalette() {
        // The palette is saved so it can be restored afterwards.
        const QPalette before = QApplication::palette();
        for (bool dark : {false, true}) {
            QPalette palette = before;
            if (dark) {
                palette.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
                palette.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
                palette.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
                palette.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
            }
            QApplication::setPalette(palette);
            OptionsDialog dialog;
            QFrame* band = nullptr;
            for (QFrame* frame : dialog.findChildren<QFrame*>())
                if (frame->metaObject() == &QFrame::staticMetaObject) band = frame;
            QVERIFY(band);
            const QColor back = band->palette().color(QPalette::Window);
            const QColor text = band->palette().color(QPalette::WindowText);
            // The band is dark exactly when the palette is dark.
            QCOMPARE(back.lightness() < 128, dark);
            // The text and the background must differ in lightness by more than 128.
            QVERIFY(std::abs(back.lightness() - text.lightness()) > 128);
            // Under the usual palette the band is pure white.
            if (!dark) QCOMPARE(back, QColor(Qt::white));
        }
        QApplication::setPalette(before);
    }

    // Not a check: with VANTOR_SHOTS_DIR set (and a real display), pictures
    // of every page for a person to look at.
    void screenshots() {
        const QString folder = qEnvironmentVariable("VANTOR_SHOTS_DIR");
        if (folder.isEmpty()) QSKIP("VANTOR_SHOTS_DIR not set");
        // The image watermark round pictures every page. The text round pictures only page 7.
        for (const char* type : {"2", "1"}) {
            Load(StartingConfig({{"Watermark/Do Watermark", type}}));
            OptionsDialog dialog;
            dialog.move(20, 20);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto* pages = dialog.findChild<QTreeWidget*>();
            for (int page = 0; page < 9; ++page) {
                if (*type == '1' && page != 7) continue;
                pages->setCurrentItem(pages->topLevelItem(page));
                // Gives the new page time to paint before the picture is taken.
                QTest::qWait(300);
                const QString name = QStringLiteral("%1/page%2%3.png")
                                         .arg(folder)
                                         .arg(page)
                                         .arg(*type == '1' ? QStringLiteral("-text") : QString());
                // The import command with "-window root" pictures the whole screen.
                QProcess::execute(QStringLiteral("import"),
                                  {QStringLiteral("-window"), QStringLiteral("root"), name});
                // And the bottom of every scrolled area of the page.
                bool scrolled = false;
                // Every visible scroll area on the page is moved to its bottom.
                for (auto* area : dialog.pageWidget(page)->findChildren<QScrollArea*>()) {
                    if (area->isVisible()) {
                        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
                        scrolled = true;
                    }
                }
                // The page may be a scroll area itself.
                if (auto* self = qobject_cast<QScrollArea*>(dialog.pageWidget(page))) {
                    self->verticalScrollBar()->setValue(self->verticalScrollBar()->maximum());
                    scrolled = true;
                }
                // When nothing scrolled, a second picture would repeat the first, so it is
                // skipped.
                if (!scrolled) continue;
                QTest::qWait(300);
                QString end = name;
                // The bottom picture gets the same name with "-end" before ".png".
                end.replace(QStringLiteral(".png"), QStringLiteral("-end.png"));
                QProcess::execute(QStringLiteral("import"),
                                  {QStringLiteral("-window"), QStringLiteral("root"), end});
            }
        }
    }
};

// QTEST_MAIN creates the application object and runs every private slot in order. Each test
// function is preceded by init().
QTEST_MAIN(OptionsDialogTest)
#include "optionsdialog_test.moc"
