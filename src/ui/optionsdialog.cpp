/*
 * Builds the modal options dialog from the page, area, row, rule and tip tables. A page list on
 * the left switches between page widgets, each holding labelled controls placed in table order,
 * some inside scrolling areas. The constructor fills every control from Settings() through
 * OpenRow, then ApplyRules enables rows or shows areas by the value of the lists and checks that
 * govern them, and runs again whenever one of those changes. OK writes every row back with
 * StoreRow, derives the colour-correction switch, saves and applies interface changes; Defaults
 * resets after a question. Fields are reached through FieldRef variants of member pointers into
 * ConversionSettings.
 */
#include "ui/optionsdialog.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>

#include "core/config.h"
#include "core/option_values.h"
#include "core/product.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/strings.h"
#include "engine/color_text.h"
#include "engine/transform.h"
#include "formats/catalogue.h"
#include "platform/qt/dialogs.h"
#include "platform/text.h"
#include "ui/hooks.h"
#include "ui/icons.h"
#include "ui/option_controls.h"
#include "ui/option_lists.h"
#include "ui/options_layout.h"
#include "ui/options_themes.h"

namespace vantor {
namespace layout = optionslayout;

namespace {

// Looks up the translated string for a group and key and turns it into a QString.
QString Text(const char* group, const std::string& key) {
    return QString::fromStdString(LookupText(group, key));
}
// The Preferences group holds the page titles, labels, list entries, units and tips used below.
QString Pref(const char* key) {
    return Text("Preferences", key);
}

// Reading and writing a field of any type through its table reference.
long long GetInteger(FieldRef field) {
    // Works for every alternative of the FieldRef variant: a string field gives its leading
    // integer through LeadingInteger, and any other field is cast to long long, so a float field
    // holding 2.7 reads as 2.
    return std::visit(
        [](auto member) -> long long {
            using T = std::remove_reference_t<decltype(Settings().*member)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return LeadingInteger(Settings().*member);
            } else {
                return static_cast<long long>(Settings().*member);
            }
        },
        field);
}
// Only a string field has text; any other alternative reads as an empty string.
std::string GetText(FieldRef field) {
    auto* member = std::get_if<std::string ConversionSettings::*>(&field);
    return member ? Settings().**member : std::string();
}
// Text written to a field that is not a string member is dropped without effect.
void SetText(FieldRef field, const std::string& text) {
    if (auto* member = std::get_if<std::string ConversionSettings::*>(&field))
        Settings().** member = text;
}
// Only a float field reads its value; any other alternative reads 0.0f, and SetFloat below ignores
// it.
float GetFloat(FieldRef field) {
    auto* member = std::get_if<float ConversionSettings::*>(&field);
    return member ? Settings().**member : 0.0f;
}
void SetFloat(FieldRef field, float value) {
    if (auto* member = std::get_if<float ConversionSettings::*>(&field))
        Settings().** member = value;
}

// The 16-pixel "New" menu picture shown beside the format entries.
QIcon FormatIcon() {
    // Scans the menu icon ids for the entry named "New"; with no such entry the icon is null and
    // the format entries get no picture.
    for (const auto& [name, slot] : MenuIconIds())
        if (std::string_view(name) == "New") return SlotIcon(slot);
    return {};
}

// Each entry's data is its index into formats, not its position, so SelectFormat and StoreFormat
// go through findData and currentData instead of assuming the two agree.
void FillFormatList(OptionList* list, const std::vector<std::string>& formats) {
    const QIcon icon = FormatIcon();
    for (size_t i = 0; i < formats.size(); ++i)
        list->addEntry(QString::fromStdString(ToUpper(formats[i])), int(i), icon);
}

// Picks the position whose data is the index of current, e.g. formats {"png", "jpg"} with current
// "jpg" looks up data 1. With no match position 0, the first entry, is selected; if a name
// repeats, the last match wins.
void SelectFormat(OptionList* list, const std::vector<std::string>& formats,
                  const std::string& current) {
    int position = 0;
    for (size_t i = 0; i < formats.size(); ++i) {
        if (formats[i] == current) position = list->findData(int(i));
    }
    list->setValue(position);
}

// Returns false and leaves the setting as it was when nothing is selected or the entry's data lies
// outside formats; both callers ignore the result.
bool StoreFormat(OptionList* list, const std::vector<std::string>& formats, FieldRef field) {
    if (list->value() < 0) return false;
    const int index = list->currentData().toInt();
    if (index < 0 || size_t(index) >= formats.size()) return false;
    SetText(field, formats[size_t(index)]);
    return true;
}

// Object names of the containers, so tools and tests can tell the areas of
// one page apart.
const char* AreaName(OptionArea area) {
    // These names go on each area's inner widget in BuildPages; the empty string is reached only
    // for a value outside the listed enumerators.
    switch (area) {
        case OptionArea::Page:
            return "page";
        case OptionArea::FormatOptions:
            return "formatOptions";
        case OptionArea::SolidFrame:
            return "solidFrame";
        case OptionArea::TextWatermark:
            return "textWatermark";
        case OptionArea::ImageWatermark:
            return "imageWatermark";
    }
    return "";
}

// The offered-entries setting of a colour or font list.
std::string* OfferedList(const OptionRow& row) {
    // The row's extra reference must hold a string member, since std::get throws
    // std::bad_variant_access otherwise. The result points into Settings() itself, and the colour
    // and font lists are built with that pointer.
    return &(Settings().*std::get<std::string ConversionSettings::*>(*row.extra));
}

// On the dialog's lists, number fields and sliders the wheel changes a
// value only once the user has put the focus there; otherwise it goes on to
// the page, which scrolls, as it does over the labels. A value the user
// only scrolled past stays as it was.
class WheelForThePage : public QObject {
public:
    using QObject::QObject;
    // Besides filtering the control, a WheelFocus control drops to StrongFocus, so turning the
    // wheel over it does not give it the focus and with it the wheel.
    void Guard(QWidget* control) {
        control->installEventFilter(this);
        if (control->focusPolicy() == Qt::WheelFocus) control->setFocusPolicy(Qt::StrongFocus);
    }

protected:
    // With the focus on the control, a wheel event passes through unchanged. Otherwise it is
    // resent to the viewport of the nearest enclosing scroll area, and swallowed in both cases,
    // even when no scroll area encloses the control.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* control = static_cast<QWidget*>(watched);
        if (event->type() != QEvent::Wheel || control->hasFocus()) return false;
        for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
            if (auto* page = qobject_cast<QAbstractScrollArea*>(w)) {
                QCoreApplication::sendEvent(page->viewport(), event);
                break;
            }
        }
        return true;  // the control's value stays as it is
    }
};

