#include "ui/mainwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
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
#include "ui/icons.h"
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

// The design's places of the three rows on the panel: label, then field.
// They hold while the font fits 15 pixels above each field; a taller font
// moves the rows down (RowPlaces).
constexpr QRect kLabelPlaces[3] = {{10, 5, 350, 20}, {10, 45, 350, 20}, {10, 85, 350, 20}};
constexpr QRect kFieldPlaces[3] = {{10, 20, 350, 20}, {10, 60, 350, 21}, {10, 100, 350, 21}};
constexpr int kLabelToField = 15;  // the design's room for a label's text
constexpr int kFieldToLabel = 4;   // at least this between a field and the next label
constexpr QRect kConvertButtonPlace{400, 20, 100, 100};
constexpr int kNoticeX = 10, kNoticeFromBottom = 70, kNoticeWidth = 350, kNoticeHeight = 20;
constexpr int kSideButtonAboveField = 1;
constexpr int kSideButtonSize = 24;
constexpr int kFieldMargin = 160;  // fields are W - 160 wide
constexpr int kSideButtonFromRight = 146;
constexpr int kConvertFromRight = 110;
constexpr int kPanelBottomGap = 40;

// The rows for a label font `textHeight` pixels high and fields of the given
// heights: the design's places where the text fits, moved down where not.
struct RowPlaces {
    QRect label[3];
    QRect field[3];
    int bottom = 0;  // below the last field
};
RowPlaces PlaceRows(int textHeight, const int fieldHeights[3]) {
    RowPlaces rows;
    int below = 0;
    for (int i = 0; i < 3; ++i) {
        const int labelY = std::max(kLabelPlaces[i].y(), below + kFieldToLabel);
        const int labelHeight = std::max(kLabelToField, textHeight);
        rows.label[i] = QRect(kLabelPlaces[i].x(), labelY, kLabelPlaces[i].width(), labelHeight);
        const int fieldY = std::max(kFieldPlaces[i].y(), labelY + labelHeight);
        const int fieldHeight = std::max(kFieldPlaces[i].height(), fieldHeights[i]);
        rows.field[i] = QRect(kFieldPlaces[i].x(), fieldY, kFieldPlaces[i].width(), fieldHeight);
        below = fieldY + fieldHeight;
    }
    rows.bottom = below;
    return rows;
}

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

// Enter and Return press the focused button, as Space does: in a main window
// no button is a dialog's default that Enter would reach otherwise.
class EnterClicksFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || (key != Qt::Key_Return && key != Qt::Key_Enter)) return false;
        button->click();
        return true;
    }
};

}  // namespace

MainWindow* MainWindow::Instance() {
    return gInstance;
}

MainWindow::MainWindow() {
    gInstance = this;
    const ConversionSettings& s = Settings();
    setWindowTitle(ToQ(ProductTitle()));
    setWindowIcon(ProgramIcon());
    // The height is fixed, so maximising would only give a wide strip.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    move(s.WindowX, s.WindowY);
    resize(s.WindowWidth, s.WindowHeight);
    setAcceptDrops(true);

    mClient = new QWidget(this);
    setCentralWidget(mClient);
    BuildMenuBar();
    setStatusBar(new QStatusBar(this));
    statusBar()->setSizeGripEnabled(false);
    // A label of its own: a status message would be wiped by menu hovering.
    mStatusText = new QLabel(statusBar());
    statusBar()->addWidget(mStatusText, 1);
    mStatusBarHeight = statusBar()->sizeHint().height();
    CreateControls();
    BuildToolbar();  // sets the fixed height, which needs the rows
    RegisterShortcuts();
    LayOut();
}

QToolButton* MainWindow::SideButton(int index) const {
    if (index < 0 || index > 2 || !mSideButtons[index]) return nullptr;
    const QList<QAction*> actions = mSideButtons[index]->actions();
    return actions.isEmpty()
               ? nullptr
               : qobject_cast<QToolButton*>(mSideButtons[index]->widgetForAction(actions.first()));
}

int MainWindow::FixedHeight() const {
    const int icons =
        std::max(0, ToolbarIconSize(Settings().UiSize) - kIconsTheHeightHoldsWithoutGrowing);
    // Room for the panel's rows under the bars, as the layout gives the panel.
    const int rows = mInputField ? mOutputFormats->geometry().bottom() + 1 : 0;
    const int needed = mMenuBarHeight + mToolbarHeight + mStatusBarHeight + kPanelBottomGap + rows;
    return std::max(kFixedHeight + icons, needed);
}

