// The main window's input file and output folder selection.
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QIcon>
#include <QLineEdit>

#include "core/settings.h"
#include "core/state.h"
#include "engine/input_selection.h"
#include "formats/catalogue.h"
#include "platform/files.h"
#include "platform/qt/dialogs.h"
#include "platform/text.h"
#include "ui/builtin_pictures.h"
#include "ui/icons.h"
#include "ui/mainwindow.h"
#include "ui/progresswindow.h"
#include "ui/qtext.h"

namespace vantor {
namespace {

// Lets the window catch up after a chooser or a drop (at most 2 ms).
void ProcessPendingEvents() {
    // The 2 ms cap bounds the stall; events still pending afterwards stay queued for the normal
    // loop.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

// "desc|patterns|desc|patterns|" into QFileDialog's "desc (patterns);;...".
QString DialogFilters(const std::string& filter) {
    // Pieces are taken in pairs, and one left without a partner is skipped by the i + 1 bound. For
    // example, "Images|*.png;*.jpg|" gives "Images (*.png *.jpg)".
    const std::vector<std::string> parts = Split(filter, '|');
    QStringList filters;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty()) continue;
        QString patterns = ToQ(parts[i + 1]);
        // The stored list separates patterns with semicolons, while the dialog filter wants
        // spaces.
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString description = ToQ(parts[i]);
        // "All Files (*.*)" already names its pattern.
        if (!description.contains(QLatin1Char('(')))
            description += QStringLiteral(" (") + patterns + QStringLiteral(")");
        filters << description;
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace

bool MainWindow::AddInputFile(const std::string& path) {
    // The program-wide step decides; on refusal nothing in the window changes. With command-line
    // input the field and folder list are left alone.
    if (!vantor::AddInputFile(path)) return false;
    if (State().CommandLineInput) return true;
    mInputField->setText(ToQ(path));
    // Only an empty folder list gets a default: the state's input folder, or else the folder of
    // the file itself, remembered among the recent folders and selected.
    if (mOutputFolders->currentText().isEmpty()) {
        std::string folder = State().InputFolder;
        if (folder.empty()) folder = FolderPart(path);
        (void)RememberOutputFolder(folder);
        State().OutputFolder = folder;
        FillOutputFolderChoice();
    }
    ClearStaleStatus();
    return true;
}

void MainWindow::TakeTypedInput() {
    const std::string typed = Trim(FromQ(mInputField->text()), " ");
    // Only a path that names an input the program takes, and only once.
    if (typed.empty() || !FileExists(typed) || !InputRefusal(typed).empty()) return;
    // When the typed path is already the one listed input and a folder is shown, nothing is redone
    // and the status stays as it is.
    if (InputList().size() == 1 && InputList().begin()->first == typed &&
        !mOutputFolders->currentText().isEmpty())
        return;
    (void)AddInputFile(typed);
}

void MainWindow::ClearStaleStatus() {
    const QString ready = Text("General", "Ready");
    if (StatusText() != ready) SetStatusText(ready);
}

bool MainWindow::ChooseInputFile() {
    const QString filters = DialogFilters(InputFileFilter(
        LookupText("Dialog", "All Supported Files"), LookupText("Dialog", "All Files")));
    const QString chosen = CurrentDialogs().ChooseOpenFile(
        this, Text("Dialog", "Select Input Files"), ToQ(State().CurrentInput), filters);
    bool taken = false;
    if (!chosen.isEmpty()) {
        taken = AddInputFile(FromQ(chosen));
        ProcessPendingEvents();
    }
    // `CurrentInput` only seeds the chooser's starting place and is cleared whether or not a file
    // was chosen.
    State().CurrentInput.clear();
    PostLayout();
    return taken;
}

void MainWindow::DroppedFiles(const QString& text) {
    QStringList paths = text.split(QLatin1Char('\n'));
    for (QString& path : paths) path = path.trimmed();
    // Blank lines are dropped before counting, so "a.png\n\nb.png\n" counts as two files.
    paths.removeAll(QString());
    if (paths.isEmpty()) return;
    const std::string first = FromQ(paths.first());
    // A path with no file-name part is shown whole.
    const std::string name = FileNamePart(first).empty() ? first : FileNamePart(first);
    if (AddInputFile(first)) {
        if (paths.size() > 1)
            SetStatusText(ToQ(FormatText(LookupText("Msg", "First file taken"),
                                         std::to_string(paths.size()), name)));
    } else {
        // The user reads why nothing changed.
        SetStatusText(ToQ(FormatText(LookupText("Msg", "Not taken"), name, InputRefusal(first))));
    }
    ProcessPendingEvents();
}

void MainWindow::TakeHandedFiles(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    // The run in progress reads the input list: the files wait for its end.
    if (OpenProgressWindow()) {
        // A later hand-over replaces the waiting list; it is not appended.
        mHandedDuringRun = paths;
        return;
    }
    QStringList lines;
    for (const std::string& path : paths) lines << ToQ(path);
    // The paths are joined with newlines so they take the drop path, where only the first counts.
    DroppedFiles(lines.join(QLatin1Char('\n')));
    BringToFront();
}

void MainWindow::BringToFront() {
    // A minimized window is restored first, since raising alone would not show it.
    if (isMinimized()) showNormal();
    // An open modal window (Preferences, a question) stays on top of us.
    QWidget* front = QApplication::activeModalWidget();
    if (!front) front = this;
    front->raise();
    front->activateWindow();
}

void MainWindow::ChooseOutputFolder() {
    QString start = ToQ(State().OutputFolder);
    // The shown folder, when there is one, wins over the state's folder as the starting place.
    if (!mOutputFolders->currentText().isEmpty())
        start = ToQ(FolderPart(WithTrailingSlash(FromQ(mOutputFolders->currentText()))));
    const QString chosen =
        CurrentDialogs().ChooseFolder(this, Text("Dialog", "Select Output Folder"), start);
    // A choice that is not an existing folder is ignored, but the layout is still refreshed.
    if (!chosen.isEmpty() && FolderExists(FromQ(chosen))) {
        // With its "/", as the launch stores it, so the list holds it once.
        const std::string folder = WithTrailingSlash(FromQ(chosen));
        (void)RememberOutputFolder(folder);
        State().OutputFolder = folder;
        FillOutputFolderChoice();
        ClearStaleStatus();
    }
    PostLayout();
}

void MainWindow::FillOutputFolderChoice() {
    // With no recent folders the list is left as it is, not cleared.
    if (Settings().RecentOutFolders.empty()) return;
    const std::string wanted = State().OutputFolder;
    const QSignalBlocker quiet(mOutputFolders);
    mOutputFolders->clear();
    const QIcon icon = SlotIcon(MenuSlot("FavFolder"));
    int selected = 0;
    // Empty slots are skipped, so the selected row is counted from the list (count() - 1), not
    // from the slot index; when the wanted folder is absent, row 0 is selected.
    for (int i = 0; i < Settings().OutFoldersNumber; ++i) {
        const std::string folder = RecentOutputFolder(i);
        if (folder.empty()) continue;
        mOutputFolders->addItem(icon, ToQ(folder));
        if (folder == wanted) selected = mOutputFolders->count() - 1;
    }
    mOutputFolders->setCurrentIndex(selected);  // quietly: only a user's pick sets OutputFolder
}

}  // namespace vantor
