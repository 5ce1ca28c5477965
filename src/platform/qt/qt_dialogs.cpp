/*
 * Implements Dialogs with Qt's static chooser and message-box functions. CurrentDialogs returns
 * the instance given to SetDialogs when there is one, and otherwise a single QtDialogs made on
 * first use; the installed pointer is not owned.
 */
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>

#include "platform/qt/dialogs.h"

namespace vantor {
namespace {

class QtDialogs final : public Dialogs {
public:
    QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& folder,
                           const QString& filters) override {
        return QFileDialog::getOpenFileName(parent, title, folder, filters);
    }
    QString ChooseFolder(QWidget* parent, const QString& title, const QString& folder) override {
        return QFileDialog::getExistingDirectory(parent, title, folder);
    }
    bool ChooseColor(QWidget* parent, const QString& title, QColor& color) override {
        const QColor chosen = QColorDialog::getColor(color, parent, title);
        // QColorDialog returns an invalid colour on cancel, so in that case the caller's colour is
        // left unchanged.
        if (!chosen.isValid()) return false;
        color = chosen;
        return true;
    }
    bool ChooseFont(QWidget* parent, QFont& font) override {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, parent);
        // The ok flag, not the returned font, tells a choice apart from a cancel.
        if (ok) font = chosen;
        return ok;
    }
    MessageAnswer Message(QWidget* parent, MessageKind kind, const QString& title,
                          const QString& text) override {
        switch (kind) {
            case MessageKind::Error:
                QMessageBox::critical(parent, title, text);
                return MessageAnswer::Ok;
            case MessageKind::Warning:
                QMessageBox::warning(parent, title, text);
                return MessageAnswer::Ok;
            case MessageKind::Information:
                QMessageBox::information(parent, title, text);
                return MessageAnswer::Ok;
            // Falls out of the switch to the Yes/No box below.
            case MessageKind::Question:
                break;
        }
        const auto pressed = QMessageBox::question(
            parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        return pressed == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
};

Dialogs* gInstalled = nullptr;

}  // namespace

Dialogs& CurrentDialogs() {
    static QtDialogs qtDialogs;
    // The pointer is checked on each call, so SetDialogs takes effect for the next dialog shown.
    return gInstalled ? *gInstalled : qtDialogs;
}

void SetDialogs(Dialogs* dialogs) {
    gInstalled = dialogs;
}

}  // namespace vantor
