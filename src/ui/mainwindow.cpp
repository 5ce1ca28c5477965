#include "ui/mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <algorithm>

#include "core/product.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/web_addresses.h"
#include "engine/job.h"
#include "platform/files.h"
#include "platform/qt/browser.h"
#include "ui/builtin_pictures.h"
#include "ui/format_choice.h"
#include "ui/hooks.h"
#include "ui/pictures.h"
#include "ui/qtext.h"
#include "ui/themes.h"

namespace vantor {
namespace {

// Fixed sizes of the window.
constexpr int kMinimumWidth = 510;
constexpr int kFixedHeight = 260;
// The fixed height has room for toolbar icons up to this size; larger ones
// add their extra pixels, or the panel's rows would be cut off at the bottom.
constexpr int kIconsTheHeightHoldsWithoutGrowing = 32;

int FixedHeight() {
    return kFixedHeight +
           std::max(0, ToolbarIconSize(Settings().UiSize) - kIconsTheHeightHoldsWithoutGrowing);
}

// Places of the controls on the panel and in the client area.
constexpr QRect kInputLabelPlace{10, 5, 350, 20};
constexpr QRect kInputFieldPlace{10, 20, 350, 20};
constexpr QRect kFolderLabelPlace{10, 45, 350, 20};
constexpr QRect kFolderListPlace{10, 60, 350, 21};
constexpr QRect kFormatLabelPlace{10, 85, 350, 20};
constexpr QRect kFormatListPlace{10, 100, 350, 21};
constexpr QRect kConvertButtonPlace{400, 20, 100, 100};
constexpr int kNoticeX = 10, kNoticeFromBottom = 70, kNoticeWidth = 350, kNoticeHeight = 20;
constexpr int kSideButtonY[3] = {19, 59, 99};
constexpr int kSideButtonSize = 24;
constexpr int kFieldMargin = 160;  // fields are W - 160 wide
constexpr int kSideButtonFromRight = 146;
constexpr int kConvertFromRight = 110;
constexpr int kPanelBottomGap = 40;

// The command table: number, text key of the Menu group, shortcut, icon.
struct CommandRow {
    int number;
    const char* key;
    const char* shortcut;  // nullptr when none
    const char* icon;
};
const CommandRow kCommands[] = {
    {0, "New", "Ctrl+N", "New"},
    {3, "Exit", "Alt+X", "Exit"},
    {5, "Select Input File", nullptr, "Add"},
    {7, "Select Output Folder", nullptr, "OutFolder"},
    {8, "Output Format Options", nullptr, "OutFormat"},
    {14, "Convert", "F5", "Convert"},
    {16, "Custom Converter", nullptr, "CustomConverter"},
    {17, "Preferences", nullptr, "Preferences"},
    {18, "Manual", "F1", "Help"},
    {21, "Send Feedback", nullptr, "Email"},
    {22, "Visit Homepage", nullptr, "Web"},
    {23, "Check For New Version", nullptr, "Updates"},
    {24, "About", nullptr, "About"},
};
constexpr int kSeparator = -1;

const CommandRow* FindCommand(int number) {
    for (const CommandRow& row : kCommands)
        if (row.number == number) return &row;
    return nullptr;
}

struct MenuRow {
    const char* titleKey;
    std::vector<int> commands;
};
const MenuRow kMenus[] = {
    {"File", {0, kSeparator, 5, 7, kSeparator, 3}},
    {"Converter", {14, kSeparator, 16, kSeparator, 17}},
    {"Help", {18, kSeparator, 21, 22, 23, kSeparator, 24}},
};
const int kToolbarCommands[] = {0,  5,          7,  kSeparator, 17, kSeparator,
                                14, kSeparator, 18, 21,         22, 23};
const int kSideButtonCommands[3] = {5, 7, 8};

QString CommandText(const CommandRow& row) {
    return Text("Menu", row.key);
}

MainWindow* gInstance = nullptr;

}  // namespace

MainWindow* MainWindow::Instance() {
    return gInstance;
}

MainWindow::MainWindow() {
    gInstance = this;
    const ConversionSettings& s = Settings();
    setWindowTitle(ToQ(ProductTitle()));
    setMinimumSize(kMinimumWidth, FixedHeight());
    setMaximumSize(QWIDGETSIZE_MAX, FixedHeight());
    move(s.WindowX, s.WindowY);
    resize(s.WindowWidth, s.WindowHeight);
    setAcceptDrops(true);

    mClient = new QWidget(this);
    setCentralWidget(mClient);
    BuildMenuBar();
    BuildToolbar();
    setStatusBar(new QStatusBar(this));
    statusBar()->setSizeGripEnabled(false);
    // A label of its own: a status message would be wiped by menu hovering.
    mStatusText = new QLabel(statusBar());
    statusBar()->addWidget(mStatusText, 1);
    mStatusBarHeight = statusBar()->sizeHint().height();
    CreateControls();
    RegisterShortcuts();
    LayOut();
}

MainWindow::~MainWindow() {
    if (gInstance == this) gInstance = nullptr;
}

void MainWindow::CreateControls() {
    mPanel = new QWidget(mClient);
    mPanel->setGeometry(0, mToolbarHeight, width(), height() - 130);

    auto label = [this](const QRect& place, const char* key) {
        auto* l = new QLabel(Text("General", key), mPanel);
        l->setGeometry(place);
        return l;
    };
    mInputLabel = label(kInputLabelPlace, "Input File");
    mInputField = new QLineEdit(mPanel);
    mInputField->setGeometry(kInputFieldPlace);
    mInputField->setAcceptDrops(false);  // a dropped file goes to the window's drop
    mInputLabel->setBuddy(mInputField);
    mInputField->setAccessibleName(mInputLabel->text());

    mFolderLabel = label(kFolderLabelPlace, "Output Folder");
    mOutputFolders = new QComboBox(mPanel);
    // Editable, so a folder can be typed as well as picked.
    mOutputFolders->setEditable(true);
    mOutputFolders->setInsertPolicy(QComboBox::NoInsert);
    mOutputFolders->setGeometry(kFolderListPlace);
    mFolderLabel->setBuddy(mOutputFolders);
    mOutputFolders->setAccessibleName(mFolderLabel->text());
    connect(mOutputFolders, &QComboBox::currentTextChanged, this,
            [](const QString& text) { State().OutputFolder = FromQ(text); });

    mFormatLabel = label(kFormatLabelPlace, "Output Format");
    mOutputFormats = new QComboBox(mPanel);
    mOutputFormats->setGeometry(kFormatListPlace);
    mFormatLabel->setBuddy(mOutputFormats);
    mOutputFormats->setAccessibleName(mFormatLabel->text());
    connect(mOutputFormats, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        const int entry = mOutputFormats->itemData(index).toInt();
        const auto& formats = vantor::OutputFormatList();
        if (entry >= 0 && static_cast<size_t>(entry) < formats.size())
            Settings().OutputFormat = formats[static_cast<size_t>(entry)];
    });

