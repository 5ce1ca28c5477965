/*
 * Implements the watermark page's lists that grow through a "..." chooser, the image path field
 * and the swatch helper. ListWithChooser keeps its button as a sibling and copies the list's
 * enabled state and visibility onto it. ColorList and FontList build their entries from a
 * comma-separated offered-entries string reached through a pointer. After a successful choice,
 * each adds any entry not yet offered to both the list and that string, then selects it.
 * ImageField pairs a line edit with a button that opens a file chooser filtered by
 * WatermarkImageFilters.
 */
#include "ui/option_lists.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <limits>

#include "core/strings.h"
#include "engine/color_text.h"
#include "engine/transform.h"
#include "platform/qt/dialogs.h"
#include "platform/text.h"
#include "ui/option_controls.h"
#include "ui/options_layout.h"

namespace vantor {
namespace layout = optionslayout;

namespace {

QString Text(const char* group, const char* key) {
    return QString::fromStdString(LookupText(group, key));
}

QPushButton* MakeMoreButton(QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("..."), parent);
    button->setGeometry(layout::kMoreButton);
    return button;
}

// A piece appended to a comma-separated setting; an empty list gets no
// leading comma, which would read back as an empty first entry.
void AppendPiece(std::string& list, const std::string& piece) {
    if (!list.empty()) list += ',';
    list += piece;
}

// Font chooser styles as the style list's item values.
constexpr int kBold = 256;
constexpr int kItalic = 512;

}  // namespace

// The packed colour is split byte by byte, red lowest: 0x336699 fills with red 0x99, green 0x66
// and blue 0x33. The outline ends at width - 1 and height - 1 so the one-pixel pen stays inside
// the pixmap.
QPixmap ColorSwatch(uint32_t color, QSize size) {
    QPixmap swatch(size);
    swatch.fill(QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)));
    QPainter painter(&swatch);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return swatch;
}

// ---- List with "..." -----------------------------------------------------

ListWithChooser::ListWithChooser(QWidget* parent)
    : OptionList(parent), mMore(new QPushButton(QStringLiteral("..."), parent)) {
    // Made with the list's parent, not the list, so it is a sibling; only its size is set here,
    // and Place gives its position.
    mMore->resize(layout::kMoreButton.size());
}

void ListWithChooser::Place(QPoint at) {
    setGeometry(QRect(at, layout::kShortListSize));
    // The button sits 219 to the right and 1 up, so a list placed at (170, 39) gets its button at
    // (389, 38).
    mMore->move(at + layout::kMoreOffset);
}

void ListWithChooser::changeEvent(QEvent* event) {
    OptionList::changeEvent(event);
    // A sibling does not follow the list's enabled state by itself, so each change is copied onto
    // the button.
    if (event->type() == QEvent::EnabledChange) mMore->setEnabled(isEnabled());
}

void ListWithChooser::showEvent(QShowEvent* event) {
    OptionList::showEvent(event);
    mMore->show();
}

void ListWithChooser::hideEvent(QHideEvent* event) {
    OptionList::hideEvent(event);
    // Hides the button only when the list itself was hidden. When an ancestor hides, the list
    // stays visible to its parent, and the button, under the same ancestor, hides with it and
    // keeps its own shown state.
    if (!isVisibleTo(parentWidget())) mMore->hide();
}

// ---- Colour list ---------------------------------------------------------

ColorList::ColorList(QWidget* parent, std::string* offered)
    : ListWithChooser(parent), mOffered(offered) {
    connect(mMore, &QPushButton::clicked, this, &ColorList::Choose);
}

void ColorList::AddEntry(const std::string& piece) {
    const uint32_t color = ColorFromHex(piece);
    addEntry(QString::fromStdString(ColorDisplayName(piece)), QVariant::fromValue(color),
             QIcon(ColorSwatch(color, QSize(layout::kListSwatch, layout::kListSwatch))));
}

void ColorList::Fill() {
    clear();
    // Pieces are trimmed, so "FF0000, 00FF00" gives two entries; a colour written twice gives two
    // entries, and setValue then picks the first.
    for (const std::string& piece : Split(*mOffered, ',')) AddEntry(Trim(piece));
}

uint32_t ColorList::value() const {
    return currentIndex() < 0 ? 0 : currentData().value<uint32_t>();
}

void ColorList::setValue(uint32_t color) {
    const int found = findData(QVariant::fromValue(color));
    OptionList::setValue(found >= 0 ? found : 0);
}

