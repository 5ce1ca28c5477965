#pragma once
// The control patterns of the options dialog, one small class each: a value,
// a way to set it, and one `changed` signal. They know nothing of settings;
// the dialog's row table moves values between them and the settings record.
// Main (GUI) thread only.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>
#include <cstdint>

class QSlider;
class QPushButton;

namespace vantor {

// List: a drop-down list, not editable; its value is the selected position
// (-1 when nothing is selected).
class OptionList : public QComboBox {
    Q_OBJECT
public:
    explicit OptionList(QWidget* parent);
    int value() const { return currentIndex(); }
    void setValue(int position);
    void addEntry(const QString& text, const QVariant& item = {}, const QIcon& icon = {});
signals:
    void changed(int position);
};

// Check box without text of its own: 1 when ticked, 0 when not.
class OptionCheck : public QCheckBox {
    Q_OBJECT
public:
    explicit OptionCheck(QWidget* parent);
    int value() const { return isChecked() ? 1 : 0; }
    void setValue(int on) { setChecked(on != 0); }
signals:
    void changed(int on);
};

// Single-line free text; long texts are kept whole.
class OptionText : public QLineEdit {
    Q_OBJECT
public:
    explicit OptionText(QWidget* parent);
    QString value() const { return text(); }
    void setValue(const QString& value) { setText(value); }
signals:
    void changed();
};

// Number field with unit: digits (and a leading minus) in a field, read as a
// whole number held within 32 bits; a unit list beside it, `unitWidth` wide
// (the same for every unit list of a dialog, see UnitListWidth).
class NumberField : public QWidget {
    Q_OBJECT
public:
    NumberField(QWidget* parent, const QStringList& units, int unitWidth);
    // The width that holds the longest of `units` in a list, within the
    // design's 70 and the room the field leaves.
    static int UnitListWidth(const QStringList& units);
    int32_t value() const;
    void setValue(int32_t number);
    int unit() const;
    void setUnit(int position);
    QLineEdit* edit() const { return mEdit; }
    OptionList* unitList() const { return mUnit; }
signals:
    void changed();

private:
    QLineEdit* mEdit;
    OptionList* mUnit;
};

// The spin box of a slider pair. Any text typed is read and clamped into the
// range: a value beyond the range on the far side of zero is written back at
// once (more digits cannot bring it back); one that may still grow into the
// range ("0" on the way to "0.5") is written back when editing ends.
// With `hundredths` the value counts hundredths and shows two decimals.
class PairSpinBox : public QSpinBox {
    Q_OBJECT
public:
    PairSpinBox(QWidget* parent, bool hundredths);

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;

private:
    long long RawValue(const QString& text) const;
    void ClampAtOnce(const QString& text);
    bool mHundredths;
};

// Slider pair: a track bar and a spin box showing the same value; the track
// bar runs `trackShift` above the spin box (the offset pairs: 0..200 for
// -100..100).
class SliderPair : public QWidget {
    Q_OBJECT
public:
    SliderPair(QWidget* parent, int minimum, int maximum, int trackShift, bool hundredths);
    int value() const;
    void setValue(int value);
    QSlider* trackBar() const { return mTrack; }
    PairSpinBox* spinBox() const { return mSpin; }
signals:
    void changed(int value);

private:
    QSlider* mTrack;
    PairSpinBox* mSpin;
    int mShift;
};

// Colour button: a swatch button and a read-only field with the six digits,
// which looks read-only (the window's colour, no Tab stop) and can be copied.
// The chooser is titled with the control's accessible name (its row).
// Colours are red + 256 * green + 65536 * blue, as ColorFromHex gives them.
class ColorButton : public QWidget {
    Q_OBJECT
public:
    explicit ColorButton(QWidget* parent);
    uint32_t value() const;
    void setValue(uint32_t color);
    QPushButton* button() const { return mButton; }
    QLineEdit* field() const { return mField; }
signals:
    void changed();

private:
    void Choose();
    QPushButton* mButton;
    QLineEdit* mField;
};

// Date and time picker; the value is whole seconds of the local wall clock.
class DateTimeField : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DateTimeField(QWidget* parent);
    int32_t value() const;
    void setValue(int32_t seconds);
signals:
    void changed();
};

}  // namespace vantor
