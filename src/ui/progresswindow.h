#pragma once
// The conversion progress window (window 3): starts the worker, polls it
// every 15 ms, asks before stopping it, reports the result. Main thread only.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace vantor {

class MainWindow;

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    // `count` is the number of input files of the run.
    ProgressWindow(MainWindow* owner, int count);

    // For tests and the screenshot of a running conversion.
    QLabel* FileLabel() const { return mFileLabel; }
    QProgressBar* Bar() const { return mBar; }
    QPushButton* OkButton() const { return mOk; }

    // Starts the worker and the poll; exec() then runs until OK or close.
    void Start();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Poll();
    void Finish();
    // The close box while the worker runs: hold it, ask, let it go on.
    void AskToStop();

    MainWindow* mOwner;
    int mCount;
    int mAverageWidth = 7;  // pixels per character of the dialog's font
    int mMaxChars = 40;
    int mShownIndex = 0;
    bool mFinished = false;
    bool mStopped = false;
    QLabel* mFileLabel = nullptr;
    QProgressBar* mBar = nullptr;
    QPushButton* mOk = nullptr;
    QTimer* mPoll = nullptr;
};

// Opens the progress window over `owner`, runs the worker on the current
// input list and returns once the user has closed the window.
void RunProgressWindow(MainWindow* owner);

// The open progress window, or nullptr (tests, screenshots).
ProgressWindow* OpenProgressWindow();

}  // namespace vantor
