// The main window driven as a user drives it: typing, choosing, dropping,
// pressing Convert, answering the stop question, closing.
#include "ui/mainwindow.h"

#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <thread>

#include "core/config.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/strings.h"
#include "engine/conversion_run.h"
#include "engine/job.h"
#include "platform/qt/scripted_dialogs.h"
#include "test_support.h"
#include "ui/builtin_pictures.h"
#include "ui/desktop.h"
#include "ui/hooks.h"
#include "ui/progresswindow.h"
#include "ui/qtext.h"

using namespace vantor;
using test::TempDir;

namespace {

// fromStdString reads the bytes as UTF-8.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Calls `step` every 10 ms from inside whatever loop runs (the progress
// window's own), until it returns true. Gives up after two minutes.
class Stepper {
public:
    // Both timers fire from whatever event loop is running. The Stepper must therefore exist
    // before the call that opens the progress window, since that call blocks in the window's loop
    // until it closes. A tick steps only while a progress window is open. The lambdas capture
    // this, and the timers stop when the Stepper is destroyed.
    explicit Stepper(std::function<bool(ProgressWindow*)> step) : mStep(std::move(step)) {
        mTimer.setInterval(10);
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            ProgressWindow* window = OpenProgressWindow();
            if (window && mStep(window)) {
                mTimer.stop();
                done = true;
            }
        });
        mTimer.start();
        mStarted = std::chrono::steady_clock::now();
        mWatchdog.setInterval(1000);
        // After two minutes the watchdog stops stepping, then stops and resumes the run. It waits
        // on this thread until the run finishes, then enables OK and accepts the window. The
        // blocked call then returns, so the test fails on timedOut or done instead of hanging.
        QObject::connect(&mWatchdog, &QTimer::timeout, [this] {
            if (std::chrono::steady_clock::now() - mStarted < std::chrono::minutes(2)) return;
            timedOut = true;
            mTimer.stop();
            StopConversion();
            ResumeConversion();
            if (ProgressWindow* window = OpenProgressWindow()) {
                while (!ConversionFinished())
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                window->OkButton()->setEnabled(true);
                window->accept();
            }
        });
        mWatchdog.start();
    }
    // Set once the step returns true; timedOut is set only when the watchdog gave up.
    bool done = false;
    bool timedOut = false;

private:
    std::function<bool(ProgressWindow*)> mStep;
    QTimer mTimer;
    QTimer mWatchdog;
    std::chrono::steady_clock::time_point mStarted;
};

// Presses OK once the run has ended, after noting what the window said.
struct RunEnd {
    QString title;
    QString label;
    // bar and barMaximum stay -1 when no end was recorded.
    int bar = -1;
    int barMaximum = -1;
};
// The returned step holds end by reference, so end must outlive the Stepper. An enabled OK button
// marks the run's end. Until then the step returns false and is tried again on the next tick.
std::function<bool(ProgressWindow*)> PressOkAtEnd(RunEnd& end) {
    return [&end](ProgressWindow* window) {
        if (!window->OkButton()->isEnabled()) return false;
        end.title = window->windowTitle();
        end.label = window->FileLabel()->text();
        end.bar = window->Bar()->value();
        end.barMaximum = window->Bar()->maximum();
        QTest::mouseClick(window->OkButton(), Qt::LeftButton);
        return true;
    };
}

// Polls on the calling thread without processing events, for places where no event loop may run,
// such as inside a scripted message box. The condition is checked before the deadline, so a
// condition that holds at the last poll still counts.
bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private:
    // A fresh home is made for each test in init; cleanup drops the window before the folder.
    std::unique_ptr<TempDir> mHome;
    std::unique_ptr<MainWindow> mWindow;

    // Copies the fixture's bytes into this test's home under name and returns the full path.
    std::string Copy(const std::string& fixture, const std::string& name) {
        const std::string path = mHome->file(name);
        test::WriteFile(path, test::ReadFile(test::FixturePath(fixture)));
        return path;
    }
    // Replaces any window opened earlier in the same test.
    MainWindow& OpenWindow() {
        mWindow = std::make_unique<MainWindow>();
        mWindow->SetUp(false);
        return *mWindow;
    }
    // The text arrives as key presses, so the field's editing signals fire as they would for a
    // user.
    void TypeInput(const QString& text) {
        mWindow->InputField()->clear();
        QTest::keyClicks(mWindow->InputField(), text);
    }
    void TypeFolder(const QString& text) {
        mWindow->OutputFolderList()->setEditText(QString());
        QTest::keyClicks(mWindow->OutputFolderList(), text);
    }

