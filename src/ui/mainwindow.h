#pragma once
// The main window (window 0): input field, output folder and format lists,
// the Convert button, menus, toolbar, side buttons, status bar and notice.
// Main thread only. Its commands are one table of rows; menus, toolbar,
// side buttons and shortcuts all raise the same numbers.
#include <QList>
#include <QMainWindow>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;
class QWidget;

namespace vantor {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Creates the window hidden, placed and sized from the settings.
    MainWindow();
    ~MainWindow() override;

    // The steps after creation up to showing the window; the automatic
    // update check only when asked (never in screenshot mode or tests).
    void SetUp(bool startUpdateCheck);
    // Acts as the command table says; numbers not in it do nothing.
    void RunCommand(int command);

    // New (command 0).
    void New();
    // The window half of adding an input file; true when it was taken.
    bool AddInputFile(const std::string& path);
    bool ChooseInputFile();
    void ChooseOutputFolder();
    // The text of a drop, newline-separated paths: only the first counts.
    // The status bar says why a file was not taken, or that only the first
    // of several was.
    void DroppedFiles(const QString& text);
    // Files another start handed over ("Open with" while the window is
    // open): taken as a drop, and the window comes to the front. While a
    // conversion runs they wait for its end.
    void TakeHandedFiles(const std::vector<std::string>& paths);
    void FillOutputFolderChoice();
    // Reads the window, runs the launch checks, then the progress window.
    void LaunchConversion();
    // Puts the current pictures back on the Convert button and both lists.
    void RefreshControlImages();
    // The rebuilders: each frees its old counterpart first.
    void BuildMenuBar();
    void BuildToolbar();
    void BuildSideButtons();
    // Asks for a fresh layout (a posted size event).
    void PostLayout();
    // The window shutdown's first step: the place into the settings.
    void RecordWindowPlace() const;

    // For the interface-change routine, tests and the screenshot mode.
    QLineEdit* InputField() const { return mInputField; }
    QComboBox* OutputFolderList() const { return mOutputFolders; }
    QComboBox* OutputFormatList() const { return mOutputFormats; }
    QPushButton* ConvertButton() const { return mConvertButton; }
    QToolBar* Toolbar() const { return mToolbar; }
    QWidget* Panel() const { return mPanel; }
    QLabel* NoticeLabel() const { return mNotice; }
    // The three field labels, top to bottom.
    QList<QLabel*> FieldLabels() const { return {mInputLabel, mFolderLabel, mFormatLabel}; }
    // Side buttons A, B and C (0 to 2).
    QToolButton* SideButton(int index) const;
    QString StatusText() const;
    void SetStatusText(const QString& text);

    // The open main window, or nullptr.
    static MainWindow* Instance();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void LayOut();
    void CreateControls();
    void RegisterShortcuts();
    void OpenManual();
    // A typed path that names an existing input is taken as a chosen one.
    void TakeTypedInput();
    // A status left from an earlier run or problem gives way to "Ready"
    // once the user changes what to convert.
    void ClearStaleStatus();
    void BringToFront();
    // After a modal window: the window active again, the focus where it was.
    void RestoreFocus(QWidget* previous);
    void RunCommandNow(int command);
    // The window's fixed height: the design's, or more when the toolbar's
    // icons or the font's rows need it.
    int FixedHeight() const;

    QWidget* mClient = nullptr;  // the client area below the menu bar
    QWidget* mPanel = nullptr;
    QToolBar* mToolbar = nullptr;
    QToolBar* mSideButtons[3] = {nullptr, nullptr, nullptr};
    QLabel* mInputLabel = nullptr;
    QLineEdit* mInputField = nullptr;
    QLabel* mFolderLabel = nullptr;
    QComboBox* mOutputFolders = nullptr;
    QLabel* mFormatLabel = nullptr;
    QComboBox* mOutputFormats = nullptr;
    QPushButton* mConvertButton = nullptr;
    QLabel* mNotice = nullptr;
    QLabel* mStatusText = nullptr;
    int mMenuBarHeight = 0;
    int mToolbarHeight = 0;
    int mStatusBarHeight = 0;
    std::vector<std::string> mHandedDuringRun;
    QObject* mEnterClicks = nullptr;  // Enter presses the focused button
};

}  // namespace vantor