// The label text as a screen reader should say it: without its colon.
QString AccessibleText(const QString& label) {
    // For example "Size:" becomes "Size"; only one trailing colon is removed.
    QString text = label;
    if (text.endsWith(QLatin1Char(':'))) text.chop(1);
    return text;
}

}  // namespace

OptionsDialog::OptionsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Pref("Title"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Every page, area, label and control is placed at fixed positions from the layout constants,
    // so the window keeps one size.
    setFixedSize(layout::kWindow);
    setModal(true);
    // BuildFrame must come first: BuildPages fills mRows, which OpenRow walks, and ShowPage below
    // needs the page list and title made in BuildFrame.
    BuildFrame();
    BuildPages();

    // Opening: every row from the settings, in page order, then the rules.
    for (const RowWidgets& widgets : mRows) OpenRow(widgets);
    // Rules read the governing controls, so they run only after every row holds its setting.
    ApplyRules();

    // The delimiter tokens of the no-effect CsvDelimiter are mapped here too.
    std::string& delimiter = Settings().CsvDelimiter;
    // Matching ignores case, so "TAB" or "Tab" also becomes a tab character; any other value stays
    // as typed. This change is made in Settings() on opening, whatever button later closes the
    // dialog.
    if (EqualsNoCase(delimiter, "tab"))
        delimiter = "\t";
    else if (EqualsNoCase(delimiter, "space"))
        delimiter = " ";
    else if (EqualsNoCase(delimiter, "crlf"))
        delimiter = "\r\n";

    // Set by the caller before opening; reset to 0 below, so the next opening starts on page 0
    // unless it is set again.
    int start = State().OptionsStartPage;
    if (start < 0 || start >= kOptionPageCount) start = kGeneralPage;  // never a blank dialog
    // The selection also reaches ShowPage through the currentItemChanged connection made in
    // BuildFrame; the direct call sets the same title and visibility.
    mPageList->setCurrentItem(mPageList->topLevelItem(start));
    ShowPage(start);
    State().OptionsStartPage = 0;
    mPageList->setFocus();
}

