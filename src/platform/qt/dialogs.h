#pragma once
// Every chooser and message box of the window face goes through this one
// interface, so tests can answer as a user would and read what was shown.
// Main (GUI) thread only.
#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace vantor {

enum class MessageKind { Error, Warning, Information, Question };
enum class MessageAnswer { Ok, Yes, No };

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // An existing file, or an empty text when the user cancels. `filters` is
    // in QFileDialog's form ("Photoshop (*.psd);;All files (*)").
    virtual QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& folder,
                                   const QString& filters) = 0;
    // A folder, or an empty text when the user cancels.
    virtual QString ChooseFolder(QWidget* parent, const QString& title, const QString& folder) = 0;
    // False when the user cancels; `color` holds the choice otherwise.
    // `title` says which colour is being chosen ("Font Color").
    virtual bool ChooseColor(QWidget* parent, const QString& title, QColor& color) = 0;
    // False when the user cancels; `font` holds the choice otherwise.
    virtual bool ChooseFont(QWidget* parent, QFont& font) = 0;
    // Error, Warning and Information boxes have one OK button and answer Ok;
    // a Question has Yes and No, the question icon, and answers which was
    // pressed (the close box is No).
    virtual MessageAnswer Message(QWidget* parent, MessageKind kind, const QString& title,
                                  const QString& text) = 0;
};

// The process-wide instance: the Qt one unless a test installed its own.
Dialogs& CurrentDialogs();
// Installs `dialogs` (not owned; nullptr restores the Qt one).
void SetDialogs(Dialogs* dialogs);

}  // namespace vantor
