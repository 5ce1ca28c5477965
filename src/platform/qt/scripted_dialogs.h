#pragma once
// Dialogs for tests: each chooser and message box takes the next scripted
// answer of its kind (cancel when none is left) and records what was shown.
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/qt/dialogs.h"

namespace vantor {

struct ShownMessage {
    MessageKind kind;
    QString title;
    QString text;
};

class ScriptedDialogs final : public Dialogs {
public:
    // Installs itself for its lifetime.
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    std::deque<QString> files;                 // ChooseOpenFile answers; "" = cancel
    std::deque<QString> folders;               // ChooseFolder answers; "" = cancel
    std::deque<std::optional<QColor>> colors;  // nullopt = cancel
    std::deque<std::optional<QFont>> fonts;    // nullopt = cancel
    std::deque<MessageAnswer> answers;         // Question answers; No when empty
    // Called while a message box is "open", before it answers: lets a test
    // look at the program's state at that moment.
    std::function<void(const ShownMessage&)> whileShown;

    std::vector<ShownMessage> shown;  // every message box, in order
    int fileChoosersOpened = 0;
    int folderChoosersOpened = 0;
    QString lastColorTitle;
    QString lastFilters;

    QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& folder,
                           const QString& filters) override;
    QString ChooseFolder(QWidget* parent, const QString& title, const QString& folder) override;
    bool ChooseColor(QWidget* parent, const QString& title, QColor& color) override;
    bool ChooseFont(QWidget* parent, QFont& font) override;
    MessageAnswer Message(QWidget* parent, MessageKind kind, const QString& title,
                          const QString& text) override;
};

}  // namespace vantor
