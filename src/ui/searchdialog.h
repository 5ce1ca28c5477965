#pragma once
// Window 6: "Find a File Converter", modal over the main window. Turns two
// extensions into the search page of the maker's site. Main thread only.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vantor {

class ConverterSearchDialog final : public QDialog {
    Q_OBJECT
public:
    explicit ConverterSearchDialog(QWidget* parent = nullptr);

    QLineEdit* fromField() const { return mFrom; }
    QLineEdit* toField() const { return mTo; }
    QPushButton* searchButton() const { return mSearch; }

private:
    // Both fields cleaned to letters and digits: the page opens and the
    // dialog closes; otherwise a warning and the dialog stays.
    void search();

    QLineEdit* mFrom = nullptr;
    QLineEdit* mTo = nullptr;
    QPushButton* mSearch = nullptr;
};

}  // namespace vantor
