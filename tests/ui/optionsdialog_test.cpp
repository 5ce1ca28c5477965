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
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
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
    Color,   // press the swatch or "...", choose colour `input` in the chooser
    Font,    // press "...", choose face `input` (bold italic, 18 points)
    Image,   // press "...", choose file `input`
    Date,    // set the picker to `input` (yyyy/MM/dd HH:mm)
};

struct Row {
    const char* name;
    int page;
    const char* area;   // container's object name; "" for the page itself
    const char* label;  // the row's label text
    const char* group;  // config.ini
    const char* key;
    const char* stored;  // value in config.ini before opening
    const char* shown;   // what the control shows at opening
    Act act;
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
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QStringLiteral("qt_"))) return name;
    }
    return {};
}

// The row's control, found as a user finds it: by its label, whose buddy it is.
QWidget* RowControl(OptionsDialog& dialog, int page, const char* area, const char* label) {
    const QString container = *area ? QString::fromUtf8(area) : QStringLiteral("page%1").arg(page);
    for (QLabel* l : dialog.pageWidget(page)->findChildren<QLabel*>()) {
        if (l->text() == QString::fromUtf8(label) && ContainerName(l) == container)
            return l->buddy();
    }
    return nullptr;
}

template <typename T>
T* Part(QWidget* control) {
    if (auto* self = qobject_cast<T*>(control)) return self;
    return control ? control->findChild<T*>() : nullptr;
}

// What the row's control shows, in the table's words.
QString Shown(QWidget* control) {
    if (auto* check = qobject_cast<QCheckBox*>(control))
        return check->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear");
    if (auto* date = qobject_cast<QDateTimeEdit*>(control)) return date->text();
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText();
    if (auto* line = qobject_cast<QLineEdit*>(control)) return line->text();
    auto* slider = Part<QSlider>(control);
    auto* spin = Part<QSpinBox>(control);
    if (slider && spin) return QStringLiteral("%1 @%2").arg(spin->text()).arg(slider->value());
    auto* combo = Part<QComboBox>(control);
    auto* line = Part<QLineEdit>(control);
    if (combo && line) return line->text() + QLatin1Char(' ') + combo->currentText();
    if (combo) return combo->currentText();
    if (line) return line->text();
    return QStringLiteral("?");
}

void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// The button a user presses to choose: the swatch button or "...".
QAbstractButton* ChooseButton(QWidget* control) {
    for (auto* button : control->findChildren<QPushButton*>()) return button;
    return nullptr;
}

void Perform(QWidget* control, Act act, const QString& input, ScriptedDialogs& scripted) {
    switch (act) {
        case Act::None:
            break;
        case Act::Select:
            Part<QComboBox>(control)->setCurrentIndex(input.toInt());
            break;
        case Act::Unit:
            control->findChild<QComboBox*>()->setCurrentIndex(input.toInt());
            break;
        case Act::Tick:
            qobject_cast<QCheckBox*>(control)->click();
            break;
        case Act::Type:
            TypeInto(Part<QLineEdit>(control), input);
            break;
        case Act::Spin: {
            auto* spin = Part<QSpinBox>(control);
            TypeInto(spin->findChild<QLineEdit*>(), input);
            QTest::keyClick(spin, Qt::Key_Return);
            break;
        }
        case Act::Color:
            scripted.colors.push_back(QColor(input));
            ChooseButton(control)->click();
            break;
        case Act::Font: {
            QFont font;
            font.setFamily(input);  // setFamily keeps the commas; QFont(QString) would split
            font.setPointSize(18);
            font.setBold(true);
            font.setItalic(true);
            scripted.fonts.push_back(font);
            ChooseButton(control)->click();
            break;
        }
        case Act::Image:
            scripted.files.push_back(input);
            ChooseButton(control)->click();
            break;
        case Act::Date:
            qobject_cast<QDateTimeEdit*>(control)->setDateTime(
                QDateTime::fromString(input, QStringLiteral("yyyy/MM/dd HH:mm")).toUTC());
            break;
    }
}

