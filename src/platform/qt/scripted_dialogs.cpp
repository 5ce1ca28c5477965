/*
 * Test double for Dialogs that takes answers from its queues in order and counts or records what
 * each call was given. Construction installs it through SetDialogs, and destruction installs
 * nullptr, which brings back the Qt dialogs rather than any instance installed before.
 */
#include "platform/qt/scripted_dialogs.h"

namespace vantor {
namespace {

// Matches only the optional queues; an empty queue answers nullopt, which the choosers treat as a
// cancel.
template <typename T>
std::optional<T> Next(std::deque<std::optional<T>>& queue) {
    if (queue.empty()) return std::nullopt;
    std::optional<T> value = queue.front();
    queue.pop_front();
    return value;
}

// An empty queue answers an empty text, which is the chooser's cancel.
QString Next(std::deque<QString>& queue) {
    if (queue.empty()) return {};
    QString value = queue.front();
    queue.pop_front();
    return value;
}

}  // namespace

ScriptedDialogs::ScriptedDialogs() {
    SetDialogs(this);
}
ScriptedDialogs::~ScriptedDialogs() {
    SetDialogs(nullptr);
}

QString ScriptedDialogs::ChooseOpenFile(QWidget*, const QString&, const QString&,
                                        const QString& filters) {
    ++fileChoosersOpened;
    lastFilters = filters;
    return Next(files);
}

QString ScriptedDialogs::ChooseFolder(QWidget*, const QString&, const QString&) {
    ++folderChoosersOpened;
    return Next(folders);
}

bool ScriptedDialogs::ChooseColor(QWidget*, const QString& title, QColor& color) {
    lastColorTitle = title;
    const std::optional<QColor> chosen = Next(colors);
    if (!chosen) return false;
    color = *chosen;
    return true;
}

bool ScriptedDialogs::ChooseFont(QWidget*, QFont& font) {
    const std::optional<QFont> chosen = Next(fonts);
    if (!chosen) return false;
    font = *chosen;
    return true;
}

MessageAnswer ScriptedDialogs::Message(QWidget*, MessageKind kind, const QString& title,
                                       const QString& text) {
    // The message is recorded before the hook runs, so whileShown sees it as shown.back().
    shown.push_back({kind, title, text});
    if (whileShown) whileShown(shown.back());
    // Boxes that are not questions leave the answers queue untouched.
    if (kind != MessageKind::Question) return MessageAnswer::Ok;
    if (answers.empty()) return MessageAnswer::No;
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

}  // namespace vantor