    mConvertButton = new QPushButton(mPanel);
    mConvertButton->setGeometry(kConvertButtonPlace);
    mConvertButton->setIconSize(QSize(64, 64));
    const QString convert = CommandText(*FindCommand(14));
    mConvertButton->setToolTip(convert);
    mConvertButton->setAccessibleName(convert);
    connect(mConvertButton, &QPushButton::clicked, this, [this] { RunCommand(14); });

    BuildSideButtons();

    mNotice = new QLabel(ToQ(kNoticeLine), mClient);
    mNotice->setEnabled(false);  // a quiet grey line

    setTabOrder(mInputField, mOutputFolders);
    setTabOrder(mOutputFolders, mOutputFormats);
    setTabOrder(mOutputFormats, mConvertButton);
    RefreshControlImages();
}

void MainWindow::BuildMenuBar() {
    QMenuBar* bar = new QMenuBar(this);  // setMenuBar frees the old one
    for (const MenuRow& menuRow : kMenus) {
        // The "&" lets Alt and the first letter open the menu from the keyboard.
        QMenu* menu = bar->addMenu(QStringLiteral("&") + Text("Menu", menuRow.titleKey));
        for (int number : menuRow.commands) {
            if (number == kSeparator) {
                menu->addSeparator();
                continue;
            }
            const CommandRow& row = *FindCommand(number);
            QString text = CommandText(row);
            text.replace(QLatin1Char('&'), QStringLiteral("&&"));
            if (row.shortcut) text += QLatin1Char('\t') + QString::fromLatin1(row.shortcut);
            QAction* action = menu->addAction(QIcon(Picture(MenuSlot(row.icon))), text);
            connect(action, &QAction::triggered, this, [this, number] { RunCommand(number); });
        }
    }
    setMenuBar(bar);
    mMenuBarHeight = bar->sizeHint().height();
}

void MainWindow::BuildToolbar() {
    delete mToolbar;
    mToolbar = new QToolBar(mClient);
    mToolbar->setMovable(false);
    mToolbar->setFloatable(false);
    const int size = ToolbarIconSize(Settings().UiSize);
    mToolbar->setIconSize(QSize(size, size));
    for (int number : kToolbarCommands) {
        if (number == kSeparator) {
            mToolbar->addSeparator();
            continue;
        }
        const CommandRow& row = *FindCommand(number);
        QAction* action =
            mToolbar->addAction(QIcon(Picture(ToolbarSlot(row.icon))), CommandText(row));
        action->setToolTip(CommandText(row));
        connect(action, &QAction::triggered, this, [this, number] { RunCommand(number); });
    }
    mToolbarHeight = mToolbar->sizeHint().height();
    mToolbar->setGeometry(0, 0, width(), mToolbarHeight);
    mToolbar->show();
    setMinimumHeight(FixedHeight());
    setMaximumHeight(FixedHeight());
}