MainWindow::~MainWindow() {
    if (gInstance == this) gInstance = nullptr;
    // The fields lose the focus as the base class deletes them, which would
    // call our handlers on a window that is no longer one.
    mInputField->disconnect(this);
    mOutputFolders->disconnect(this);
    mOutputFolders->lineEdit()->disconnect(this);
}

void MainWindow::CreateControls() {
    mEnterClicks = new EnterClicksFilter(this);
    mPanel = new QWidget(mClient);
    mPanel->setGeometry(0, mToolbarHeight, width(), height() - 130);

    auto label = [this](const char* key) {
        auto* l = new QLabel(Text("General", key), mPanel);
        // Text at the top of its box, where the design's rows leave it room.
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    mInputLabel = label("Input File");
    mInputField = new QLineEdit(mPanel);
    mInputField->setAcceptDrops(false);  // a dropped file goes to the window's drop
    mInputLabel->setBuddy(mInputField);
    mInputField->setAccessibleName(mInputLabel->text());
    // A typed path counts like a chosen one once the user leaves the field;
    // Enter there converts.
    connect(mInputField, &QLineEdit::editingFinished, this, &MainWindow::TakeTypedInput);
    connect(mInputField, &QLineEdit::returnPressed, this, [this] { RunCommand(14); });
    connect(mInputField, &QLineEdit::textEdited, this, &MainWindow::ClearStaleStatus);

    mFolderLabel = label("Output Folder");
    mOutputFolders = new QComboBox(mPanel);
    // Editable, so a folder can be typed as well as picked.
    mOutputFolders->setEditable(true);
    mOutputFolders->setInsertPolicy(QComboBox::NoInsert);
    mFolderLabel->setBuddy(mOutputFolders);
    mOutputFolders->setAccessibleName(mFolderLabel->text());
    connect(mOutputFolders, &QComboBox::currentTextChanged, this,
            [](const QString& text) { State().OutputFolder = FromQ(text); });
    connect(mOutputFolders, &QComboBox::activated, this, &MainWindow::ClearStaleStatus);
    connect(mOutputFolders->lineEdit(), &QLineEdit::textEdited, this,
            &MainWindow::ClearStaleStatus);

    mFormatLabel = label("Output Format");
    mOutputFormats = new QComboBox(mPanel);
    mFormatLabel->setBuddy(mOutputFormats);
    mOutputFormats->setAccessibleName(mFormatLabel->text());
    connect(mOutputFormats, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        const int entry = mOutputFormats->itemData(index).toInt();
        const auto& formats = vantor::OutputFormatList();
        if (entry >= 0 && static_cast<size_t>(entry) < formats.size())
            Settings().OutputFormat = formats[static_cast<size_t>(entry)];
    });

    // The rows where the font lets the design's places hold, lower where not.
    const int fieldHeights[3] = {mInputField->minimumSizeHint().height(),
                                 mOutputFolders->minimumSizeHint().height(),
                                 mOutputFormats->minimumSizeHint().height()};
    const RowPlaces rows = PlaceRows(mInputLabel->fontMetrics().height(), fieldHeights);
    QLabel* labels[3] = {mInputLabel, mFolderLabel, mFormatLabel};
    QWidget* fields[3] = {mInputField, mOutputFolders, mOutputFormats};
    for (int i = 0; i < 3; ++i) {
        labels[i]->setGeometry(rows.label[i]);
        fields[i]->setGeometry(rows.field[i]);
    }

    mConvertButton = new QPushButton(mPanel);
    mConvertButton->setGeometry(kConvertButtonPlace);
    mConvertButton->setIconSize(QSize(64, 64));
    const QString convert = CommandText(*FindCommand(14));
    mConvertButton->setToolTip(convert);
    mConvertButton->setAccessibleName(convert);
    connect(mConvertButton, &QPushButton::clicked, this, [this] { RunCommand(14); });
    mConvertButton->installEventFilter(mEnterClicks);

    BuildSideButtons();

    mNotice = new QLabel(ToQ(kNoticeLine), mClient);
    mNotice->setEnabled(false);  // a quiet grey line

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
            QAction* action = menu->addAction(SlotIcon(MenuSlot(row.icon)), text);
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
        QAction* action = mToolbar->addAction(SlotIcon(ToolbarSlot(row.icon)), CommandText(row));
        action->setToolTip(CommandText(row));
        connect(action, &QAction::triggered, this, [this, number] { RunCommand(number); });
    }
    mToolbarHeight = mToolbar->sizeHint().height();
    mToolbar->setGeometry(0, 0, width(), mToolbarHeight);
    mToolbar->show();
    setMinimumSize(kMinimumWidth, FixedHeight());
    setMaximumSize(QWIDGETSIZE_MAX, FixedHeight());
}