// Page list items are added in OptionPageKeys order, so an item's top-level index is the page
// number ShowPage expects.
void OptionsDialog::BuildFrame() {
    mPageList = new QTreeWidget(this);
    mPageList->setGeometry(layout::kPageList);
    mPageList->setHeaderHidden(true);
    mPageList->setRootIsDecorated(false);
    mPageList->setSelectionMode(QAbstractItemView::SingleSelection);
    mPageList->setAccessibleName(Pref("Title"));
    for (const char* key : OptionPageKeys())
        mPageList->addTopLevelItem(new QTreeWidgetItem(QStringList(Pref(key))));
    // The item is null when the current item is cleared; the shown page then stays as it is.
    connect(mPageList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) ShowPage(mPageList->indexOfTopLevelItem(item));
    });

    auto* band = new QFrame(this);
    band->setGeometry(layout::kTitleBand);
    band->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    band->setAutoFillBackground(true);
    // The colours of a text field: white on the usual palette, and dark
    // with light text on a dark one, where white would glare.
    QPalette field = band->palette();
    field.setColor(QPalette::Window, field.color(QPalette::Base));
    field.setColor(QPalette::WindowText, field.color(QPalette::Text));
    band->setPalette(field);
    // The title label is a child of the band, so its geometry is relative to the band.
    mTitle = new QLabel(band);
    mTitle->setGeometry(layout::kPageTitle);
    QFont bold = mTitle->font();
    bold.setPointSize(layout::kTitlePointSize);
    bold.setBold(true);
    mTitle->setFont(bold);
}