void MainWindow::BuildSideButtons() {
    for (int i = 0; i < 3; ++i) {
        delete mSideButtons[i];
        auto* side = new QToolBar(mPanel);
        side->setMovable(false);
        side->setFloatable(false);
        side->setIconSize(QSize(16, 16));
        side->setStyleSheet(QStringLiteral("QToolBar { border: none; background: transparent; }"));
        const CommandRow& row = *FindCommand(kSideButtonCommands[i]);
        QAction* action = side->addAction(QIcon(Picture(MenuSlot(row.icon))), CommandText(row));
        action->setToolTip(CommandText(row));
        const int number = row.number;
        connect(action, &QAction::triggered, this, [this, number] { RunCommand(number); });
        side->setGeometry(width() - kSideButtonFromRight, kSideButtonY[i], kSideButtonSize,
                          kSideButtonSize);
        side->show();
        mSideButtons[i] = side;
    }
}

void MainWindow::RegisterShortcuts() {
    for (const CommandRow& row : kCommands) {
        if (!row.shortcut) continue;
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(row.shortcut)), this);
        const int number = row.number;
        connect(shortcut, &QShortcut::activated, this, [this, number] { RunCommand(number); });
    }
}

void MainWindow::RefreshControlImages() {
    mConvertButton->setIcon(QIcon(Picture(ButtonSlot("Convert"))));
    const QIcon folder(Picture(MenuSlot("FavFolder")));
    for (int i = 0; i < mOutputFolders->count(); ++i) mOutputFolders->setItemIcon(i, folder);
    const QIcon format(Picture(MenuSlot("New")));
    for (int i = 0; i < mOutputFormats->count(); ++i) mOutputFormats->setItemIcon(i, format);
}

void MainWindow::SetUp(bool startUpdateCheck) {
    InputCatalogue();  // the format tables
    OutputCatalogue();
    if (Settings().IsMaximized) setWindowState(windowState() | Qt::WindowMaximized);
    if (Settings().RecentOutFolders.empty()) mOutputFolders->insertItem(0, QString());
    FillOutputFormatChoice(mOutputFormats, true);
    RefreshControlImages();
    New();
    show();
    PostLayout();
    if (startUpdateCheck) CheckForUpdates(this, true);
}

void MainWindow::New() {
    FillOutputFolderChoice();
    ResetJob();
    mInputField->clear();
    mOutputFolders->setEditText(QString());
    SetStatusText(Text("General", "Ready"));
    mInputField->setFocus();
}

void MainWindow::RunCommand(int command) {
    switch (command) {
        case 0:
            New();
            break;
        case 3:
            close();
            break;
        case 5:
            (void)ChooseInputFile();
            break;
        case 7:
            ChooseOutputFolder();
            break;
        case 8:
            State().OptionsStartPage = 3;  // the Output page
            RunOptionsDialog(this);
            break;
        case 14:
            LaunchConversion();
            break;
        case 16:
            RunConverterSearch(this);
            break;
        case 17:
            RunOptionsDialog(this);
            break;
        case 18:
            OpenManual();
            break;
        case 21:
            OpenInBrowser(SupportMailUrl() + "?subject=" + ProductTitle() + " Feedback");
            break;
        case 22:
            OpenInBrowser(kWebAddress);
            break;
        case 23:
            CheckForUpdates(this, false);
            break;
        case 24:
            RunAboutBox(this);
            break;
        default:
            break;
    }
}

void MainWindow::OpenManual() {
    // A missing manual is ignored, as the design says of the help file.
    const std::string manual = State().ProgramFolder + "vantor.html";
    if (FileExists(manual)) OpenInBrowser(manual);
}

QString MainWindow::StatusText() const {
    return mStatusText->text();
}

void MainWindow::SetStatusText(const QString& text) {
    mStatusText->setText(text);
}

void MainWindow::PostLayout() {
    QCoreApplication::postEvent(this, new QResizeEvent(size(), size()));
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    LayOut();
}

void MainWindow::LayOut() {
    if (!mPanel) return;
    const int w = width();
    const int h = height();  // the client area plus the menu bar
    mToolbar->setGeometry(0, 0, w, mToolbarHeight);
    mPanel->setGeometry(0, mToolbarHeight, w,
                        h - mMenuBarHeight - mToolbarHeight - mStatusBarHeight - kPanelBottomGap);
    for (QWidget* field :
         {static_cast<QWidget*>(mInputField), static_cast<QWidget*>(mOutputFolders),
          static_cast<QWidget*>(mOutputFormats)})
        field->resize(w - kFieldMargin, field->height());
    for (int i = 0; i < 3; ++i)
        mSideButtons[i]->setGeometry(w - kSideButtonFromRight, kSideButtonY[i], kSideButtonSize,
                                     kSideButtonSize);
    mConvertButton->move(w - kConvertFromRight, mConvertButton->y());
    mNotice->setGeometry(kNoticeX, h - kNoticeFromBottom, kNoticeWidth, kNoticeHeight);
    update();
}

void MainWindow::RecordWindowPlace() const {
    ConversionSettings& s = Settings();
    if (isMinimized()) return;
    if (isMaximized()) {
        s.IsMaximized = 1;
        return;
    }
    s.IsMaximized = 0;
    s.WindowX = x();
    s.WindowY = y();
    s.WindowWidth = width();
    s.WindowHeight = height();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    DroppedFiles(paths.join(QLatin1Char('\n')));
}

}  // namespace vantor
