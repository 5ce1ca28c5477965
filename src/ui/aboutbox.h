#pragma once
// Window 8: the about box, modal over the main window. Main thread only.
#include <QDialog>

class QLabel;
class QPushButton;

namespace vantor {

class AboutBox final : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    QLabel* webLink() const { return mWebLink; }
    QLabel* mailLink() const { return mMailLink; }
    QPushButton* okButton() const { return mOk; }

private:
    QLabel* mWebLink = nullptr;
    QLabel* mMailLink = nullptr;
    QPushButton* mOk = nullptr;
};

}  // namespace vantor