// A page scrolls only when OptionAreas has a Page-area layout for it; then the scroll area is the
// outer widget and the resized inner widget holds the rows. Each other area of the page becomes a
// child of the page's inner widget, and scrolls only when its layout gives a non-empty inner size.
void OptionsDialog::BuildPages() {
    for (int page = 0; page < kOptionPageCount; ++page) {
        QWidget* outer = nullptr;
        QWidget* inner = nullptr;
        for (const OptionAreaLayout& layoutRow : OptionAreas()) {
            if (layoutRow.page == page && layoutRow.area == OptionArea::Page) {
                auto* scroll = new QScrollArea(this);
                scroll->setFrameShape(QFrame::NoFrame);
                inner = new QWidget(scroll);
                inner->resize(layoutRow.inner);
                scroll->setWidget(inner);
                scroll->verticalScrollBar()->setSingleStep(layout::kScrollStep);
                scroll->horizontalScrollBar()->setSingleStep(layout::kScrollStep);
                outer = scroll;
            }
        }
        // Without a Page layout one plain widget serves as both outer and inner, so the naming
        // below sets the same name twice.
        if (!outer) outer = inner = new QWidget(this);
        outer->setGeometry(layout::kPageArea);
        // Outer widgets are named "page0", "page1" and so on; the inner widget carries the same
        // name.
        outer->setObjectName(QStringLiteral("page%1").arg(page));
        inner->setObjectName(outer->objectName());
        // Every page starts hidden; ShowPage shows exactly one.
        outer->hide();
        mPages[page] = outer;
        // A page's Page entry is pushed before its other areas, and Container and AreaWidget
        // return the first match for a page and area.
        mAreas.push_back({page, OptionArea::Page, outer, inner});
        for (const OptionAreaLayout& layoutRow : OptionAreas()) {
            if (layoutRow.page != page || layoutRow.area == OptionArea::Page) continue;
            QWidget* areaOuter;
            QWidget* areaInner;
            if (layoutRow.inner.isEmpty()) {
                areaOuter = areaInner = new QWidget(inner);
            } else {
                auto* scroll = new QScrollArea(inner);
                scroll->setFrameShape(QFrame::NoFrame);
                areaInner = new QWidget(scroll);
                areaInner->resize(layoutRow.inner);
                scroll->setWidget(areaInner);
                scroll->verticalScrollBar()->setSingleStep(layout::kScrollStep);
                scroll->horizontalScrollBar()->setSingleStep(layout::kScrollStep);
                areaOuter = scroll;
            }
            areaOuter->setGeometry(layoutRow.place);
            areaInner->setObjectName(QString::fromUtf8(AreaName(layoutRow.area)));
            mAreas.push_back({page, layoutRow.area, areaOuter, areaInner});
        }
    }
    // Every unit list of the dialog has one width, wide enough for any unit.
    QStringList units;
    for (const OptionRow& row : OptionRows())
        if (row.pattern == Pattern::Number)
            for (const char* key : row.entries) units << Pref(key);
    // Computed before any row is built, because BuildRow's Number case passes mUnitWidth to each
    // NumberField.
    mUnitWidth = NumberField::UnitListWidth(units);

    // Rows in table order, so Tab follows the rows down each page.
    for (const OptionRow& row : OptionRows()) {
        // Labels and controls go into the inner widget of their area, so they scroll with it.
        QWidget* container = Container(row.page, row.area);
        auto* label = new QLabel(Pref(row.labelKey), container);
        // The design's 20 pixels, or the font's height when taller, about
        // the same middle.
        QRect place = layout::LabelRect(row.row);
        // Worked case: a 20-pixel design height with a 24-pixel font gives height 24 and moves the
        // top up by (24 - 20) / 2 = 2; a 25-pixel font moves it up by 2 as well, since the
        // division truncates; a smaller font keeps 20 and no shift.
        const int height = std::max(place.height(), label->fontMetrics().height());
        place.adjust(0, -(height - place.height()) / 2, 0, 0);
        place.setHeight(height);
        label->setGeometry(place);
        QWidget* control = BuildRow(row, container);
        // The label's shortcut, when its text has one, then moves the focus to the control.
        label->setBuddy(control);
        // Compound controls: each part says which row it belongs to.
        const QString name = AccessibleText(label->text());
        control->setAccessibleName(name);
        // The chooser's more button is named here first, so the loop below, which only fills empty
        // names, leaves it alone.
        if (auto* chooser = qobject_cast<ListWithChooser*>(control))
            chooser->moreButton()->setAccessibleName(name + QStringLiteral(" ..."));
        // Parts still without a name get the row's name; push buttons other than the focus proxy
        // get it with " ..." appended, e.g. label "Colour:" gives "Colour" and "Colour ...".
        for (QWidget* part : control->findChildren<QWidget*>()) {
            if (part->accessibleName().isEmpty())
                part->setAccessibleName(qobject_cast<QPushButton*>(part) &&
                                                part != control->focusProxy()
                                            ? name + QStringLiteral(" ...")
                                            : name);
        }
        // Every tip matching the row's page, area and row is applied; when several match, the last
        // one wins.
        for (const OptionTip& tip : OptionTips()) {
            if (tip.page != row.page || tip.area != row.area || tip.row != row.row) continue;
            label->setToolTip(Pref(tip.tipKey));
            control->setToolTip(Pref(tip.tipKey));
            control->setAccessibleDescription(Pref(tip.tipKey));
        }
        // mRows keeps the address of the table entry, and OpenRow, StoreRow, ApplyRules and
        // control() read the row through it.
        mRows.push_back({&row, label, control});
    }
    // The filter is parented to the dialog, so it lives as long as the controls. It runs after
    // every row exists, so all combo boxes, spin boxes and sliders built so far are found; scroll
    // bars are sliders too, hence the skip.
    auto* wheel = new WheelForThePage(this);
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (qobject_cast<QScrollBar*>(widget)) continue;  // the page's own
        if (qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
            qobject_cast<QAbstractSlider*>(widget))
            wheel->Guard(widget);
    }
    // Needs the rows built, since it finds its three controls through control().
    ConnectWatermarkFont();
    // A change on any governing list or check re-runs every rule, not only its own. A control
    // named by several rules is connected once per rule, so ApplyRules runs that many times per
    // change.
    for (const OptionRule& rule : OptionRules()) {
        QWidget* governing = control(rule.page, rule.area, rule.row);
        if (auto* list = qobject_cast<OptionList*>(governing))
            connect(list, &OptionList::changed, this, &OptionsDialog::ApplyRules);
        if (auto* check = qobject_cast<OptionCheck*>(governing))
            connect(check, &OptionCheck::changed, this, &OptionsDialog::ApplyRules);
    }

    // Only OK is the default button, so Enter in a field presses OK.
    auto* defaults = new QPushButton(Text("Dialog", "Defaults"), this);
    defaults->setGeometry(layout::kDefaultsButton);
    defaults->setAutoDefault(false);
    auto* ok = new QPushButton(Text("Dialog", "OK"), this);
    ok->setGeometry(layout::kOkButton);
    ok->setDefault(true);
    auto* cancel = new QPushButton(Text("Dialog", "Cancel"), this);
    cancel->setGeometry(layout::kCancelButton);
    cancel->setAutoDefault(false);
    connect(defaults, &QPushButton::clicked, this, &OptionsDialog::Defaults);
    connect(ok, &QPushButton::clicked, this, &OptionsDialog::Ok);
    // Cancel stores nothing: controls reach Settings() only through StoreRow in Ok.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Controls start at kControlX on the row's line. List, check, text and date controls get explicit