private slots:
    // Done once for all tests; per-test state is reset in init.
    void initTestCase() {
        LoadStringTable("");
        LoadBuiltinPictures();
    }
    // Each test starts with a new home, default state, settings and job. ConfigPath points inside
    // the home, so settings saved at close land in this test's folder.
    void init() {
        mHome = std::make_unique<TempDir>();
        ResetStateForTests();
        ResetSettings(false);
        Settings().ConfigPath = mHome->file("config/config.ini");
        ResetJob();
    }
    void cleanup() {
        // The window goes first, while its home folder still exists.
        mWindow.reset();
        mHome.reset();
    }

    // 1. A whole conversion through the window, checked by other readers.
    void convertsATypedFileIntoAChosenFolder() {
        // shown records each message box raised; folders holds the answers the folder chooser
        // gives.
        ScriptedDialogs dialogs;
        const std::string input = Copy("rgb8-1layer-101x55.psd", "picture.psd");
        const std::string out = mHome->file("out/");
        // mkdir -p also succeeds when the folder already exists.
        QVERIFY(test::RunShell("mkdir -p '" + out + "'").exitCode == 0);
        MainWindow& window = OpenWindow();

        // The spaces around the path must be trimmed off for the run below to find the file.
        TypeInput(QStringLiteral("  ") + Q(input) + QStringLiteral(" "));  // spaces around
        dialogs.folders = {Q(out)};
        window.RunCommand(7);  // Select Output Folder...
        QCOMPARE(window.OutputFolderList()->currentText(), Q(out));

        RunEnd end;
        // Created before the click, because the click does not return until the progress window
        // closes.
        Stepper stepper(PressOkAtEnd(end));
        QTest::mouseClick(window.ConvertButton(), Qt::LeftButton);
        QVERIFY(stepper.done);
        QCOMPARE(end.label, QStringLiteral("Files converted: 1 of 1"));
        QCOMPARE(end.title, QStringLiteral("Conversion complete (1/1)"));
        // A completed run leaves the bar at its maximum.
        QCOMPARE(end.bar, end.barMaximum);
        QCOMPARE(window.StatusText(), QStringLiteral("Conversion complete"));
        QVERIFY(dialogs.shown.empty());

        const std::string dds = out + "picture.dds";
        // The output is checked by other readers: Pillow for the size and nvddsinfo for the mip
        // count. 101 x 55 gives 7 levels, since 101 halves through 50, 25, 12, 6, 3 and 1.
        const auto probe = test::ProbeDds(dds);
        QCOMPARE(Q(probe.count("width") ? probe.at("width") : std::string()),
                 QStringLiteral("101"));
        QCOMPARE(Q(probe.count("height") ? probe.at("height") : std::string()),
                 QStringLiteral("55"));
        QCOMPARE(Q(test::NvddsinfoField(dds, "Mipmap count")), QStringLiteral("7"));
        // The folder went to the head of the recent list, with its "/".
        QCOMPARE(Q(Settings().RecentOutFolders.substr(0, out.size())), Q(out));
    }

    // 2. Every launch check: its warning, "Conversion stopped", no thread.
    void launchChecksStopBeforeAnyThread_data() {
        // check selects which launch check is made to fail; text is the single warning expected.
        QTest::addColumn<int>("check");
        QTest::addColumn<QString>("text");
        QTest::newRow("1 empty input")
            << 1
            << QStringLiteral("No input file(s) found. Please, add valid file(s) and try again!");
        QTest::newRow("2 empty folder") << 2
                                        << QStringLiteral(
                                               "The output folder's field is empty. Please, select "
                                               "existed output folder and try again!");
        QTest::newRow("3 missing folder")
            << 3
            << QStringLiteral(
                   "The following output folder is invalid or doesn't exist:\r\n%1nowhere/\r\n\r\n"
                   "Please, correct the output path and try again!");
        QTest::newRow("4 width 0") << 4 << QStringLiteral("Invalid resize width value!");
        QTest::newRow("5 height 0") << 5 << QStringLiteral("Invalid resize height value!");
        QTest::newRow("6 font")
            << 6
            << QStringLiteral(
                   "Unable to load selected font for a watermark: No Such Font Family 7");
        QTest::newRow("7 no picture")
            << 7 << QStringLiteral("Selected watermark image is invalid/empty!");
        QTest::newRow("8 empty picture")
            << 8
            << QStringLiteral("Unable to load selected file as a watermark image: %1empty.png");
    }
    void launchChecksStopBeforeAnyThread() {
        QFETCH(int, check);
        QFETCH(QString, text);
        // %1 becomes the home path, which ends in "/". So row 3 expects the typed "nowhere" to be
        // reported as "<home>nowhere/".
        text.replace(QStringLiteral("%1"), Q(mHome->path()));
        ScriptedDialogs dialogs;
        const std::string input = Copy("rgb8-1layer-101x55.psd", "picture.psd");
        test::WriteFile(mHome->file("empty.png"), "");
        MainWindow& window = OpenWindow();
        ConversionSettings& s = Settings();
        // A typed existing file fills an empty folder box as a chosen one
        // does: an empty box stays empty only for a file not (yet) there.
        TypeInput(check == 1 ? QString() : check == 2 ? Q(mHome->file("not-yet.psd")) : Q(input));
        TypeFolder(check == 2   ? QString()
                   : check == 3 ? Q(mHome->file("nowhere"))
                                : Q(mHome->path()));
        // Resizing is on with height 0. Row 4 fails on width; row 5 gives a negative width so the
        // launch gets past the width check and fails on height.
        if (check == 4 || check == 5) {
            s.DoImageResize = 1;
            s.ImageWidth = check == 4 ? 0 : -5;  // a negative width passes its check
            s.ImageHeight = 0;
        }
        if (check == 6) {
            s.DoWatermark = 1;
            s.WmFont = "No Such Font Family 7";
        }
        if (check == 7 || check == 8) {
            s.DoWatermark = 2;
            s.WmImage = check == 7 ? "" : mHome->file("empty.png");
        }
        {
            // ProgressIndex is shared with the worker, so it is set under its lock. A value still
            // 77 afterwards shows that no run began.
            std::lock_guard<std::mutex> lock(Progress().ProgressLock);
            Progress().ProgressIndex = 77;  // a started run would reset it
        }
        // Every row must stop here with exactly one warning and the status "Conversion stopped".
        window.RunCommand(14);
        QCOMPARE(dialogs.shown.size(), size_t(1));
        QCOMPARE(dialogs.shown[0].kind, MessageKind::Warning);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Warning"));
        QCOMPARE(dialogs.shown[0].text, text);
        QCOMPARE(window.StatusText(), QStringLiteral("Conversion stopped"));
        std::lock_guard<std::mutex> lock(Progress().ProgressLock);
        QCOMPARE(Progress().ProgressIndex, 77);
    }

    // 3. The stop question holds the worker still; No goes on, Yes stops.
    void stopQuestionHoldsTheRun_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("how");
        QTest::newRow("No, close box") << false << QStringLiteral("close");
        QTest::newRow("Yes, close box") << true << QStringLiteral("close");
        QTest::newRow("Yes, Stop button") << true << QStringLiteral("stop");
        QTest::newRow("No, Escape") << false << QStringLiteral("escape");
    }
    void stopQuestionHoldsTheRun() {
        QFETCH(bool, yes);
        QFETCH(QString, how);
        ScriptedDialogs dialogs;
        // Resizing this file to 4096 x 4096 makes one file take long enough for the question to
        // come while the worker is busy.
        const std::string input = Copy("rgb8-nolayers-1600x1200.psd", "large.psd");
        ConversionSettings& s = Settings();
        s.DoImageResize = 1;  // 4096 x 4096: long enough to ask in the middle
        s.ImageWidth = 4096;
        s.ImageHeight = 4096;
        s.ImageWidthUnit = 0;
        s.ImageHeightUnit = 0;
        s.KeepAspectRatio = 0;
        MainWindow& window = OpenWindow();
        TypeInput(Q(input));
        const std::string folder = mHome->path();
        // Typed without its trailing "/". The checks after the run expect the stored and shown
        // folder to have gained it.
        TypeFolder(Q(folder.substr(0, folder.size() - 1)));  // typed without its "/"

        bool held = false;
        bool still = false;
        bool noOutputWhileAsked = false;
        // One scripted answer for the one question expected.
        dialogs.answers = {yes ? MessageAnswer::Yes : MessageAnswer::No};
        // Runs while the question is open. It waits up to a minute for the worker to report itself
        // held. Over the next 400 ms the step count must not move, the run must not finish, and no
        // output file may exist yet.
        dialogs.whileShown = [&](const ShownMessage&) {
            held = WaitFor(ConversionHeld, 60000);
            const int64_t before = ConversionStepsPassed();
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            still = ConversionHeld() && ConversionStepsPassed() == before && !ConversionFinished();
            noOutputWhileAsked =
                test::RunShell("test -e '" + mHome->file("large.dds") + "'").exitCode != 0;
        };
        bool asked = false;
        bool stopShown = false;
        QString details;
        // A set, so each bar value counts once however many ticks saw it.
        std::set<int> barValues;  // seen while the file was in hand
        int barMaximum = 0;
        RunEnd end;
        auto pressOk = PressOkAtEnd(end);
        // On each tick, the step notes the bar while OK is still disabled. It waits until the
        // worker has reached the first file, then asks once by the row's route. Later ticks
        // capture the details and press OK at the end.
        Stepper stepper([&](ProgressWindow* progress) {
            if (!progress->OkButton()->isEnabled()) {
                barValues.insert(progress->Bar()->value());
                barMaximum = progress->Bar()->maximum();
            }
            // The lock lives only in this block, so it is released before the window is closed and
            // the question opens.
            if (!asked) {
                std::lock_guard<std::mutex> lock(Progress().ProgressLock);
                if (Progress().ProgressIndex < 1) return false;
            }
            if (!asked) {
                asked = true;
                // While the worker runs, Stop is shown and usable and OK is hidden.
                stopShown = progress->StopButton()->isVisible() &&
                            progress->StopButton()->isEnabled() &&
                            !progress->OkButton()->isVisible();
                if (how == QLatin1String("close"))
                    progress->close();  // the close box while the worker runs
                else if (how == QLatin1String("stop"))
                    QTest::mouseClick(progress->StopButton(), Qt::LeftButton);
                else
                    QTest::keyClick(progress, Qt::Key_Escape);
                // Returning false keeps the stepping going after the question is answered.
                return false;
            }
            if (progress->OkButton()->isEnabled() && progress->Details()->isVisible())
                details = progress->Details()->toPlainText();
            return pressOk(progress);
        });
        window.RunCommand(14);
        QVERIFY(!stepper.timedOut);
        QVERIFY(asked);
        QVERIFY(stopShown);
        QCOMPARE(dialogs.shown.size(), size_t(1));
        QCOMPARE(dialogs.shown[0].kind, MessageKind::Question);
        QCOMPARE(dialogs.shown[0].text, QStringLiteral("Do you want to break the conversion?"));
        QVERIFY(held);
        QVERIFY(still);
        QVERIFY(noOutputWhileAsked);
        // The folder was typed without "/" and is stored and shown with it.
        QCOMPARE(Q(State().OutputFolder), Q(folder));
        QCOMPARE(window.OutputFolderList()->currentText(), Q(folder));
        // The file in hand is finished either way, and the window says so.
        QCOMPARE(end.label, QStringLiteral("Files converted: 1 of 1"));
        QCOMPARE(Q(test::NvddsinfoField(mHome->file("large.dds"), "Width")),
                 QStringLiteral("4096"));
        // Yes lets the file in hand finish and starts no other; the title, status and details say
        // so. No leaves a complete run with empty details.
        if (yes) {
            QCOMPARE(end.title, QStringLiteral("Conversion stopped (1/1)"));
            QCOMPARE(window.StatusText(), QStringLiteral("Conversion stopped"));
            QCOMPARE(details, QStringLiteral("Stopped after file 1 of 1: the file in hand was "
                                             "finished, no further file was started."));
        } else {
            QCOMPARE(end.title, QStringLiteral("Conversion complete (1/1)"));
            QCOMPARE(details, QString());
            // The bar moved while the file was in hand, not only between files.
            int inside = 0;
            // Only values strictly between 0 and the maximum count, so the start and end positions
            // do not. At least two distinct values are required.
            for (int value : barValues) inside += value > 0 && value < barMaximum ? 1 : 0;
            QVERIFY2(inside >= 2, qPrintable(QString::number(inside)));
        }
    }

    // 4. Height held at 260, width never below 510; the place saved at close.
    void heightIsFixedAndWidthHasAFloor() {
        // A stored width of 300 is below the floor and the stored height of 700 is not used,
        // giving 510 x 260.
        Settings().WindowWidth = 300;
        Settings().WindowHeight = 700;
        MainWindow& window = OpenWindow();
        QCOMPARE(window.height(), 260);
        QCOMPARE(window.width(), 510);
        // A height of 100 is asked for and 260 kept; the width of 900 is taken.
        window.resize(900, 100);
        QCOMPARE(window.height(), 260);
        QCOMPARE(window.width(), 900);
        // Lets the resize reach the layout before positions are read.
        QApplication::processEvents();
        // The layout follows: fields W - 160, Convert button at W - 110.
        QCOMPARE(window.InputField()->width(), 740);
        QCOMPARE(window.ConvertButton()->x(), 790);
    }

    void closingSavesThePlace_data() {
        QTest::addColumn<int>("state");  // 0 normal, 1 maximised, 2 minimised
        QTest::newRow("normal") << 0;
        QTest::newRow("maximised") << 1;
        QTest::newRow("minimised") << 2;
    }
    void closingSavesThePlace() {
        QFETCH(int, state);
        ConversionSettings& s = Settings();
        s.WindowX = 11;
        s.WindowY = 22;
        s.WindowWidth = 600;
        // A history length of 0, so the recent folders must not appear in the saved file.
        s.OutFoldersHistory = 0;
        s.RecentOutFolders = "/a/\t/b/";
        MainWindow& window = OpenWindow();
        window.move(40, 50);
        window.resize(700, 260);
        if (state == 1) window.setWindowState(Qt::WindowMaximized);
        if (state == 2) window.setWindowState(Qt::WindowMinimized);
        // Shutdown writes the settings to ConfigPath, which is read back below.
        WindowShutdown(window);

        const std::string saved = test::ReadFile(Settings().ConfigPath);
        QVERIFY(!saved.empty());
        // Finds "\n" + key + " = " and returns the rest of that line. The value starts key.size()
        // + 4 characters after the match (the newline plus " = "), so for "X" it starts 5 after.
        // An absent key gives "(missing)".
        auto value = [&saved](const std::string& key) {
            const size_t at = saved.find("\n" + key + " = ");
            if (at == std::string::npos) return std::string("(missing)");
            const size_t start = at + key.size() + 4;
            return saved.substr(start, saved.find_first_of("\r\n", start) - start);
        };
        // A normal window saves where it is now: 40, 50, 700. Maximised and minimised windows keep
        // the earlier stored place of 11, 22, 600, with IsMaximized 1 only when maximised. Height
        // is 260 in every row.
        const char* expected[3][5] = {{"0", "40", "50", "700", "260"},
                                      {"1", "11", "22", "600", "260"},
                                      {"0", "11", "22", "600", "260"}};
        const char* keys[5] = {"IsMaximized", "X", "Y", "Width", "Height"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(Q(value(keys[i])), QString::fromLatin1(expected[state][i]));
        QVERIFY(saved.find("/a/") == std::string::npos);  // history not kept
    }

    void newEmptiesTheFieldAndSaysReady() {
        MainWindow& window = OpenWindow();
        TypeInput(QStringLiteral("/some/file.psd"));
        TypeFolder(QStringLiteral("/tmp/"));
        // The status is set away from Ready, so Ready at the end shows it was reset.
        window.SetStatusText(QStringLiteral("Conversion stopped"));
        // Both the Ctrl+N shortcut and RunCommand(0) are sent before the checks.
        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
        QApplication::processEvents();
        window.RunCommand(0);
        QCOMPARE(window.InputField()->text(), QString());
        QCOMPARE(window.OutputFolderList()->currentText(), QString());
        QCOMPARE(window.StatusText(), QStringLiteral("Ready"));
    }

    // The toolbar's icon size follows UiSize, also when the options change it.
    void toolbarIconSizeFollowsUiSize_data() {
        QTest::addColumn<int>("uiSize");
        QTest::addColumn<int>("pixels");
        // UiSize 0 to 4 map to 16, 24, 32, 48 and 64 pixels; 5 and -1 both give 16.
        const int rows[][2] = {{0, 16}, {1, 24}, {2, 32}, {3, 48}, {4, 64}, {5, 16}, {-1, 16}};
        for (const auto& row : rows) QTest::addRow("UiSize %d", row[0]) << row[0] << row[1];
    }
    void toolbarIconSizeFollowsUiSize() {
        QFETCH(int, uiSize);
        QFETCH(int, pixels);
        Settings().UiSize = uiSize;
        MainWindow& window = OpenWindow();
        QCOMPARE(window.Toolbar()->iconSize(), QSize(pixels, pixels));
        Settings().UiSize = 4;
        // InterfaceRefresh marks a change. ApplyInterfaceChanges must clear it to 0 and give the
        // open window's toolbar the new size.
        State().InterfaceRefresh = 2;
        ApplyInterfaceChanges();
        QCOMPARE(State().InterfaceRefresh, 0);
        QCOMPARE(window.Toolbar()->iconSize(), QSize(64, 64));
        QApplication::processEvents();  // the posted size event lays out afresh
        // The panel must start right under the taller toolbar.
        QCOMPARE(window.Panel()->y(), window.Toolbar()->height());
        // 64-pixel icons make the window taller by their extra 32 pixels, so
        // every row of the panel stays whole.
        QCOMPARE(window.height(), 292);
        QVERIFY(window.OutputFormatList()->geometry().bottom() < window.Panel()->height());
    }

    // 5. A drop of three files takes the first; refused files change nothing.
    void dropTakesTheFirstFile() {
        MainWindow& window = OpenWindow();
        const std::string a = Copy("rgb8-1layer-101x55.psd", "a.psd");
        const std::string b = Copy("rgb8-1layer-101x55.psd", "b.psd");
        const std::string c = Copy("rgb8-1layer-101x55.psd", "c.psd");
        // static_cast to QObject& reaches the public QObject::event, and the virtual call still
        // runs the window's own drop handling, without a real drag.
        auto drop = [&window](const std::vector<std::string>& paths) {
            QMimeData data;
            QList<QUrl> urls;
            for (const std::string& p : paths) urls << QUrl::fromLocalFile(Q(p));
            data.setUrls(urls);
            QDropEvent event(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton,
                             Qt::NoModifier);
            // Straight to the window, as the platform delivers a drop that
            // has been dragged over it.
            static_cast<QObject&>(window).event(&event);
        };
        // Order b, a, c: the first listed is taken, not the first by name, and InputList holds
        // only that file.
        drop({b, a, c});
        QCOMPARE(window.InputField()->text(), Q(b));
        QCOMPARE(InputList().size(), size_t(1));
        QCOMPARE(Q(InputList().begin()->first), Q(b));
        // The empty folder box took the file's folder.
        QCOMPARE(window.OutputFolderList()->currentText(), Q(mHome->path()));

        // A .png holding plain text and an empty .psd are both refused; the field and the list
        // keep b.
        test::WriteFile(mHome->file("empty.psd"), "");
        const std::string png = mHome->file("picture.png");
        test::WriteFile(png, "not really a picture");
        drop({png});
        drop({mHome->file("empty.psd")});
        QCOMPARE(window.InputField()->text(), Q(b));
        QCOMPARE(Q(InputList().begin()->first), Q(b));
    }

    // Screen readers and the keyboard: names, buddies, Tab order.
    void controlsCanBeReachedAndNamed() {
        MainWindow& window = OpenWindow();
        QCOMPARE(window.InputField()->accessibleName(), QStringLiteral("Input File:"));
        QCOMPARE(window.OutputFolderList()->accessibleName(), QStringLiteral("Output Folder:"));
        QCOMPARE(window.OutputFormatList()->accessibleName(), QStringLiteral("Output Format:"));
        QCOMPARE(window.ConvertButton()->accessibleName(), QStringLiteral("Convert"));
        QCOMPARE(window.OutputFormatList()->currentText(),
                 QStringLiteral("DDS (DirectDraw Surface)"));
        // Every toolbar and side button tells a screen reader what it does.
        QStringList names;
        // findChildren also returns buttons from nested widgets, so all twelve come from one
        // search.
        for (QToolButton* button : window.findChildren<QToolButton*>()) {
            if (!button->defaultAction()) continue;  // menu and extension arrows
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
            QVERIFY(face);
            QVERIFY2(!face->text(QAccessible::Name).isEmpty(), "a button without a name");
            names << face->text(QAccessible::Name);
        }
        QCOMPARE(names.size(), 9 + 3);  // nine toolbar buttons, three side buttons
        QVERIFY2(names.contains(QStringLiteral("Select Output Folder")),
                 qPrintable(names.join(QLatin1Char('|'))));
        QVERIFY(names.contains(QStringLiteral("Options")));

        // Tab moves focus only inside the active window.
        QApplication::setActiveWindow(&window);
        window.InputField()->setFocus();
        // A combo box's edit part may hold the focus, so a descendant of the expected widget also
        // counts.
        auto focusIs = [](QWidget* expected) {
            QWidget* focus = QApplication::focusWidget();
            return focus == expected || expected->isAncestorOf(focus);
        };
        QVERIFY(focusIs(window.InputField()));
        // Each browse button right after its field.
        for (QWidget* next : {static_cast<QWidget*>(window.SideButton(0)),
                              static_cast<QWidget*>(window.OutputFolderList()),
                              static_cast<QWidget*>(window.SideButton(1)),
                              static_cast<QWidget*>(window.OutputFormatList()),
                              static_cast<QWidget*>(window.SideButton(2)),
                              static_cast<QWidget*>(window.ConvertButton())}) {
            QVERIFY(next);
            // Each Tab goes to whatever has focus now, and focus must land on the next widget in
            // the list.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(focusIs(next), qPrintable(next->accessibleName()));
        }
        // Enter on a focused browse button opens its chooser.
        ScriptedDialogs dialogs;
        window.SideButton(1)->setFocus();
        // folderChoosersOpened counts how often a folder chooser was opened.
        QTest::keyClick(window.SideButton(1), Qt::Key_Return);
        QCOMPARE(dialogs.folderChoosersOpened, 1);
    }

    // A file that fails is never reported as a success: the window names it
    // with the reason the console gives on standard error for the same file.
    void aFailedFileIsNamedWithItsReason_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text renamed .psd") << QStringLiteral("text");
        QTest::newRow("truncated PSD") << QStringLiteral("truncated");
        QTest::newRow("folder not writable") << QStringLiteral("readonly");
    }
    void aFailedFileIsNamedWithItsReason() {
        QFETCH(QString, kind);
        // root ignores the folder's mode 500, so the write would succeed and the file would not
        // fail.
        if (kind == QLatin1String("readonly") && geteuid() == 0)
            QSKIP("root writes into any folder");
        ScriptedDialogs dialogs;
        std::string input = mHome->file("picture.psd");
        std::string out = mHome->path();
        if (kind == QLatin1String("text")) {
            test::WriteFile(input, "just some notes, not a picture\n");
        } else if (kind == QLatin1String("truncated")) {
            // Only the first 300 bytes of a valid PSD.
            test::WriteFile(
                input, test::ReadFile(test::FixturePath("rgb8-1layer-101x55.psd")).substr(0, 300));
        } else {
            input = Copy("rgb8-1layer-101x55.psd", "picture.psd");
            out = mHome->file("locked/");
            // Mode 500: the folder can be read and entered but not written.
            QVERIFY(test::RunShell("mkdir -m 500 '" + out + "'").exitCode == 0);
        }
        // The console's words for the same file, the independent reference.
        test::TempDir console;
        // A separate console run in its own home. Its trimmed standard error is the reference
        // line, and it must start with the input path and ": ".
        const test::RunResult reference =
            test::RunVantor({"-q", "-i", input, "-o", out}, console.path());
        const QString line = Q(reference.err).trimmed();
        QVERIFY2(line.startsWith(Q(input) + QStringLiteral(": ")), qPrintable(line));

        MainWindow& window = OpenWindow();
        TypeInput(Q(input));
        TypeFolder(Q(out));
        RunEnd end;
        QString details;
        bool detailsShown = false;
        auto pressOk = PressOkAtEnd(end);
        Stepper stepper([&](ProgressWindow* progress) {
            if (progress->OkButton()->isEnabled()) {
                details = progress->Details()->toPlainText();
                detailsShown = progress->Details()->isVisible();
            }
            return pressOk(progress);
        });
        window.RunCommand(14);
        QVERIFY(stepper.done);
        QVERIFY(dialogs.shown.empty());
        // Zero converted and one failed, with no message box. The details pane is shown and must
        // equal the console's line exactly.
        QCOMPARE(end.label, QStringLiteral("Files converted: 0 of 1"));
        QCOMPARE(end.title, QStringLiteral("Conversion complete, 1 file failed (1/1)"));
        QCOMPARE(window.StatusText(), QStringLiteral("Conversion complete, 1 file failed"));
        QVERIFY(detailsShown);
        QCOMPARE(details, line);
        // Write permission is given back once the run is over.
        if (kind == QLatin1String("readonly")) test::RunShell("chmod 700 '" + out + "'");
    }

    // Several failures as a list that stays short: the first hundred, then
    // how many more. The count of files is the run's, not a fixed one.
    void manyFailuresAreAShortList() {
        ScriptedDialogs dialogs;
        MainWindow& window = OpenWindow();
        // InputList is filled directly with 120 paths that do not exist, bypassing the input
        // field.
        InputList().clear();
        for (int i = 0; i < 120; ++i) {
            char name[32];
            // Three digits keep the names in index order when sorted as text, so lines[0] and
            // lines[99] are files 000 and 099.
            std::snprintf(name, sizeof(name), "missing-%03d.psd", i);
            InputList()[mHome->file(name)] = InputEntry{i + 1, {}, {}};
        }
        State().OutputFolder = mHome->path();
        RunEnd end;
        QStringList lines;
        auto pressOk = PressOkAtEnd(end);
        Stepper stepper([&](ProgressWindow* progress) {
            if (progress->OkButton()->isEnabled())
                lines = progress->Details()->toPlainText().split(QLatin1Char('\n'));
            return pressOk(progress);
        });
        // Runs straight from InputList and the State().OutputFolder set above.
        RunProgressWindow(&window);
        QVERIFY(stepper.done);
        QCOMPARE(end.label, QStringLiteral("Files converted: 0 of 120"));
        QCOMPARE(end.title, QStringLiteral("Conversion complete, 120 files failed (120/120)"));
        QCOMPARE(window.StatusText(), QStringLiteral("Conversion complete, 120 files failed"));
        // 100 named failures plus one summary line; 120 - 100 gives "... and 20 more".
        QCOMPARE(lines.size(), 101);
        QVERIFY2(lines[0].startsWith(Q(mHome->file("missing-000.psd: "))), qPrintable(lines[0]));
        QVERIFY(lines[99].startsWith(Q(mHome->file("missing-099.psd: "))));
        QCOMPARE(lines[100], QStringLiteral("... and 20 more"));
    }

    // A typed path counts like a chosen one: it fills the empty folder box
    // when the field is left, and F5 converts it there; a status left by a
    // problem gives way once the user mends it.
    void aTypedPathConverts() {
        ScriptedDialogs dialogs;
        const std::string input = Copy("rgb8-1layer-101x55.psd", "typed.psd");
        MainWindow& window = OpenWindow();
        QApplication::setActiveWindow(&window);
        window.InputField()->setFocus();
        TypeInput(Q(mHome->file("typo.psd")));
        // Nothing exists at typo.psd, so the launch warns once and the folder box stays empty.
        window.RunCommand(14);  // nothing there yet: the folder box stays empty
        QCOMPARE(dialogs.shown.size(), size_t(1));
        QCOMPARE(window.StatusText(), QStringLiteral("Conversion stopped"));
        QCOMPARE(window.OutputFolderList()->currentText(), QString());

        TypeInput(Q(input));
        // Typing a valid path replaces the problem status with Ready.
        QCOMPARE(window.StatusText(), QStringLiteral("Ready"));
        QTest::keyClick(window.InputField(), Qt::Key_Tab);  // leaves the field
        QCOMPARE(window.OutputFolderList()->currentText(), Q(mHome->path()));

        RunEnd end;
        Stepper stepper(PressOkAtEnd(end));
        // The message count stays at 1 afterwards, so this run raised none.
        QTest::keyClick(&window, Qt::Key_F5);
        QVERIFY(stepper.done);
        QCOMPARE(dialogs.shown.size(), size_t(1));
        QCOMPARE(end.label, QStringLiteral("Files converted: 1 of 1"));
        QCOMPARE(Q(test::NvddsinfoField(mHome->file("typed.dds"), "Width")), QStringLiteral("101"));
    }

    // The launch says why a typed path is not taken.
    void aRefusedTypedPathSaysWhy() {
        ScriptedDialogs dialogs;
        test::WriteFile(mHome->file("notes.txt"), "text");
        MainWindow& window = OpenWindow();
        TypeInput(Q(mHome->file("notes.txt")));
        TypeFolder(Q(mHome->path()));
        window.RunCommand(14);
        QCOMPARE(dialogs.shown.size(), size_t(1));
        // The reason follows a blank line after the usual warning.
        QCOMPARE(dialogs.shown[0].text,
                 QStringLiteral("No input file(s) found. Please, add valid file(s) and try "
                                "again!\r\n\r\nNot taken: ") +
                     Q(mHome->file("notes.txt")) + QStringLiteral(" is not a PSD or PSB file"));
    }

    // A folder picked without its "/" and stored with it at the launch is
    // one entry of the history, in the settings and in the list.
    void theHistoryHoldsAFolderOnce() {
        ScriptedDialogs dialogs;
        const std::string input = Copy("rgb8-1layer-101x55.psd", "picture.psd");
        const std::string out = mHome->file("out");
        QVERIFY(test::RunShell("mkdir -p '" + out + "'").exitCode == 0);
        Settings().RecentOutFolders = "/elsewhere/";
        MainWindow& window = OpenWindow();
        TypeInput(Q(input));
        dialogs.folders = {Q(out)};  // the chooser's answer has no "/"
        window.RunCommand(7);
        RunEnd end;
        Stepper stepper(PressOkAtEnd(end));
        window.RunCommand(14);
        QVERIFY(stepper.done);
        // The folder is stored once, with its "/", at the front, joined to the older entry by a
        // tab; the list shows the same two entries.
        QCOMPARE(Q(Settings().RecentOutFolders), Q(out + "/\t/elsewhere/"));
        QStringList shown;
        for (int i = 0; i < window.OutputFolderList()->count(); ++i)
            shown << window.OutputFolderList()->itemText(i);
        QCOMPARE(shown, (QStringList{Q(out + "/"), QStringLiteral("/elsewhere/")}));
    }

    // Drops that are not taken say so in the status bar.
    void dropsNotTakenSaySo_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("status");
        QTest::newRow("text file")
            << QStringList{QStringLiteral("notes.txt")}
            << QStringLiteral("Not taken: notes.txt is not a PSD or PSB file");
        QTest::newRow("folder") << QStringList{QStringLiteral("sub")}
                                << QStringLiteral("Not taken: sub is a folder");
        QTest::newRow("empty PSD") << QStringList{QStringLiteral("empty.psd")}
                                   << QStringLiteral("Not taken: empty.psd is empty");
        QTest::newRow("three files")
            << QStringList{QStringLiteral("b.psd"), QStringLiteral("a.psd"),
                           QStringLiteral("notes.txt")}
            << QStringLiteral("Only the first of 3 files was taken: b.psd");
        QTest::newRow("one PSD") << QStringList{QStringLiteral("a.psd")} << QStringLiteral("Ready");
    }
    void dropsNotTakenSaySo() {
        QFETCH(QStringList, names);
        QFETCH(QString, status);
        (void)Copy("rgb8-1layer-101x55.psd", "a.psd");
        (void)Copy("rgb8-1layer-101x55.psd", "b.psd");
        test::WriteFile(mHome->file("notes.txt"), "text");
        test::WriteFile(mHome->file("empty.psd"), "");
        QVERIFY(test::RunShell("mkdir -p '" + mHome->file("sub") + "'").exitCode == 0);
        MainWindow& window = OpenWindow();
        // The preset status lets the "one PSD" row show that a taken drop replaces it with Ready.
        window.SetStatusText(QStringLiteral("Conversion stopped"));
        QMimeData data;
        QList<QUrl> urls;
        // FromQ turns each name back into a std::string for mHome->file.
        for (const QString& name : names) urls << QUrl::fromLocalFile(Q(mHome->file(FromQ(name))));
        data.setUrls(urls);
        QDropEvent event(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject&>(window).event(&event);
        QCOMPARE(window.StatusText(), status);
    }

    // Files handed over by a later start ("Open with") are taken as a drop;
    // during a run they wait for its end instead of changing its input list.
    void handedFilesWaitForTheRunToEnd() {
        ScriptedDialogs dialogs;
        const std::string first = Copy("rgb8-1layer-101x55.psd", "first.psd");
        const std::string second = Copy("rgb8-1layer-101x55.psd", "second.psd");
        MainWindow& window = OpenWindow();
        // Outside a run, handed files are taken at once, and the empty folder box takes their
        // folder.
        window.TakeHandedFiles({first});
        QCOMPARE(window.InputField()->text(), Q(first));
        QCOMPARE(window.OutputFolderList()->currentText(), Q(mHome->path()));

        bool handed = false;
        QString fieldDuringRun;
        std::string listDuringRun;
        RunEnd end;
        auto pressOk = PressOkAtEnd(end);
        Stepper stepper([&](ProgressWindow* progress) {
            // On the first tick during the run, second is handed over and the field and list are
            // read at once; both must still show first.
            if (!handed) {
                handed = true;
                window.TakeHandedFiles({second});
                fieldDuringRun = window.InputField()->text();
                listDuringRun = InputList().begin()->first;
                return false;
            }
            return pressOk(progress);
        });
        window.RunCommand(14);
        QVERIFY(stepper.done);
        QCOMPARE(fieldDuringRun, Q(first));
        QCOMPARE(Q(listDuringRun), Q(first));
        QCOMPARE(end.label, QStringLiteral("Files converted: 1 of 1"));
        // After the run the waiting file has been taken, in the field and in the list.
        QCOMPARE(window.InputField()->text(), Q(second));
        QCOMPARE(Q(InputList().begin()->first), Q(second));
    }

    // Label text is never cut: each label is at least as tall as its font
    // and ends above its field, at the default size and with a large font.
    void labelsHoldTheirText_data() {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("default") << 0;
        QTest::newRow("14 points") << 14;
        QTest::newRow("20 points") << 20;
    }
    void labelsHoldTheirText() {
        QFETCH(int, pointSize);
        // The application font is restored at the end so later tests get the default.
        const QFont before = QApplication::font();
        if (pointSize > 0) {
            QFont large = before;
            large.setPointSize(pointSize);
            QApplication::setFont(large);
        }
        {
            MainWindow& window = OpenWindow();
            QWidget* fields[3] = {window.InputField(), window.OutputFolderList(),
                                  window.OutputFormatList()};
            const QList<QLabel*> labels = window.FieldLabels();
            // The labels come in the same order as fields[].
            QCOMPARE(labels.size(), 3);
            for (int i = 0; i < 3; ++i) {
                const QRect label = labels[i]->geometry();
                QVERIFY2(label.height() >= labels[i]->fontMetrics().height(),
                         qPrintable(labels[i]->text()));
                QVERIFY2(label.bottom() < fields[i]->geometry().top(),
                         qPrintable(labels[i]->text()));
                QVERIFY(fields[i]->height() >= fields[i]->minimumSizeHint().height());
                // Each label after the first must also start below the field above it.
                if (i > 0) QVERIFY(label.top() > fields[i - 1]->geometry().bottom());
            }
            // Every row stays on the panel, and the notice above the status bar.
            QApplication::processEvents();
            QVERIFY(window.OutputFormatList()->geometry().bottom() < window.Panel()->height());
            QVERIFY(window.NoticeLabel()->height() >= window.NoticeLabel()->fontMetrics().height());
            QVERIFY2(window.NoticeLabel()->geometry().bottom() < window.centralWidget()->height(),
                     qPrintable(QStringLiteral("%1 %2 %3 %4 %5")
                                    .arg(window.NoticeLabel()->geometry().bottom())
                                    .arg(window.centralWidget()->height())
                                    .arg(window.height())
                                    .arg(window.Panel()->geometry().bottom())
                                    .arg(window.statusBar()->height())));
            if (pointSize == 0) {
                // The design's places hold where the font fits them.
                QCOMPARE(window.height(), 260);
            }

            // The progress window's label too, with its run's result.
            ScriptedDialogs dialogs;
            // An empty InputList still opens the progress window, so its label and bar can be
            // measured.
            InputList().clear();
            State().OutputFolder = mHome->path();
            RunEnd end;
            int labelHeight = 0;
            int textHeight = 0;
            bool barBelowLabel = false;
            auto pressOk = PressOkAtEnd(end);
            Stepper stepper([&](ProgressWindow* progress) {
                labelHeight = progress->FileLabel()->height();
                textHeight = progress->FileLabel()->fontMetrics().height();
                barBelowLabel =
                    progress->Bar()->geometry().top() > progress->FileLabel()->geometry().bottom();
                return pressOk(progress);
            });
            RunProgressWindow(&window);
            QVERIFY(stepper.done);
            QVERIFY(labelHeight >= textHeight);
            QVERIFY(barBelowLabel);
            // The window is destroyed inside the block, before the font is restored.
            mWindow.reset();
        }
        QApplication::setFont(before);
    }

    // The keyboard alone: Enter on the focused Convert button or in the
    // input field converts; the focus comes back where it was after
    // Preferences, whether closed by OK or by Cancel.
    void theKeyboardReachesEverything_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("Enter on Convert") << QStringLiteral("convert");
        QTest::newRow("Enter in the input field") << QStringLiteral("field");
    }
    void theKeyboardReachesEverything() {
        QFETCH(QString, key);
        ScriptedDialogs dialogs;
        const std::string input = Copy("rgb8-1layer-101x55.psd", "keys.psd");
        MainWindow& window = OpenWindow();
        QApplication::setActiveWindow(&window);
        TypeInput(Q(input));
        QWidget* target = key == QLatin1String("convert")
                              ? static_cast<QWidget*>(window.ConvertButton())
                              : static_cast<QWidget*>(window.InputField());
        target->setFocus();
        RunEnd end;
        Stepper stepper(PressOkAtEnd(end));
        QTest::keyClick(target, Qt::Key_Return);
        QVERIFY(stepper.done);
        QCOMPARE(end.label, QStringLiteral("Files converted: 1 of 1"));
        // QTRY_COMPARE keeps processing events until the focus returns or its timeout passes.
        QTRY_COMPARE(QApplication::focusWidget(), target);  // back after the run
    }

    void focusComesBackAfterPreferences_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("OK") << QStringLiteral("OK");
        QTest::newRow("Cancel") << QStringLiteral("Cancel");
    }
    void focusComesBackAfterPreferences() {
        QFETCH(QString, button);
        MainWindow& window = OpenWindow();
        QApplication::setActiveWindow(&window);
        window.OutputFolderList()->setFocus();
        QVERIFY(window.OutputFolderList()->hasFocus());
        bool pressed = false;
        // The timer fires inside the loop of the modal dialog that RunCommand(17) enters. It
        // clicks the button whose text matches the row, and pressed records that the dialog was
        // found.
        QTimer::singleShot(50, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->text() == button) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    pressed = true;
                }
        });
        window.RunCommand(17);  // Preferences...
        QVERIFY(pressed);
        QApplication::processEvents();
        QVERIFY2(window.OutputFolderList()->hasFocus() ||
                     window.OutputFolderList()->isAncestorOf(QApplication::focusWidget()),
                 QApplication::focusWidget()
                     ? QApplication::focusWidget()->metaObject()->className()
                     : "no focus");
        // Typing goes into the field that had the focus.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("/typed/"));
        // The keys went to whatever had focus, so this text shows the field got its focus back.
        QCOMPARE(window.OutputFolderList()->currentText(), QStringLiteral("/typed/"));
    }

    // The program's own icon on the window; no maximise box for a window
    // whose height is fixed; the first run's empty folder entry has no
    // folder picture.
    void windowHasItsIconAndNoMaximise() {
        Settings().RecentOutFolders.clear();
        MainWindow& window = OpenWindow();
        // The window icon must carry each of these sizes.
        const QList<QSize> sizes = window.windowIcon().availableSizes();
        for (int size : {16, 32, 48, 256})
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        // The picture is the one the package installs, not a generic one.
        const QImage shown = window.windowIcon().pixmap(QSize(48, 48)).toImage();
        const QImage installed =
            QImage(Q(std::string(VANTOR_SOURCE_DIR) + "/src/ui/pictures/program-48.png"));
        // The sizes must match before the pixels are compared.
        QCOMPARE(shown.size(), installed.size());
        // Both premultiplied, as a pixmap holds them.
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 installed.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);
        // With an empty history the list holds one blank entry without an icon.
        QCOMPARE(window.OutputFolderList()->count(), 1);
        QCOMPARE(window.OutputFolderList()->itemText(0), QString());
        QVERIFY(window.OutputFolderList()->itemIcon(0).isNull());
    }
};

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
