#include "ui/desktop.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/config.h"
#include "core/product.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/strings.h"
#include "engine/conversion_run.h"
#include "formats/catalogue.h"
#include "platform/files.h"
#include "platform/handoff.h"
#include "platform/jpeg_write.h"
#include "platform/qt/display_check.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "ui/builtin_pictures.h"
#include "ui/icons.h"
#include "ui/mainwindow.h"
#include "ui/qtext.h"
#include "ui/themes.h"

namespace vantor {
namespace {

// One QApplication for the window faces, with the primary screen's size
// handed to the settings' centring.
std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv) {
    std::string display;
    switch (CheckDisplay(display)) {
        case DisplayState::Usable:
            break;
        case DisplayState::Missing:
            std::fprintf(stderr, "%s: no display found, the window cannot open (see %s -h)\n",
                         kShortName, kShortName);
            return nullptr;
        case DisplayState::Unreachable:
            std::fprintf(stderr,
                         "%s: the display %s does not let us in, the window cannot open (see %s "
                         "-h)\n",
                         kShortName, display.c_str(), kShortName);
            return nullptr;
    }
    auto app = std::make_unique<QApplication>(argc, argv);
    SetApplicationIdentity();
    SetScreenSizeProvider([]() -> std::optional<ScreenSize> {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) return std::nullopt;
        return ScreenSize{screen->size().width(), screen->size().height()};
    });
    return app;
}

// A termination request (a session logging out, `kill`) closes the window
// the orderly way, so config.ini is still saved. The handler only writes to
// a pipe; the event loop does the rest.
int gTermPipe[2] = {-1, -1};

void OnTerminate(int) {
    const char byte = 1;
    (void)!write(gTermPipe[1], &byte, 1);
}

// Installed first thing, so a request that comes while the window is still
// being built waits in the pipe instead of killing the process.
void CatchTerminate() {
    if (pipe2(gTermPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void CloseOnTerminate(QObject* owner) {
    if (gTermPipe[0] < 0) return;
    auto* notifier = new QSocketNotifier(gTermPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [] {
        char byte = 0;
        while (read(gTermPipe[0], &byte, 1) > 0) {
        }
        StopConversion();  // a run in progress ends after its file
        QCoreApplication::quit();
    });
}

// The screenshot's address line, drawn the way the product pages show it.
void DrawWebAddress(QImage& picture) {
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QString address = QString::fromLatin1(kWebAddress);
    const QFontMetrics metrics(font);
    const int x = picture.width() - metrics.horizontalAdvance(address) - 35;
    const int top = picture.height() - 26;
    painter.drawText(x, top + metrics.ascent(), address);
}

bool SaveJpegPicture(const QImage& picture, const std::string& path) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    return WriteJpeg(path, rgb.width(), rgb.height(), rgb.constBits(),
                     static_cast<int>(rgb.bytesPerLine()), 90);  // 9 on a 0-to-10 scale
}

// The window as the screen shows it: with its frame when an X window
// manager draws one, else (no window manager, offscreen) the window alone.
QImage CaptureWindow(MainWindow& window) {
    const QRect frame = window.frameGeometry();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && frame != window.geometry() &&
        window.screen())
        return window.screen()
            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
            .toImage();
    return window.grab().toImage();
}

// Files that a later start hands over come in through the socket beside
// the instance lock; each connection is read as it arrives.
void ListenForHandedFiles(MainWindow& window, HandoffListener& listener) {
    if (!listener.Listen(HandoffSocketPath(ProductTitle())))
        return;  // "Open with" then ends unheard
    auto* notifier = new QSocketNotifier(listener.Descriptor(), QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window,
                     [&window, &listener] { window.TakeHandedFiles(listener.Accept()); });
}

}  // namespace

void SetApplicationIdentity() {
    QApplication::setApplicationName(QString::fromLatin1(kShortName));
    // No display name: the platform would append it to every title, and
    // the design's titles are whole as they are. The desktop entry's name
    // ties the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kShortName));
    QApplication::setWindowIcon(ProgramIcon());
}

void WindowShutdown(const MainWindow& window) {
    window.RecordWindowPlace();
    (void)SaveConfigAtShutdown();  // a failed save keeps the old file
}

void RunDesktop(int argc, char** argv, const std::string& input) {
    CatchTerminate();
    std::unique_ptr<QApplication> app = MakeApplication(argc, argv);
    if (!app) return;
    (void)MakeConfigPath();
    LoadConfig();
    LoadStringTable("");
    LoadBuiltinPictures();
    ScanThemes();
    ApplyTheme(true, true, true);

    HandoffListener handoff;  // before the window, whose notifier reads it
    MainWindow window;
    // Before the set-up, whose update question would keep "Open with" out.
    ListenForHandedFiles(window, handoff);
    window.SetUp(State().CommandLineMode != "T");
    // Taken as a drop: or the status bar says why not.
    if (!input.empty()) window.DroppedFiles(ToQ(input));
    CloseOnTerminate(&window);
    QApplication::exec();
    WindowShutdown(window);
}

void RunScreenshotMode(int argc, char** argv, const std::string& given) {
    State().CommandLineMode.assign(1, 'T');  // the screenshot marker
    std::string folder = given.empty() ? State().ProgramFolder : given;
    folder = WithTrailingSlash(folder);
    if (!FolderExists(folder)) return;
    std::unique_ptr<QApplication> app = MakeApplication(argc, argv);
    if (!app) return;
    LoadBuiltinPictures();
    ScanThemes();
    ApplyTheme(true, true, true);

    ConversionSettings& s = Settings();
    s.WindowX = 400;
    s.WindowY = 400;
    s.WindowWidth = 510;
    s.WindowHeight = 260;
    s.IsMaximized = 0;
    MainWindow window;
    window.SetUp(false);
    window.activateWindow();

    const auto& formats = InputFormatList();
    const std::string extension =
        formats[static_cast<size_t>(RandomInt(0, static_cast<int32_t>(formats.size()) - 1))];
    window.InputField()->setText(QStringLiteral("/images/tarnwell.") + ToQ(extension));
    QComboBox* folders = window.OutputFolderList();
    folders->insertItem(0, SlotIcon(MenuSlot("FavFolder")), QStringLiteral("/converted/"));
    folders->setCurrentIndex(0);
    window.OutputFormatList()->setFocus();
    folders->setFocus();
    window.ConvertButton()->setFocus();

    QEventLoop wait;
    QTimer::singleShot(500, &wait, &QEventLoop::quit);
    wait.exec();

    QImage picture = CaptureWindow(window);
    DrawWebAddress(picture);
    if (!SaveJpegPicture(picture, folder + "vantor1.jpg")) return;
    const double ratio = static_cast<double>(picture.width()) / picture.height();
    const QImage small =
        picture.scaled(180, qRound(180 / ratio), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    (void)SaveJpegPicture(small, folder + "vantor1x.jpg");
}

}  // namespace vantor