// geometry (lists use kList unless given a size); the other controls size themselves, and colour
// and font lists place themselves from the same point.
QWidget* OptionsDialog::BuildRow(const OptionRow& row, QWidget* container) {
    const QPoint at(layout::kControlX, layout::ControlY(row.row));
    const QPoint compoundAt = at - QPoint(0, 1);
    auto list = [&](QSize size = layout::kList) {
        auto* widget = new OptionList(container);
        widget->setGeometry(QRect(at, size));
        return widget;
    };
    QWidget* control = nullptr;
    switch (row.pattern) {
        case Pattern::List: {
            OptionList* widget = list();
            for (const char* key : row.entries) widget->addEntry(Pref(key));
            control = widget;
            break;
        }
        case Pattern::Language: {
            OptionList* widget = list();
            widget->addEntry(QStringLiteral("English"));
            control = widget;
            break;
        }
        case Pattern::Theme: {
            OptionList* widget = list();
            // Each entry shows a title and carries the theme's file name as data; OpenRow,
            // StoreRow and NoteInterfaceRefresh compare that data. With no themes offered, a
            // single "None" entry with empty data is added.
            for (const ThemeChoice& theme : ThemeChoices(OfferedThemeList()))
                widget->addEntry(QString::fromStdString(theme.title),
                                 QString::fromStdString(theme.name));
            if (widget->count() == 0) widget->addEntry(Pref("None"), QString());
            control = widget;
            break;
        }
        case Pattern::InputFormat:
            control = list();
            FillFormatList(static_cast<OptionList*>(control), InputFormatList());
            break;
        case Pattern::OutputFormat:
            control = list();
            FillFormatList(static_cast<OptionList*>(control), OutputFormatList());
            break;
        // Position 0 is Auto, standing for a stored depth of 0; after it come the trimmed,
        // non-blank comma-separated depths from OutputDepths("dds").
        case Pattern::Depth: {
            OptionList* widget = list();
            widget->addEntry(Pref("Auto"));
            for (const std::string& depth : Split(OutputDepths("dds"), ','))
                if (!Trim(depth).empty()) widget->addEntry(QString::fromStdString(Trim(depth)));
            control = widget;
            break;
        }
        case Pattern::Check: {
            auto* widget = new OptionCheck(container);
            widget->setGeometry(QRect(at, layout::kCheck));
            control = widget;
            break;
        }
        case Pattern::Text: {
            auto* widget = new OptionText(container);
            widget->setGeometry(QRect(at, layout::kText));
            control = widget;
            break;
        }
        case Pattern::Number: {
            QStringList units;
            for (const char* key : row.entries) units << Pref(key);
            control = new NumberField(container, units, mUnitWidth);
            break;
        }
        case Pattern::Slider:
            control = new SliderPair(container, row.minimum, row.maximum, 0, false);
            break;
        case Pattern::OffsetSlider:
            // The third argument is minus the minimum, e.g. a minimum of -100 passes 100; plain
            // and gamma sliders pass 0.
            control = new SliderPair(container, row.minimum, row.maximum, -row.minimum, false);
            break;
        case Pattern::GammaSlider:
            control = new SliderPair(container, row.minimum, row.maximum, 0, true);
            break;
        case Pattern::Color:
            control = new ColorButton(container);
            break;
        case Pattern::ColorList:
            // Colour and font lists receive the address of their offered-entries setting from
            // OfferedList and place themselves through Place instead of setGeometry.
            control = new ColorList(container, OfferedList(row));
            static_cast<ColorList*>(control)->Place(at);
            break;
        case Pattern::FontList:
            control = new FontList(container, OfferedList(row));
            static_cast<FontList*>(control)->Place(at);
            break;
        case Pattern::Image:
            control = new ImageField(container);
            break;
        case Pattern::DateTime: {
            auto* widget = new DateTimeField(container);
            widget->setGeometry(QRect(at, layout::kDate));
            control = widget;
            break;
        }
    }
    // Any control whose size equals kCompound, whatever its pattern, is raised by one pixel.
    if (control->size() == layout::kCompound) control->move(compoundAt);
    return control;
}

