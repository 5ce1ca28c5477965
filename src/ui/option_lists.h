#pragma once
// The list patterns of the watermark page that offer a growing set of
// entries, and the image field with its chooser. What a user adds through
// "..." goes into the offered-entries setting at once, so it stays offered
// even when the dialog is then cancelled. Main (GUI) thread only.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "ui/option_controls.h"

class QLineEdit;
class QPushButton;

namespace vantor {

// A 16 x 16 (or any size) picture of one colour, with a thin grey edge.
QPixmap ColorSwatch(uint32_t color, QSize size);

// A list with a "..." button beside it. The button is the list's sibling, so
// the row's label names the list itself; it follows the list's
// visibility and enabled state.
class ListWithChooser : public OptionList {
    Q_OBJECT
public:
    explicit ListWithChooser(QWidget* parent);
    QPushButton* moreButton() const { return mMore; }
    // Places the list (214 x 21) at `at` and its button beside it.
    void Place(QPoint at);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    QPushButton* mMore;
};

// Colour list with "...": entries are the pieces of `*offered` (a
// comma-separated list of six-digit colours), each named and with a swatch.
class ColorList : public ListWithChooser {
    Q_OBJECT
public:
    ColorList(QWidget* parent, std::string* offered);
    // Rebuilds the entries from the offered setting.
    void Fill();
    uint32_t value() const;
    // The first entry showing `color`, else the first entry.
    void setValue(uint32_t color);

private:
    void AddEntry(const std::string& piece);
    void Choose();
    std::string* mOffered;
};

// Font list with "...": entries are the names of `*offered`.
class FontList : public ListWithChooser {
    Q_OBJECT
public:
    FontList(QWidget* parent, std::string* offered);
    // Rebuilds the entries; an empty offered list becomes `current` first.
    void Fill(const std::string& current);
    QString value() const;
    // The entry of that name, else the first entry.
    void setValue(const QString& name);
    // The chooser starts at this point size (the page's Font Size field).
    std::function<int()> presetSize;
signals:
    // After a font was chosen: its size and style (0, 256 bold, 512 italic,
    // 768 both), for the page's size field and style list.
    void fontChosen(int pointSize, int style);

private:
    void Choose();
    std::string* mOffered;
};

// Text field with "..." opening the watermark image chooser.
class ImageField : public QWidget {
    Q_OBJECT
public:
    explicit ImageField(QWidget* parent);
    QString value() const;
    void setValue(const QString& path);
    QLineEdit* edit() const { return mEdit; }
    QPushButton* moreButton() const { return mMore; }
signals:
    void changed();

private:
    void Choose();
    QLineEdit* mEdit;
    QPushButton* mMore;
};

// The chooser's filters in QFileDialog's form: all supported pictures, one
// filter per format, then all files.
QString WatermarkImageFilters();

}  // namespace vantor
