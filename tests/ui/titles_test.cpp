// The titles an X server actually gets, read back from the server: each
// window's title exactly as the design gives it, nothing appended by the
// toolkit. And the message boxes as the real Qt dialogs show them (the
// question icon on Yes/No questions). Runs its own Xvfb; offscreen would
// not show what the platform adds.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/settings.h"
#include "core/state.h"
#include "core/strings.h"
#include "engine/job.h"
#include "platform/qt/dialogs.h"
#include "test_support.h"
#include "ui/aboutbox.h"
#include "ui/builtin_pictures.h"
#include "ui/desktop.h"
#include "ui/mainwindow.h"
#include "ui/messages.h"
#include "ui/optionsdialog.h"
#include "ui/progresswindow.h"
#include "ui/searchdialog.h"

using namespace vantor;

namespace {

// An X server of the test's own on display `number`; ended with the test,
// even when the test is killed. No reset when its last client leaves, or
// the toolkit could arrive in the middle of one after Ready's probe.
class Xvfb {
public:
    explicit Xvfb(int number) : mDisplay(":" + std::to_string(number)) {
        mPid = fork();
        if (mPid != 0) return;
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execlp("Xvfb", "Xvfb", mDisplay.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0",
               "1280x1024x24", static_cast<char*>(nullptr));
        _exit(127);
    }
    ~Xvfb() {
        if (mPid <= 0) return;
        kill(mPid, SIGTERM);
        waitpid(mPid, nullptr, 0);
    }
    // True once it runs and a client can connect to it, within a few seconds.
    bool Ready() {
        for (int i = 0; i < 100 && mPid > 0; ++i) {
            if (waitpid(mPid, nullptr, WNOHANG) == mPid) {  // the number was taken
                mPid = -1;
                return false;
            }
            xcb_connection_t* connection = xcb_connect(mDisplay.c_str(), nullptr);
            const bool ok = !xcb_connection_has_error(connection);
            xcb_disconnect(connection);
            if (ok) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    const std::string& Display() const { return mDisplay; }

private:
    pid_t mPid = -1;
    std::string mDisplay;
};

// The window's _NET_WM_NAME as the server holds it, read over a connection
// of our own; waits a little for the toolkit to send it.
QString ServerTitle(QWidget* window) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) return QStringLiteral("<no connection>");
    auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return value;
    };
    const xcb_atom_t name = atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    QString title;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < until) {
        QApplication::processEvents();
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, xcb_window_t(window->winId()), name, utf8, 0, 1024),
            nullptr);
        if (reply && xcb_get_property_value_length(reply) > 0)
            title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                      xcb_get_property_value_length(reply));
        free(reply);
        if (!title.isEmpty() && title == window->windowTitle()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    xcb_disconnect(connection);
    return title;
}

// Runs `look` on the modal box once it is up, then closes it.
void WhenModalShown(std::function<void(QWidget*)> look) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, look] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        look(modal);
    });
    timer->start(20);
}

}  // namespace

class TitlesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        SetApplicationIdentity();  // as the program's window faces do
        LoadStringTable("");
        LoadBuiltinPictures();
        ResetSettings(false);
        ResetJob();
    }

    void everyWindowHasItsOwnTitleOnly() {
        test::TempDir home;
        Settings().ConfigPath = home.file("config.ini");
        MainWindow window;
        window.SetUp(false);
        QCOMPARE(ServerTitle(&window), QStringLiteral("Tarnwell PSD to DDS 2.2"));

        // The progress window at the end of a run whose one file failed.
        InputList().clear();
        InputList()[home.file("gone.psd")] = InputEntry{1, {}, {}};
        State().OutputFolder = home.path();
        QString progressTitle;
        QString progressShown;
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            ProgressWindow* progress = OpenProgressWindow();
            if (!progress || !progress->OkButton()->isEnabled()) return;
            timer->stop();
            timer->deleteLater();
            progressShown = progress->windowTitle();
            progressTitle = ServerTitle(progress);
            progress->OkButton()->click();
        });
        timer->start(20);
        RunProgressWindow(&window);
        QCOMPARE(progressShown, QStringLiteral("Conversion complete, 1 file failed (1/1)"));
        QCOMPARE(progressTitle, progressShown);

        QString boxTitle;
        WhenModalShown([&](QWidget* box) {
            boxTitle = ServerTitle(box);
            box->close();
        });
        WarningMessage(&window, QStringLiteral("Something to warn about"));
        QCOMPARE(boxTitle, QStringLiteral("Warning"));

        OptionsDialog options(&window);
        options.show();
        QCOMPARE(ServerTitle(&options), QStringLiteral("Preferences..."));
        options.close();
        AboutBox about(&window);
        about.show();
        QCOMPARE(ServerTitle(&about), QStringLiteral("About..."));
        about.close();
        ConverterSearchDialog search(&window);
        search.show();
        QCOMPARE(ServerTitle(&search), QStringLiteral("Find a File Converter"));
        search.close();
    }

    // Yes/No questions carry the question icon; the answer comes back.
    void questionsShowTheQuestionIcon() {
        QWidget owner;
        owner.show();
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        WhenModalShown([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return;
            icon = box->icon();
            box->button(QMessageBox::Yes)->click();
        });
        const MessageAnswer answer =
            CurrentDialogs().Message(&owner, MessageKind::Question, QStringLiteral("Warning"),
                                     QStringLiteral("Do you want to break the conversion?"));
        QCOMPARE(icon, QMessageBox::Question);
        QCOMPARE(answer, MessageAnswer::Yes);
    }
};

int main(int argc, char** argv) {
    // Other programs on the machine run X servers too, some on displays
    // this test cannot see the lock files of: a number well away from the
    // usual ones, another one when it is taken.
    std::unique_ptr<Xvfb> server;
    std::srand(static_cast<unsigned>(getpid()));
    for (int attempt = 0; attempt < 8 && !server; ++attempt) {
        server = std::make_unique<Xvfb>(200 + std::rand() % 700);
        if (!server->Ready()) server.reset();
    }
    if (!server) {
        std::fprintf(stderr, "Xvfb did not start: the titles cannot be read\n");
        return 1;
    }
    setenv("DISPLAY", server->Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    TitlesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "titles_test.moc"
