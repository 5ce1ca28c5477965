#pragma once
// The main window (window 0): input field, output folder and format lists,
// the Convert button, menus, toolbar, side buttons, status bar and notice.
// Main thread only. Its commands are one table of rows; menus, toolbar,
// side buttons and shortcuts all raise the same numbers.
#include <QMainWindow>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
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
    void DroppedFiles(const QString& text);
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
};

}  // namespace vantor