// Links the text-watermark font list (row 1), size field (row 2) and style list (row 5); if any is
// missing or of another type, nothing is connected.
void OptionsDialog::ConnectWatermarkFont() {
    auto* fonts = qobject_cast<FontList*>(control(kWatermarkPage, OptionArea::TextWatermark, 1));
    auto* size = qobject_cast<NumberField*>(control(kWatermarkPage, OptionArea::TextWatermark, 2));
    auto* style = qobject_cast<OptionList*>(control(kWatermarkPage, OptionArea::TextWatermark, 5));
    if (!fonts || !size || !style) return;
    // The font list can ask for the size field's current value whenever it needs a preset size.
    fonts->presetSize = [size] { return int(size->value()); };
    // A chosen font sets the size field to its point size; a style value of 512 passes 512 % 256
    // == 0 and selects position 2 when the list has at least three entries, while 300, or a
    // position past the end, leaves the style as it was.
    connect(fonts, &FontList::fontChosen, this, [size, style](int pointSize, int styleValue) {
        size->setValue(pointSize);
        // The style list's item values are 0, 256, 512 and 768.
        if (styleValue % 256 == 0 && styleValue / 256 < style->count())
            style->setValue(styleValue / 256);
    });
}

// Linear search over mAreas, first match wins, nullptr when the page has no such area. Container
// gives the inner widget that holds rows; AreaWidget gives the outer one that rules show and hide.
QWidget* OptionsDialog::Container(int page, OptionArea area) const {
    for (const AreaWidgets& widgets : mAreas)
        if (widgets.page == page && widgets.area == area) return widgets.inner;
    return nullptr;
}

QWidget* OptionsDialog::AreaWidget(int page, OptionArea area) const {
    for (const AreaWidgets& widgets : mAreas)
        if (widgets.page == page && widgets.area == area) return widgets.outer;
    return nullptr;
}

// Linear search over mRows, so it finds controls only after BuildPages has run.
QWidget* OptionsDialog::control(int page, OptionArea area, int row) const {
    for (const RowWidgets& widgets : mRows) {
        if (widgets.row->page == page && widgets.row->area == area && widgets.row->row == row)
            return widgets.control;
    }
    return nullptr;
}

// Sets one control from its setting; row.field is dereferenced, so every row must carry a field
// reference.
void OptionsDialog::OpenRow(const RowWidgets& widgets) {
    const OptionRow& row = *widgets.row;
    const FieldRef field = *row.field;
    QWidget* control = widgets.control;
    switch (row.pattern) {
        case Pattern::List:
            // The stored number is used directly as the list position.
            static_cast<OptionList*>(control)->setValue(int(GetInteger(field)));
            break;
        case Pattern::Language:
            static_cast<OptionList*>(control)->setValue(0);
            break;
        case Pattern::Theme: {
            auto* list = static_cast<OptionList*>(control);
            // The theme is matched by file name in the entries' data; an unknown name selects the
            // first entry.
            const int found = list->findData(QString::fromStdString(GetText(field)));
            list->setValue(found >= 0 ? found : 0);
            break;
        }
        case Pattern::InputFormat:
            SelectFormat(static_cast<OptionList*>(control), InputFormatList(), GetText(field));
            break;
        case Pattern::OutputFormat:
            SelectFormat(static_cast<OptionList*>(control), OutputFormatList(), GetText(field));
            break;
        case Pattern::Depth: {
            auto* list = static_cast<OptionList*>(control);
            const long long depth = GetInteger(field);
            // A depth of 0 selects Auto; any other depth selects the entry whose text is exactly
            // that number, and findText gives -1 when there is none.
            list->setValue(depth == 0 ? 0
                                      : list->findText(QString::number(depth), Qt::MatchExactly));
            break;
        }
        case Pattern::Check:
            static_cast<OptionCheck*>(control)->setValue(int(GetInteger(field)));
            break;
        case Pattern::Text:
            static_cast<OptionText*>(control)->setValue(QString::fromStdString(GetText(field)));
            break;
        case Pattern::Number: {
            auto* number = static_cast<NumberField*>(control);
            number->setValue(int32_t(GetInteger(field)));
            // Rows without an extra reference show unit 0.
            number->setUnit(row.extra ? int(GetInteger(*row.extra)) : 0);
            break;
        }
        case Pattern::Slider:
        case Pattern::OffsetSlider:
            static_cast<SliderPair*>(control)->setValue(
                int(std::clamp<long long>(GetInteger(field), row.minimum, row.maximum)));
            break;
        case Pattern::GammaSlider:
            // The slider works in hundredths; StoreRow divides by 100 again.
            static_cast<SliderPair*>(control)->setValue(GammaToHundredths(GetFloat(field)));
            break;
        case Pattern::Color:
            static_cast<ColorButton*>(control)->setValue(ColorFromHex(GetText(field)));
            break;
        case Pattern::ColorList: {
            auto* colors = static_cast<ColorList*>(control);
            // The list is filled before the stored colour is selected in it.
            colors->Fill();
            colors->setValue(ColorFromHex(GetText(field)));
            break;
        }
        case Pattern::FontList: {
            auto* fonts = static_cast<FontList*>(control);
            // Fill also receives the current font name, then that name is selected.
            fonts->Fill(GetText(field));
            fonts->setValue(QString::fromStdString(GetText(field)));
            break;
        }
        case Pattern::Image:
            static_cast<ImageField*>(control)->setValue(QString::fromStdString(GetText(field)));
            break;
        case Pattern::DateTime:
            static_cast<DateTimeField*>(control)->setValue(int32_t(GetInteger(field)));
            break;
    }
}

