#include "ui/progresswindow.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "core/state.h"
#include "engine/conversion_run.h"
#include "ui/mainwindow.h"
#include "ui/messages.h"
#include "ui/qtext.h"

namespace vantor {
namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 110;
constexpr QRect kLabelPlace{10, 13, 280, 20};
constexpr QRect kBarPlace{10, 40, 280, 20};
constexpr QRect kOkPlace{110, 75, 80, 25};
constexpr int kPollMs = 15;

ProgressWindow* gOpen = nullptr;

QString ProgressText(int index, int count) {
    return ToQ(
        FormatText(LookupText("Msg", "Progress"), std::to_string(index), std::to_string(count)));
}

}  // namespace

ProgressWindow* OpenProgressWindow() {
    return gOpen;
}

ProgressWindow::ProgressWindow(MainWindow* owner, int count)
    : QDialog(owner), mOwner(owner), mCount(count) {
    setWindowTitle(Text("Dialog", "Convert Progress"));
    setFixedSize(kWidth, kHeight);
    setModal(true);
    mFileLabel = new QLabel(this);
    mFileLabel->setGeometry(kLabelPlace);
    mBar = new QProgressBar(this);
    mBar->setGeometry(kBarPlace);
    mBar->setRange(0, count + 1);
    mBar->setValue(0);
    mBar->setTextVisible(false);
    mBar->setAccessibleName(Text("Dialog", "Convert Progress"));
    mOk = new QPushButton(Text("Dialog", "OK"), this);
    mOk->setGeometry(kOkPlace);
    mOk->setEnabled(false);
    connect(mOk, &QPushButton::clicked, this, [this] {
        if (mFinished) accept();
    });
    if (owner) move(owner->geometry().center() - rect().center());

    // How many characters fit the label: the average width of a sample.
    const int sample = QFontMetrics(font()).horizontalAdvance(QStringLiteral("abc123:\\-"));
    mAverageWidth = sample / 9 > 0 ? sample / 9 : 7;
    mMaxChars = kLabelPlace.width() / mAverageWidth;

    mPoll = new QTimer(this);
    mPoll->setInterval(kPollMs);
    connect(mPoll, &QTimer::timeout, this, &ProgressWindow::Poll);
}

void ProgressWindow::Start() {
    (void)StartConversion();  // a run that could not start counts as finished, nothing converted
    mPoll->start();
}

void ProgressWindow::Poll() {
    if (mFinished) return;
    // Finished is read first: the index read after it is then the final one,
    // so even a run shorter than one poll shows its last file's number.
    const bool finished = ConversionFinished();
    int index = 0;
    std::string file;
    {
        ProgressValues& progress = Progress();
        std::lock_guard<std::mutex> lock(progress.ProgressLock);
        index = progress.ProgressIndex;
        file = progress.ProgressFile;
    }
    if (index > mShownIndex) {
        mShownIndex = index;
        setWindowTitle(Text("Dialog", "Convert Progress") + QLatin1Char(' ') +
                       ProgressText(index, mCount));
        QString path = ToQ(file);
        if (path.size() * mAverageWidth > kLabelPlace.width())
            path = ShortenMiddle(path, mMaxChars);
        mFileLabel->setText(path);
        mBar->setValue(index);
    }
    if (finished) Finish();
}

void ProgressWindow::Finish() {
    mFinished = true;
    mPoll->stop();
    const int converted = JoinConversion();
    const QString numbers = ProgressText(mShownIndex, mCount);
    if (mStopped) {
        const QString stopped = Text("Msg", "Conversion is not complete");
        if (mOwner) mOwner->SetStatusText(stopped);
        mFileLabel->setText(stopped);
        setWindowTitle(stopped + QLatin1Char(' ') + numbers);
    } else {
        const QString complete = Text("Msg", "Conversion complete");
        if (mOwner) mOwner->SetStatusText(complete);
        setWindowTitle(complete + QLatin1Char(' ') + numbers);
        mFileLabel->setText(ToQ(FormatText(LookupText("Msg", "Files converted"),
                                           std::to_string(converted), std::to_string(mCount))));
        mBar->setValue(mCount + 1);
    }
    mOk->setEnabled(true);
    mOk->setDefault(true);
    mOk->setFocus();
}

void ProgressWindow::AskToStop() {
    mPoll->stop();
    PauseConversion();
    const bool yes = AskBreakConversion(this);
    // A run that ended while the question was open has nothing left to stop.
    if (yes && !ConversionFinished()) {
        StopConversion();
        mStopped = true;
    }
    ResumeConversion();
    mPoll->start();
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    if (mFinished) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    AskToStop();
}

void ProgressWindow::reject() {  // Escape and the close box
    if (mFinished) {
        QDialog::reject();
        return;
    }
    AskToStop();
}

void RunProgressWindow(MainWindow* owner) {
    const int count = static_cast<int>(InputList().size());
    ProgressWindow window(owner, count);
    gOpen = &window;
    window.Start();
    window.exec();
    gOpen = nullptr;
    if (owner) {
        owner->activateWindow();
        owner->InputField()->setFocus();
    }
}

}  // namespace vantor
