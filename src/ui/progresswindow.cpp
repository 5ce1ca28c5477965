#include "ui/progresswindow.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "core/state.h"
#include "engine/conversion_run.h"
#include "ui/mainwindow.h"
#include "ui/messages.h"
#include "ui/qtext.h"

namespace vantor {
namespace {

// The design's places, which hold while the font fits them.
constexpr int kWidth = 300;
constexpr int kHeight = 110;
constexpr QRect kLabelPlace{10, 13, 280, 20};
constexpr QRect kBarPlace{10, 40, 280, 20};
constexpr QRect kOkPlace{110, 75, 80, 25};
constexpr int kMargin = 10;
constexpr int kPollMs = 15;
// The bar counts each file in thousandths, so it moves within a file too.
constexpr int kBarStepsPerFile = 1000;
// With something to say at the end the window grows to hold a short list.
constexpr int kDetailsWidth = 480;
constexpr int kDetailsLines = 6;
constexpr int kMaxNoteLines = 100;

ProgressWindow* gOpen = nullptr;

QString ProgressText(int index, int count) {
    return ToQ(
        FormatText(LookupText("Msg", "Progress"), std::to_string(index), std::to_string(count)));
}

// Where the controls go in a window `width` wide: the design's places, moved
// down as far as a taller font needs.
struct Places {
    QRect label;
    QRect bar;
    QRect detailsLabel;
    QRect details;
    QRect button;
    QSize window;
};
Places PlacesFor(const QFontMetrics& metrics, int buttonHeight, int width, bool details) {
    Places p;
    const int inner = width - 2 * kMargin;
    const int labelHeight = std::max(kLabelPlace.height(), metrics.height());
    p.label = QRect(kLabelPlace.x(), kLabelPlace.y(), inner, labelHeight);
    const int grow = labelHeight - kLabelPlace.height();
    p.bar = QRect(kBarPlace.x(), kBarPlace.y() + grow, inner, kBarPlace.height());
    int below = kOkPlace.y() + grow;
    if (details) {
        p.detailsLabel = QRect(kMargin, p.bar.bottom() + 1 + kMargin, inner, labelHeight);
        const int boxHeight = kDetailsLines * metrics.lineSpacing() + 2 * kMargin;
        p.details = QRect(kMargin, p.detailsLabel.bottom() + 1, inner, boxHeight);
        below = p.details.bottom() + 1 + kMargin;
    }
    const int buttonH = std::max(kOkPlace.height(), buttonHeight);
    p.button = QRect((width - kOkPlace.width()) / 2, below, kOkPlace.width(), buttonH);
    p.window = QSize(width, std::max(kHeight + grow, p.button.bottom() + 1 + kMargin));
    return p;
}

}  // namespace

ProgressWindow* OpenProgressWindow() {
    return gOpen;
}

QStringList NoteLines(int limit) {
    ProgressValues& progress = Progress();
    std::lock_guard<std::mutex> lock(progress.ProgressLock);
    QStringList lines;
    const int total = static_cast<int>(progress.FileNotes.size());
    for (int i = 0; i < total && i < limit; ++i) {
        const FileNote& note = progress.FileNotes[static_cast<size_t>(i)];
        lines << ToQ(note.input + ": " + note.text);  // the words of its stderr line
    }
    if (total > limit)
        lines << ToQ(FormatText(LookupText("Msg", "More notes"), std::to_string(total - limit)));
    return lines;
}

ProgressWindow::ProgressWindow(MainWindow* owner, int count)
    : QDialog(owner), mOwner(owner), mCount(count) {
    setWindowTitle(Text("Dialog", "Convert Progress"));
    setModal(true);
    mFileLabel = new QLabel(this);
    mFileLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mBar = new QProgressBar(this);
    mBar->setRange(0, std::max(1, count) * kBarStepsPerFile);
    mBar->setValue(0);
    mBar->setTextVisible(false);
    mBar->setAccessibleName(Text("Dialog", "Convert Progress"));
    mStop = new QPushButton(Text("Dialog", "Stop"), this);
    connect(mStop, &QPushButton::clicked, this, [this] {
        if (!mFinished) AskToStop();
    });
    mOk = new QPushButton(Text("Dialog", "OK"), this);
    mOk->setEnabled(false);
    mOk->hide();
    connect(mOk, &QPushButton::clicked, this, [this] {
        if (mFinished) accept();
    });
    mDetailsLabel = new QLabel(Text("Msg", "File notes"), this);
    mDetails = new QPlainTextEdit(this);
    mDetails->setReadOnly(true);  // selectable, so a reason can be copied
    mDetails->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mDetails->setAccessibleName(Text("Msg", "File notes"));
    mDetailsLabel->setBuddy(mDetails);
    mDetailsLabel->hide();
    mDetails->hide();

    const Places places = PlacesFor(fontMetrics(), mOk->sizeHint().height(), kWidth, false);
    setFixedSize(places.window);
    mFileLabel->setGeometry(places.label);
    mBar->setGeometry(places.bar);
    mStop->setGeometry(places.button);
    mOk->setGeometry(places.button);
    if (owner) move(owner->geometry().center() - rect().center());

    // How many characters fit the label: the average width of a sample.
    const int sample = QFontMetrics(font()).horizontalAdvance(QStringLiteral("abc123:\\-"));
    mAverageWidth = sample / 9 > 0 ? sample / 9 : 7;
    mMaxChars = places.label.width() / mAverageWidth;

    mPoll = new QTimer(this);
    mPoll->setInterval(kPollMs);
    connect(mPoll, &QTimer::timeout, this, &ProgressWindow::Poll);
}

void ProgressWindow::Start() {
    (void)StartConversion();  // a run that could not start counts as finished, nothing converted
    mPoll->start();
    mStop->setFocus();
}

void ProgressWindow::Poll() {
    if (mFinished) return;
    // Finished is read first: the index read after it is then the final one,
    // so even a run shorter than one poll shows its last file's number.
    const bool finished = ConversionFinished();
    int index = 0;
    int permille = 0;
    std::string file;
    {
        ProgressValues& progress = Progress();
        std::lock_guard<std::mutex> lock(progress.ProgressLock);
        index = progress.ProgressIndex;
        permille = progress.FilePermille;
        file = progress.ProgressFile;
    }
    if (index > mShownIndex) {
        mShownIndex = index;
        setWindowTitle(Text("Dialog", "Convert Progress") + QLatin1Char(' ') +
                       ProgressText(index, mCount));
        QString path = ToQ(file);
        if (path.size() * mAverageWidth > mFileLabel->width())
            path = ShortenMiddle(path, mMaxChars);
        mFileLabel->setText(path);
        mFileLabel->setToolTip(ToQ(file));
    }
    // The files before this one, and how far this one has come.
    if (index > 0)
        mBar->setValue(std::min(mBar->maximum(), (index - 1) * kBarStepsPerFile + permille));
    if (finished) Finish();
}

void ProgressWindow::Finish() {
    mFinished = true;
    mPoll->stop();
    const int converted = JoinConversion();
    int failed = 0;
    {
        ProgressValues& progress = Progress();
        std::lock_guard<std::mutex> lock(progress.ProgressLock);
        failed = progress.FailedCount;
    }
    QStringList details;
    QString outcome;
    if (mStopped) {
        outcome = Text("Msg", "Conversion is not complete");
        details << ToQ(FormatText(LookupText("Msg", "Stopped after file"),
                                  std::to_string(mShownIndex), std::to_string(mCount)));
        mBar->setValue(std::min(mBar->maximum(), mShownIndex * kBarStepsPerFile));
    } else {
        // Every file of a whole run that did not convert failed, noted or not
        // (a run whose thread could not start has no notes).
        failed = std::max(failed, mCount - converted);
        if (failed == 0)
            outcome = Text("Msg", "Conversion complete");
        else if (failed == 1)
            outcome = Text("Msg", "Conversion complete failed one");
        else
            outcome = ToQ(FormatText(LookupText("Msg", "Conversion complete failed"),
                                     std::to_string(failed)));
        mBar->setValue(mBar->maximum());
    }
    details << NoteLines(kMaxNoteLines);
    if (mOwner) mOwner->SetStatusText(outcome);
    setWindowTitle(outcome + QLatin1Char(' ') + ProgressText(mShownIndex, mCount));
    mFileLabel->setText(ToQ(FormatText(LookupText("Msg", "Files converted"),
                                       std::to_string(converted), std::to_string(mCount))));
    mFileLabel->setToolTip(QString());
    if (!details.isEmpty()) ShowDetails(details);
    mStop->hide();
    mOk->show();
    mOk->setEnabled(true);
    mOk->setDefault(true);
    mOk->setFocus();
}

void ProgressWindow::ShowDetails(const QStringList& lines) {
    const QPoint centre = geometry().center();
    const Places places = PlacesFor(fontMetrics(), mOk->sizeHint().height(), kDetailsWidth, true);
    setFixedSize(places.window);
    mFileLabel->setGeometry(places.label);
    mBar->setGeometry(places.bar);
    mDetailsLabel->setGeometry(places.detailsLabel);
    mDetails->setGeometry(places.details);
    mOk->setGeometry(places.button);
    mStop->setGeometry(places.button);
    mDetails->setPlainText(lines.join(QLatin1Char('\n')));
    mDetailsLabel->show();
    mDetails->show();
    move(centre - rect().center());
}

void ProgressWindow::AskToStop() {
    mPoll->stop();
    PauseConversion();
    const bool yes = AskBreakConversion(this);
    // A run that ended while the question was open has nothing left to stop.
    if (yes && !ConversionFinished()) {
        StopConversion();
        mStopped = true;
        mStop->setEnabled(false);  // asked and answered: the file in hand finishes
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
    if (!mStopped) AskToStop();
}

void ProgressWindow::reject() {  // Escape and the close box
    if (mFinished) {
        QDialog::reject();
        return;
    }
    if (!mStopped) AskToStop();
}

void RunProgressWindow(MainWindow* owner) {
    const int count = static_cast<int>(InputList().size());
    ProgressWindow window(owner, count);
    gOpen = &window;
    window.Start();
    window.exec();
    gOpen = nullptr;
}

}  // namespace vantor