// Writes one control back into its setting; several patterns leave the setting unchanged when the
// control holds no valid choice.
void OptionsDialog::StoreRow(const RowWidgets& widgets) {
    const OptionRow& row = *widgets.row;
    const FieldRef field = *row.field;
    QWidget* control = widgets.control;
    ConversionSettings& s = Settings();
    switch (row.pattern) {
        case Pattern::List: {
            // A setting outside the list selects nothing; it then stays as it was.
            const int position = static_cast<OptionList*>(control)->value();
            if (position >= 0) StoreSetting(s, field, static_cast<long long>(position));
            break;
        }
        case Pattern::Language:
            // The Language list has only the English entry, so "en" is always stored.
            SetText(field, "en");
            break;
        case Pattern::Theme: {
            auto* list = static_cast<OptionList*>(control);
            // The chosen entry's file name is stored; the "None" entry stores empty text.
            SetText(field, list->currentData().toString().toStdString());
            break;
        }
        case Pattern::InputFormat:
            (void)StoreFormat(static_cast<OptionList*>(control), InputFormatList(), field);
            break;
        case Pattern::OutputFormat:
            (void)StoreFormat(static_cast<OptionList*>(control), OutputFormatList(), field);
            break;
        case Pattern::Depth: {
            auto* list = static_cast<OptionList*>(control);
            const int position = list->value();
            // Auto or no selection (position 0 or below) stores 0; otherwise the number read from
            // the entry text, e.g. "16" stores 16.
            StoreSetting(
                s, field,
                static_cast<long long>(
                    position <= 0 ? 0 : ReadWholeNumber(list->currentText().toStdString())));
            break;
        }
        case Pattern::Check:
            StoreSetting(s, field,
                         static_cast<long long>(static_cast<OptionCheck*>(control)->value()));
            break;
        case Pattern::Text:
            SetText(field, CleanText(static_cast<OptionText*>(control)->value().toStdString()));
            break;
        case Pattern::Number: {
            auto* number = static_cast<NumberField*>(control);
            StoreSetting(s, field, static_cast<long long>(number->value()));
            // A unit list with a single entry stores nothing.
            if (row.extra && number->unitList()->count() > 1 && number->unit() >= 0)
                StoreSetting(s, *row.extra, static_cast<long long>(number->unit()));
            break;
        }
        case Pattern::Slider:
        case Pattern::OffsetSlider:
            StoreSetting(s, field,
                         static_cast<long long>(static_cast<SliderPair*>(control)->value()));
            break;
        case Pattern::GammaSlider:
            // Worked case: a slider at 150 stores 1.5f, and 100 stores exactly 1.0f.
            SetFloat(field, float(static_cast<SliderPair*>(control)->value()) / 100.0f);
            break;
        case Pattern::Color:
            // Colours go back as hex text, the reverse of ColorFromHex in OpenRow.
            SetText(field, ColorToHex(static_cast<ColorButton*>(control)->value()));
            break;
        case Pattern::ColorList:
            SetText(field, ColorToHex(static_cast<ColorList*>(control)->value()));
            break;
        case Pattern::FontList:
            SetText(field, static_cast<FontList*>(control)->value().toStdString());
            break;
        case Pattern::Image:
            SetText(field, CleanText(static_cast<ImageField*>(control)->value().toStdString()));
            break;
        case Pattern::DateTime:
            StoreSetting(s, field,
                         static_cast<long long>(static_cast<DateTimeField*>(control)->value()));
            break;
    }
}

