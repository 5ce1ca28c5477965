/*
 * Editing widgets for option values. Each wraps one or more Qt controls and re-emits a single
 * `changed` signal, while `value()` and `setValue()` convert between the widget and the stored
 * number, text or colour. The compound controls (number with unit, slider with spin box, colour
 * button) take the shared compound size from the options layout, place their parts by its
 * rectangles and pass focus to their main part. Colours travel as packed integers with red in the
 * low byte, then green, then blue.
 */
#include "ui/option_controls.h"

#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <algorithm>
#include <limits>

#include "core/option_values.h"
#include "engine/color_text.h"
#include "engine/transform.h"
#include "platform/qt/dialogs.h"
#include "ui/option_lists.h"
#include "ui/options_layout.h"

namespace vantor {
namespace layout = optionslayout;

namespace {

// Red comes from the lowest byte, so 0x0000FF is pure red and 0xFF0000 pure blue; `FromQColor`
// packs the same way back.
QColor ToQColor(uint32_t color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}
uint32_t FromQColor(const QColor& color) {
    return uint32_t(color.red()) | (uint32_t(color.green()) << 8) | (uint32_t(color.blue()) << 16);
}

}  // namespace

// ---- List ----------------------------------------------------------------

OptionList::OptionList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setIconSize(QSize(layout::kListSwatch, layout::kListSwatch));
    connect(this, &QComboBox::currentIndexChanged, this, &OptionList::changed);
}

void OptionList::setValue(int position) {
    // A position outside the list clears the selection (index -1) rather than leaving the old
    // entry shown.
    setCurrentIndex(position >= 0 && position < count() ? position : -1);
}

void OptionList::addEntry(const QString& text, const QVariant& item, const QIcon& icon) {
    addItem(icon, text, item);
}

// ---- Check box -----------------------------------------------------------

OptionCheck::OptionCheck(QWidget* parent) : QCheckBox(parent) {
    // The bool becomes 1 or 0, so `changed` carries an int like the other controls.
    connect(this, &QCheckBox::toggled, this, [this](bool on) { emit changed(on ? 1 : 0); });
}

// ---- Text ----------------------------------------------------------------

OptionText::OptionText(QWidget* parent) : QLineEdit(parent) {
    // The field must never cut a stored text short (the default is 32767).
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, &OptionText::changed);
}

// ---- Number field with unit ----------------------------------------------

int NumberField::UnitListWidth(const QStringList& units) {
    // A throwaway list without a parent measures the widest unit text; the result is kept between
    // the standard unit width and the maximum.
    OptionList measure(nullptr);
    for (const QString& unit : units) measure.addEntry(unit);
    return std::clamp(measure.sizeHint().width(), layout::kUnitList.width(),
                      layout::kUnitListMaxWidth);
}

NumberField::NumberField(QWidget* parent, const QStringList& units, int unitWidth)
    : QWidget(parent), mEdit(new QLineEdit(this)), mUnit(new OptionList(this)) {
    resize(layout::kCompound);
    // "percent" does not fit 70 pixels in the usual Linux fonts: the field
    // gives way, so the unit list ends where the other controls end.
    unitWidth = std::clamp(unitWidth, layout::kUnitList.width(), layout::kUnitListMaxWidth);
    const int right = layout::kUnitList.right() + 1;
    QRect edit = layout::kNumberEdit;
    // The field takes whatever the unit list leaves: right edge minus unit width minus the gap, so
    // a wider unit list means a narrower field.
    edit.setWidth(right - unitWidth - layout::kUnitGap);
    mEdit->setGeometry(edit);
    // Digits only; a leading minus so offsets stored negative stay editable.
    mEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), mEdit));
    for (const QString& unit : units) mUnit->addEntry(unit);
    mUnit->setGeometry(right - unitWidth, layout::kUnitList.y(), unitWidth,
                       layout::kUnitList.height());
    // The first unit starts selected.
    mUnit->setValue(0);
    setFocusProxy(mEdit);
    connect(mEdit, &QLineEdit::textChanged, this, &NumberField::changed);
    connect(mUnit, &OptionList::changed, this, &NumberField::changed);
}

int32_t NumberField::value() const {
    return ReadWholeNumber(mEdit->text().toStdString());
}
void NumberField::setValue(int32_t number) {
    mEdit->setText(QString::number(number));
}
int NumberField::unit() const {
    return mUnit->value();
}
void NumberField::setUnit(int position) {
    mUnit->setValue(position);
}

// ---- Slider pair ---------------------------------------------------------

PairSpinBox::PairSpinBox(QWidget* parent, bool hundredths)
    : QSpinBox(parent), mHundredths(hundredths) {
    // When typing ends, an out-of-range value is corrected to the nearest bound.
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    setKeyboardTracking(true);
    connect(lineEdit(), &QLineEdit::textEdited, this, &PairSpinBox::ClampAtOnce);
}

// Only an optional sign and digits pass (for hundredths also one dot), with surrounding spaces;
// anything else is refused outright, never held as intermediate, and empty text passes.
QValidator::State PairSpinBox::validate(QString& text, int&) const {
    static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?[0-9]*\\s*$"));
    static const QRegularExpression decimal(QStringLiteral("^\\s*[+-]?[0-9]*\\.?[0-9]*\\s*$"));
    return (mHundredths ? decimal : whole).match(text).hasMatch() ? QValidator::Acceptable
                                                                  : QValidator::Invalid;
}