void MainWindow::BuildSideButtons() {
    QWidget* fields[3] = {mInputField, mOutputFolders, mOutputFormats};
    for (int i = 0; i < 3; ++i) {
        delete mSideButtons[i];
        auto* side = new QToolBar(mPanel);
        side->setMovable(false);
        side->setFloatable(false);
        side->setIconSize(QSize(16, 16));
        side->setStyleSheet(QStringLiteral("QToolBar { border: none; background: transparent; }"));
        const CommandRow& row = *FindCommand(kSideButtonCommands[i]);
        QAction* action = side->addAction(SlotIcon(MenuSlot(row.icon)), CommandText(row));
        action->setToolTip(CommandText(row));
        const int number = row.number;
        connect(action, &QAction::triggered, this, [this, number] { RunCommand(number); });
        side->setGeometry(width() - kSideButtonFromRight, fields[i]->y() - kSideButtonAboveField,
                          kSideButtonSize, kSideButtonSize);
        side->show();
        mSideButtons[i] = side;
        // A toolbar keeps its buttons out of the Tab chain; these browse
        // buttons belong in it, each after its field.
        if (QToolButton* button = SideButton(i)) {
            button->setFocusPolicy(Qt::TabFocus);
            button->installEventFilter(mEnterClicks);
        }
    }
    QWidget* chain[] = {mInputField,    SideButton(0), mOutputFolders, SideButton(1),
                        mOutputFormats, SideButton(2), mConvertButton};
    for (size_t i = 0; i + 1 < std::size(chain); ++i)
        if (chain[i] && chain[i + 1]) setTabOrder(chain[i], chain[i + 1]);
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
    mConvertButton->setIcon(SlotIcon(ButtonSlot("Convert")));
    const QIcon folder = SlotIcon(MenuSlot("FavFolder"));
    // The empty entry of a first run names no folder: no folder picture.
    for (int i = 0; i < mOutputFolders->count(); ++i)
        mOutputFolders->setItemIcon(i, mOutputFolders->itemText(i).isEmpty() ? QIcon() : folder);
    const QIcon format = SlotIcon(MenuSlot("New"));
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
    // Commands that open a modal window give the focus back where it was.
    QPointer<QWidget> focus = QApplication::focusWidget();
    RunCommandNow(command);
    if (command != 0 && command != 3) RestoreFocus(focus);
}

void MainWindow::RestoreFocus(QWidget* previous) {
    if (!isVisible()) return;
    activateWindow();
    if (previous && previous->window() == this && previous->isVisible() && previous->isEnabled())
        previous->setFocus();
    else if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != this)
        mInputField->setFocus();
}

void MainWindow::RunCommandNow(int command) {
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
    QWidget* fields[3] = {mInputField, mOutputFolders, mOutputFormats};
    for (int i = 0; i < 3; ++i)
        mSideButtons[i]->setGeometry(w - kSideButtonFromRight,
                                     fields[i]->y() - kSideButtonAboveField, kSideButtonSize,
                                     kSideButtonSize);
    mConvertButton->move(w - kConvertFromRight, mConvertButton->y());
    // The notice keeps the design's place while it fits above the status
    // bar, and rises with taller bars so its text stays whole.
    const int noticeHeight = std::max(kNoticeHeight, mNotice->fontMetrics().height());
    const int clientHeight = mClient->height();  // the main window's layout has set it
    const int noticeY = std::max(mPanel->geometry().bottom() + 1,
                                 std::min(h - kNoticeFromBottom, clientHeight - noticeHeight));
    mNotice->setGeometry(kNoticeX, noticeY, kNoticeWidth, noticeHeight);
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