// Each rule reads its governing control: an OptionList gives its position, an OptionCheck its
// value, and anything else -1. Area rules show or hide the target area's outer widget; row rules
// enable or disable the label and control of rows first to last, inclusive, in the target area.
// Rules run in table order, so a later rule on the same rows overrides an earlier one.
void OptionsDialog::ApplyRules() {
    for (const OptionRule& rule : OptionRules()) {
        QWidget* governing = control(rule.page, rule.area, rule.row);
        int value = -1;
        if (auto* list = qobject_cast<OptionList*>(governing)) value = list->value();
        if (auto* check = qobject_cast<OptionCheck*>(governing)) value = check->value();
        const bool on = value == rule.onValue;
        if (rule.showArea) {
            if (QWidget* area = AreaWidget(rule.page, rule.target)) area->setVisible(on);
            continue;
        }
        for (const RowWidgets& widgets : mRows) {
            const OptionRow& row = *widgets.row;
            if (row.page == rule.page && row.area == rule.target && row.row >= rule.first &&
                row.row <= rule.last) {
                widgets.label->setEnabled(on);
                widgets.control->setEnabled(on);
            }
        }
    }
}

void OptionsDialog::ShowPage(int index) {
    if (index < 0 || index >= kOptionPageCount) return;
    // The page title comes from the same key as the page's list item.
    mTitle->setText(Pref(OptionPageKeys()[size_t(index)]));
    for (int page = 0; page < kOptionPageCount; ++page) mPages[page]->setVisible(page == index);
    mCurrentPage = index;
}

// Compares the Interface page's theme (row 0) and size (row 1) lists with Settings() as it stands
// when called: in Ok before the rows are stored, in Defaults after the reset. The theme check runs
// last, so when both differ InterfaceRefresh ends at 1; when neither differs it is left unchanged.
void OptionsDialog::NoteInterfaceRefresh() {
    auto* theme = qobject_cast<OptionList*>(control(kInterfacePage, OptionArea::Page, 0));
    auto* size = qobject_cast<OptionList*>(control(kInterfacePage, OptionArea::Page, 1));
    // The size list's position is compared directly with the stored UiSize.
    if (size && size->value() != Settings().UiSize) State().InterfaceRefresh = 2;
    if (theme && theme->currentData().toString().toStdString() != Settings().UiTheme)
        State().InterfaceRefresh = 1;
}

void OptionsDialog::Ok() {
    // Must run before the rows are stored, or the settings would already match the controls.
    NoteInterfaceRefresh();
    for (const RowWidgets& widgets : mRows) StoreRow(widgets);
    ConversionSettings& s = Settings();
    // Correction is on when brightness, contrast or invert is nonzero or gamma is not exactly
    // 1.0f; a gamma slider left at 100 stores exactly 1.0f and keeps it off.
    s.DoImageColorCorrection = (s.ImageBrightness != 0 || s.ImageContrast != 0 ||
                                s.ImageGamma != 1.0f || s.ImageInvert != 0)
                                   ? 1
                                   : 0;
    // A failed save keeps the old file whole; the settings stay in memory
    // and the save at exit tries again.
    (void)SaveConfig();
    // Interface changes are applied after saving, using the InterfaceRefresh noted above.
    ApplyInterfaceChanges();
    accept();
}

// Any answer but Yes returns with the dialog still open and its controls unchanged.
void OptionsDialog::Defaults() {
    const MessageAnswer answer =
        CurrentDialogs().Message(this, MessageKind::Question, Text("Msg", "Reset to Defaults"),
                                 Text("Msg", "Ask reset to defaults"));
    if (answer != MessageAnswer::Yes) return;
    ResetSettings(false);
    NoteInterfaceRefresh();
    (void)SaveConfig();
    ApplyInterfaceChanges();
    // The dialog closes without StoreRow, so edits made before the reset are discarded.
    accept();
}

// Commands 8 and 17 of the main window.
void RunOptionsDialog(QWidget* parent) {
    // A new dialog is built for each call and destroyed on return; exec runs the modal loop.
    OptionsDialog dialog(parent);
    dialog.exec();
    // The main window gives the focus back to the control that had it.
    if (parent) parent->activateWindow();
}

}  // namespace vantor