QPushButton* Button(QDialog& dialog, const char* text) {
    for (auto* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QString::fromUtf8(text)) return button;
    return nullptr;
}

QString AsText(int32_t v) {
    return QString::number(v);
}
QString AsText(int8_t v) {
    return QString::number(v);
}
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

QString RecordValue(const char* group, const char* key) {
    const auto found = kFields.find(std::string(group) + "/" + key);
    return found == kFields.end() ? QStringLiteral("<no field>") : found->second(Settings());
}

}  // namespace

class OptionsDialogTest : public QObject {
    Q_OBJECT

    QTemporaryDir mHome;
    QString mConfigPath;

    // config.ini as a user might leave it: every key of the table with its
    // stored value (the first row of a key wins), UTF-8 with the mark.
    QByteArray StartingConfig(const std::map<std::string, std::string>& overrides = {}) {
        std::map<std::string, std::vector<std::pair<std::string, std::string>>> groups;
        std::vector<std::string> order;
        auto add = [&](const std::string& group, const std::string& key, const std::string& v) {
            if (!groups.count(group)) order.push_back(group);
            for (const auto& kv : groups[group])
                if (kv.first == key) return;
            groups[group].push_back({key, v});
        };
        for (const auto& [gk, value] : overrides) {
            const size_t slash = gk.find('/');
            add(gk.substr(0, slash), gk.substr(slash + 1), value);
        }
        for (const Row& row : kRows) add(row.group, row.key, row.stored);
        add("Watermark", "Font Colors", "000000,ff8000,12ab34,00FFFF");
        add("General", "CFG", "17");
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
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    QByteArray ReadConfig() {
        QFile file(mConfigPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The value of one key in the saved file, read line by line here.
    QString SavedValue(const char* group, const char* key) {
        const QString text = QString::fromUtf8(ReadConfig());
        QString current;
        for (const QString& line : text.split(QStringLiteral("\r\n"))) {
            if (line.startsWith(QLatin1Char('['))) {
                current = line.mid(1, line.size() - 2);
            } else if (current == QString::fromUtf8(group) &&
                       line.startsWith(QString::fromUtf8(key) + QStringLiteral(" = "))) {
                return line.mid(int(strlen(key)) + 3);
            }
        }
        return QStringLiteral("<missing>");
    }

    // Loads the file into the record as the window face does at start-up.
    void Load(const QByteArray& text) {
        WriteConfig(text);
        LoadConfig();
    }

private slots:
    void initTestCase() {
        QVERIFY(mHome.isValid());
        qputenv("XDG_CONFIG_HOME", mHome.path().toUtf8());
        QVERIFY(LoadStringTable(""));
        mConfigPath = QString::fromStdString(MakeConfigPath());
        QVERIFY(mConfigPath.startsWith(mHome.path()));
        SetThemeListSource(&TwoThemes);
    }

    void init() {
        ResetStateForTests();
        ::chmod(mConfigPath.toUtf8().constData(), 0644);
        Load(StartingConfig());
    }

    void everyRowOpensChangesAndSaves_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kRows)); ++i) QTest::newRow(kRows[i].name) << i;
    }

    void everyRowOpensChangesAndSaves() {
        QFETCH(int, index);
        const Row& row = kRows[index];
        ScriptedDialogs scripted;
        // Only this row's stored value differs from the base config in the
        // duplicate rows (gamma); load the row's own value.
        Load(StartingConfig({{std::string(row.group) + "/" + row.key, row.stored}}));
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
        QCOMPARE(SavedValue(row.group, row.key), QString::fromUtf8(row.saved));
        QCOMPARE(RecordValue(row.group, row.key), QString::fromUtf8(row.saved));
    }
};

QTEST_MAIN(OptionsDialogTest)
#include "optionsdialog_test.moc"
