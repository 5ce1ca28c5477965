// The main window driven as a user drives it: typing, choosing, dropping,
// pressing Convert, answering the stop question, closing.
#include "ui/mainwindow.h"

#include <IL/il.h>
#include <IL/ilu.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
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

using namespace vantor;
using test::TempDir;

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Calls `step` every 10 ms from inside whatever loop runs (the progress
// window's own), until it returns true. Gives up after two minutes.
class Stepper {
public:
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
    int bar = -1;
    int barMaximum = -1;
};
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
    std::unique_ptr<TempDir> mHome;
    std::unique_ptr<MainWindow> mWindow;

    std::string Copy(const std::string& fixture, const std::string& name) {
        const std::string path = mHome->file(name);
        test::WriteFile(path, test::ReadFile(test::FixturePath(fixture)));
        return path;
    }
    MainWindow& OpenWindow() {
        mWindow = std::make_unique<MainWindow>();
        mWindow->SetUp(false);
        return *mWindow;
    }
    void TypeInput(const QString& text) {
        mWindow->InputField()->clear();
        QTest::keyClicks(mWindow->InputField(), text);
    }
    void TypeFolder(const QString& text) {
        mWindow->OutputFolderList()->setEditText(QString());
        QTest::keyClicks(mWindow->OutputFolderList(), text);
    }

private slots:
    void initTestCase() {
        ilInit();
        iluInit();
        LoadStringTable("");
        LoadBuiltinPictures();
    }
    void init() {
        mHome = std::make_unique<TempDir>();
        ResetStateForTests();
        ResetSettings(false);
        Settings().ConfigPath = mHome->file("config/config.ini");
        ResetJob();
    }
    void cleanup() {
        mWindow.reset();
        mHome.reset();
    }

    // 1. A whole conversion through the window, checked by other readers.
    void convertsATypedFileIntoAChosenFolder() {
        ScriptedDialogs dialogs;
        const std::string input = Copy("rgb8-1layer-101x55.psd", "picture.psd");
        const std::string out = mHome->file("out/");
        QVERIFY(test::RunShell("mkdir -p '" + out + "'").exitCode == 0);
        MainWindow& window = OpenWindow();

        TypeInput(QStringLiteral("  ") + Q(input) + QStringLiteral(" "));  // spaces around
        dialogs.folders = {Q(out)};
        window.RunCommand(7);  // Select Output Folder...
        QCOMPARE(window.OutputFolderList()->currentText(), Q(out));

        RunEnd end;
        Stepper stepper(PressOkAtEnd(end));
        QTest::mouseClick(window.ConvertButton(), Qt::LeftButton);
        QVERIFY(stepper.done);
        QCOMPARE(end.label, QStringLiteral("Files converted: 1 of 1"));
        QCOMPARE(end.title, QStringLiteral("Conversion complete (1/1)"));
        QCOMPARE(end.bar, end.barMaximum);
        QCOMPARE(window.StatusText(), QStringLiteral("Conversion complete"));
        QVERIFY(dialogs.shown.empty());

        const std::string dds = out + "picture.dds";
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
        text.replace(QStringLiteral("%1"), Q(mHome->path()));
        ScriptedDialogs dialogs;
        const std::string input = Copy("rgb8-1layer-101x55.psd", "picture.psd");
        test::WriteFile(mHome->file("empty.png"), "");
        MainWindow& window = OpenWindow();
        ConversionSettings& s = Settings();
        TypeInput(check == 1 ? QString() : Q(input));
        TypeFolder(check == 2   ? QString()
                   : check == 3 ? Q(mHome->file("nowhere"))
                                : Q(mHome->path()));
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
            std::lock_guard<std::mutex> lock(Progress().ProgressLock);
            Progress().ProgressIndex = 77;  // a started run would reset it
        }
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
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void stopQuestionHoldsTheRun() {
        QFETCH(bool, yes);
        ScriptedDialogs dialogs;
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
        TypeFolder(Q(folder.substr(0, folder.size() - 1)));  // typed without its "/"

        bool held = false;
        bool still = false;
        bool noOutputWhileAsked = false;
        dialogs.answers = {yes ? MessageAnswer::Yes : MessageAnswer::No};
        dialogs.whileShown = [&](const ShownMessage&) {
            held = WaitFor(ConversionHeld, 60000);
            const int64_t before = ConversionStepsPassed();
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            still = ConversionHeld() && ConversionStepsPassed() == before && !ConversionFinished();
            noOutputWhileAsked =
                test::RunShell("test -e '" + mHome->file("large.dds") + "'").exitCode != 0;
        };
        bool asked = false;
        RunEnd end;
        auto pressOk = PressOkAtEnd(end);
        Stepper stepper([&](ProgressWindow* progress) {
            if (!asked) {
                std::lock_guard<std::mutex> lock(Progress().ProgressLock);
                if (Progress().ProgressIndex < 1) return false;
            }
            if (!asked) {
                asked = true;
                progress->close();  // the close box while the worker runs
                return false;
            }
            return pressOk(progress);
        });
        window.RunCommand(14);
        QVERIFY(!stepper.timedOut);
        QVERIFY(asked);
        QCOMPARE(dialogs.shown.size(), size_t(1));
        QCOMPARE(dialogs.shown[0].kind, MessageKind::Question);
        QCOMPARE(dialogs.shown[0].text, QStringLiteral("Do you want to break the conversion?"));
        QVERIFY(held);
        QVERIFY(still);
        QVERIFY(noOutputWhileAsked);
        QCOMPARE(Q(State().OutputFolder), Q(folder));
        QCOMPARE(window.OutputFolderList()->currentText(), Q(folder));
        if (yes) {
            QCOMPARE(end.label, QStringLiteral("Conversion stopped"));
            QCOMPARE(end.title, QStringLiteral("Conversion stopped (1/1)"));
            QCOMPARE(window.StatusText(), QStringLiteral("Conversion stopped"));
        } else {
            QCOMPARE(end.label, QStringLiteral("Files converted: 1 of 1"));
            QCOMPARE(end.title, QStringLiteral("Conversion complete (1/1)"));
            QCOMPARE(Q(test::NvddsinfoField(mHome->file("large.dds"), "Width")),
                     QStringLiteral("4096"));
        }
    }

    // 4. Height held at 260, width never below 510; the place saved at close.
    void heightIsFixedAndWidthHasAFloor() {
        Settings().WindowWidth = 300;
        Settings().WindowHeight = 700;
        MainWindow& window = OpenWindow();
        QCOMPARE(window.height(), 260);
        QCOMPARE(window.width(), 510);
        window.resize(900, 100);
        QCOMPARE(window.height(), 260);
        QCOMPARE(window.width(), 900);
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
        s.OutFoldersHistory = 0;
        s.RecentOutFolders = "/a/\t/b/";
        MainWindow& window = OpenWindow();
        window.move(40, 50);
        window.resize(700, 260);
        if (state == 1) window.setWindowState(Qt::WindowMaximized);
        if (state == 2) window.setWindowState(Qt::WindowMinimized);
        WindowShutdown(window);

        const std::string saved = test::ReadFile(Settings().ConfigPath);
        QVERIFY(!saved.empty());
        auto value = [&saved](const std::string& key) {
            const size_t at = saved.find("\n" + key + " = ");
            if (at == std::string::npos) return std::string("(missing)");
            const size_t start = at + key.size() + 4;
            return saved.substr(start, saved.find_first_of("\r\n", start) - start);
        };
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
        window.SetStatusText(QStringLiteral("Conversion stopped"));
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
        State().InterfaceRefresh = 2;
        ApplyInterfaceChanges();
        QCOMPARE(State().InterfaceRefresh, 0);
        QCOMPARE(window.Toolbar()->iconSize(), QSize(64, 64));
        QApplication::processEvents();  // the posted size event lays out afresh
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
        drop({b, a, c});
        QCOMPARE(window.InputField()->text(), Q(b));
        QCOMPARE(InputList().size(), size_t(1));
        QCOMPARE(Q(InputList().begin()->first), Q(b));
        // The empty folder box took the file's folder.
        QCOMPARE(window.OutputFolderList()->currentText(), Q(mHome->path()));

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

        QApplication::setActiveWindow(&window);
        window.InputField()->setFocus();
        auto focusIs = [](QWidget* expected) {
            QWidget* focus = QApplication::focusWidget();
            return focus == expected || expected->isAncestorOf(focus);
        };
        QVERIFY(focusIs(window.InputField()));
        for (QWidget* next : {static_cast<QWidget*>(window.OutputFolderList()),
                              static_cast<QWidget*>(window.OutputFormatList()),
                              static_cast<QWidget*>(window.ConvertButton())}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(focusIs(next), qPrintable(next->accessibleName()));
        }
    }
};

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