long long PairSpinBox::RawValue(const QString& text) const {
    const std::string typed = text.toStdString();
    return mHundredths ? GammaTextToRawHundredths(typed) : ReadWholeNumber(typed);
}

// The clamp is done in long long, so a very long typed number is brought into range before it is
// narrowed to int.
int PairSpinBox::valueFromText(const QString& text) const {
    return int(std::clamp<long long>(RawValue(text), minimum(), maximum()));
}

QString PairSpinBox::textFromValue(int value) const {
    return mHundredths ? QString::fromStdString(HundredthsText(value)) : QString::number(value);
}

void PairSpinBox::ClampAtOnce(const QString& text) {
    const long long raw = RawValue(text);
    // Correction happens while typing only above the maximum or below a negative minimum. With
    // range 10 to 100, typing "5" on the way to "50" is left alone, while "150" becomes "100";
    // with range -10 to 10, "-50" becomes "-10".
    if (raw > maximum() || (raw < minimum() && raw < 0)) {
        const int clamped = valueFromText(text);
        setValue(clamped);
        lineEdit()->setText(textFromValue(clamped));
    }
}

SliderPair::SliderPair(QWidget* parent, int minimum, int maximum, int trackShift, bool hundredths)
    : QWidget(parent),
      mTrack(new QSlider(Qt::Horizontal, this)),
      mSpin(new PairSpinBox(this, hundredths)),
      mShift(trackShift) {
    resize(layout::kCompound);
    mTrack->setGeometry(layout::kTrackBar);
    // The track holds value plus shift: range -100 to 100 with shift 100 gives track positions 0
    // to 200.
    mTrack->setRange(minimum + trackShift, maximum + trackShift);
    mSpin->setGeometry(layout::kSpinBox);
    mSpin->setRange(minimum, maximum);
    setFocusProxy(mTrack);
    // Only a move of the track bar itself reaches the spin box: following
    // the spin box back would rewrite the text the user is typing.
    connect(mTrack, &QSlider::valueChanged, this, [this](int position) {
        if (mSpin->value() != position - mShift) mSpin->setValue(position - mShift);
    });
    connect(mSpin, &QSpinBox::valueChanged, this, [this](int value) {
        // Every spin change, typed or from the track, moves the track and is the only source of
        // `changed`.
        mTrack->setValue(value + mShift);
        emit changed(value);
    });
}

int SliderPair::value() const {
    return mSpin->value();
}

void SliderPair::setValue(int value) {
    mSpin->setValue(value);  // clamps into the range
    // The track is set here as well, because a spin box given its current value emits nothing and
    // the track would stay behind.
    mTrack->setValue(mSpin->value() + mShift);
}

// ---- Colour button -------------------------------------------------------

ColorButton::ColorButton(QWidget* parent)
    : QWidget(parent), mButton(new QPushButton(this)), mField(new QLineEdit(this)) {
    resize(layout::kCompound);
    mButton->setGeometry(layout::kColorButton);
    mButton->setIconSize(layout::kColorSwatch);
    mField->setGeometry(layout::kColorField);
    mField->setReadOnly(true);
    // Shown, not typed into: the window's colour behind it and no Tab stop;
    // a click still selects the digits for copying.
    QPalette quiet = mField->palette();
    // The field's base colour is set to the window colour so it reads as a label.
    quiet.setColor(QPalette::Base, quiet.color(QPalette::Window));
    mField->setPalette(quiet);
    mField->setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(mButton);
    connect(mButton, &QPushButton::clicked, this, &ColorButton::Choose);
}

uint32_t ColorButton::value() const {
    // The stored colour is read back from the hex text, so the field's text is the value.
    return ColorFromHex(mField->text().toStdString());
}

void ColorButton::setValue(uint32_t color) {
    mField->setText(QString::fromStdString(ColorToHex(color)));
    mButton->setIcon(QIcon(ColorSwatch(color, layout::kColorSwatch)));
    // `changed` is emitted on every call, including loads of the same colour.
    emit changed();
}

void ColorButton::Choose() {
    const uint32_t shown = value();
    QColor color = ToQColor(shown);
    // The chooser says which colour it is for: the row's name.
    if (!CurrentDialogs().ChooseColor(this, accessibleName(), color)) return;
    // Picking the same colour again changes nothing and emits no signal.
    if (FromQColor(color) != shown) setValue(FromQColor(color));
}

// ---- Date and time -------------------------------------------------------

DateTimeField::DateTimeField(QWidget* parent) : QDateTimeEdit(parent) {
    // In UTC the stored seconds map to the shown time with no local offset.
    setTimeSpec(Qt::UTC);
    setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm"));
    // Dates are held in 32 bits: the picker cannot reach beyond them.
    setDateTimeRange(QDateTime::fromSecsSinceEpoch(std::numeric_limits<int32_t>::min(), Qt::UTC),
                     QDateTime::fromSecsSinceEpoch(std::numeric_limits<int32_t>::max(), Qt::UTC));
    setCalendarPopup(true);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &DateTimeField::changed);
}

int32_t DateTimeField::value() const {
    // The range already keeps the picker within 32 bits; the clamp guards the narrowing anyway.
    const qint64 seconds = dateTime().toSecsSinceEpoch();
    return int32_t(std::clamp<qint64>(seconds, std::numeric_limits<int32_t>::min(),
                                      std::numeric_limits<int32_t>::max()));
}

void DateTimeField::setValue(int32_t seconds) {
    setDateTime(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC));
}

}  // namespace vantor