void ColorList::Choose() {
    const uint32_t selected = value();
    QColor color(int(selected & 0xFF), int((selected >> 8) & 0xFF), int((selected >> 16) & 0xFF));
    // The chooser starts at the selected colour and changes `color` in place; a false return
    // leaves both the list and the offered setting untouched.
    if (!CurrentDialogs().ChooseColor(this, accessibleName(), color)) return;
    const uint32_t chosen =
        uint32_t(color.red()) | (uint32_t(color.green()) << 8) | (uint32_t(color.blue()) << 16);
    bool offered = false;
    // Compares parsed colours rather than text, so a piece spelled differently that gives the same
    // number counts as offered.
    for (const std::string& piece : Split(*mOffered, ','))
        offered = offered || ColorFromHex(Trim(piece)) == chosen;
    if (!offered) {
        const std::string hex = ColorToHex(chosen);
        AddEntry(hex);
        AppendPiece(*mOffered, hex);
    }
    setValue(chosen);
}

// ---- Font list -----------------------------------------------------------

FontList::FontList(QWidget* parent, std::string* offered)
    : ListWithChooser(parent), mOffered(offered) {
    connect(mMore, &QPushButton::clicked, this, &FontList::Choose);
}

void FontList::Fill(const std::string& current) {
    // An empty offered setting is itself overwritten with the current font name, so that name
    // becomes the first offered entry.
    if (mOffered->empty()) *mOffered = current;
    clear();
    for (const std::string& piece : Split(*mOffered, ','))
        addEntry(QString::fromStdString(Trim(piece)));
}

QString FontList::value() const {
    return currentText();
}

void FontList::setValue(const QString& name) {
    const int found = findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    OptionList::setValue(found >= 0 ? found : 0);
}

void FontList::Choose() {
    QFont font(value());
    // Without a presetSize callback, or when it gives 0 or less, the font keeps its default point
    // size.
    const int size = presetSize ? presetSize() : 0;
    if (size > 0) font.setPointSize(size);
    if (!CurrentDialogs().ChooseFont(this, font)) return;
    // Commas separate the offered names, so a face name cannot keep them.
    const std::string name = ReplaceAll(font.family().toStdString(), ",", "");
    bool offered = false;
    for (const std::string& piece : Split(*mOffered, ',')) offered = offered || Trim(piece) == name;
    if (!offered) {
        addEntry(QString::fromStdString(name));
        AppendPiece(*mOffered, name);
    }
    setValue(QString::fromStdString(name));
    // Bold and italic add up: a bold italic font gives 256 + 512 = 768.
    const int style = (font.bold() ? kBold : 0) + (font.italic() ? kItalic : 0);
    emit fontChosen(font.pointSize(), style);
}

// ---- Image field ---------------------------------------------------------

ImageField::ImageField(QWidget* parent)
    : QWidget(parent), mEdit(new QLineEdit(this)), mMore(MakeMoreButton(this)) {
    resize(layout::kCompound);
    mEdit->setGeometry(layout::kShortText);
    // QLineEdit caps text at 32767 characters by default; raising the cap keeps long paths whole.
    mEdit->setMaxLength(std::numeric_limits<int>::max());
    // Focus given to the compound widget, for instance through its label, goes on to the edit.
    setFocusProxy(mEdit);
    connect(mEdit, &QLineEdit::textChanged, this, &ImageField::changed);
    connect(mMore, &QPushButton::clicked, this, &ImageField::Choose);
}

QString ImageField::value() const {
    return mEdit->text();
}
void ImageField::setValue(const QString& path) {
    mEdit->setText(path);
}

void ImageField::Choose() {
    const QString preset = QString::fromStdString(Trim(mEdit->text().toStdString()));
    const QString chosen = CurrentDialogs().ChooseOpenFile(
        this, Text("Dialog", "Select Watermark Image"), preset, WatermarkImageFilters());
    if (!chosen.isEmpty()) mEdit->setText(chosen);
}

QString WatermarkImageFilters() {
    struct Filter {
        const char* name;
        const char* patterns;
    };
    static const Filter kFilters[] = {
        {"Portable Network Graphics", "*.png"},
        {"Windows or OS/2 Bitmap", "*.bmp *.rle *.dib"},
        {"JPEG File", "*.jpg *.jpeg *.jpe *.jif"},
    };
    QStringList all;
    QStringList each;
    for (const Filter& filter : kFilters) {
        all << QString::fromUtf8(filter.patterns);
        each << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(filter.name),
                                              QString::fromUtf8(filter.patterns));
    }
    QStringList filters;
    filters << QStringLiteral("%1 (%2)").arg(Text("Dialog", "All Supported Files"),
                                             all.join(QLatin1Char(' ')));
    filters << each;
    // "*" rather than "*.*": on this system many files have no extension.
    filters << QStringLiteral("%1 (*)").arg(Text("Dialog", "All Files"));
    return filters.join(QStringLiteral(";;"));
}

}  // namespace vantor
