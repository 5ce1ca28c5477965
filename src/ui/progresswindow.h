#pragma once
// The conversion progress window (window 3): starts the worker, polls it
// every 15 ms, asks before stopping it, reports the result: how many files
// converted and, for each file that failed or went without something, the
// same words as its line on standard error. Main thread only.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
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
    // Enabled and shown once the run has ended.
    QPushButton* OkButton() const { return mOk; }
    // Shown while the run goes on, in the OK button's place.
    QPushButton* StopButton() const { return mStop; }
    // Hidden unless the ended run has something to say about its files.
    QPlainTextEdit* Details() const { return mDetails; }

    // Starts the worker and the poll; exec() then runs until OK or close.
    void Start();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Poll();
    void Finish();
    // Stop, Escape or the close box while the worker runs: hold it, ask,
    // let it go on.
    void AskToStop();
    // The end's texts below the bar; the window grows to hold them.
    void ShowDetails(const QStringList& lines);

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
    QPushButton* mStop = nullptr;
    QLabel* mDetailsLabel = nullptr;
    QPlainTextEdit* mDetails = nullptr;
    QTimer* mPoll = nullptr;
};

// Opens the progress window over `owner`, runs the worker on the current
// input list and returns once the user has closed the window.
void RunProgressWindow(MainWindow* owner);

// The open progress window, or nullptr (tests, screenshots).
ProgressWindow* OpenProgressWindow();

// The first `limit` notes of a run as "<input>: <text>" lines, then one line
// saying how many more there were.
QStringList NoteLines(int limit);

}  // namespace vantor
