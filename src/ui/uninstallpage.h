#pragma once
// The page "-U" shows for the uninstaller: one check box and Next. Next
// opens the uninstall page of the maker's site when the box is ticked; the
// close box opens nothing. Main thread only.
#include <QDialog>

class QCheckBox;
class QPushButton;

namespace vantor {

class UninstallPage final : public QDialog {
    Q_OBJECT
public:
    explicit UninstallPage(QWidget* parent = nullptr);

    QCheckBox* visitBox() const { return mVisit; }
    QPushButton* nextButton() const { return mNext; }

private:
    void next();

    QCheckBox* mVisit = nullptr;
    QPushButton* mNext = nullptr;
};

}  // namespace vantor
