// The about box, "Find a File Converter" and the uninstall page, driven with
// keys and clicks; the browser hook shows what would have been opened.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "core/strings.h"
#include "platform/qt/browser.h"
#include "platform/qt/scripted_dialogs.h"
#include "test_support.h"
#include "ui/aboutbox.h"
#include "ui/desktop.h"
#include "ui/pictures.h"
#include "ui/searchdialog.h"
#include "ui/uninstallpage.h"

using namespace vantor;

namespace {

// Runs `act` on the uninstall page once RunUninstallPage has shown it.
void WhenPageShown(std::function<void(UninstallPage*)> act) {
    // The timer lives on the heap and polls every 20 ms. It is armed before RunUninstallPage is
    // called, so each check runs on events processed while that call is still in progress.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* page = qobject_cast<UninstallPage*>(w);
            // The visibility test skips a page that exists but is not yet shown, so `act` only
            // ever gets a page on screen.
            if (page && page->isVisible()) {
                timer->stop();
                // Stopping first and deleting later makes `act` run at most once; deleteLater
                // avoids destroying the timer inside its own timeout handler.
                timer->deleteLater();
                act(page);
                return;
            }
        }
    });
    timer->start(20);
}

}  // namespace

class SmallWindowsTest : public QObject {
    Q_OBJECT

    QStringList mOpened;

private slots:
    void initTestCase() {
        LoadStringTable("");
        // Every address passed to the browser hook is appended to mOpened, so each test compares
        // what would have been opened.
        SetBrowserHook([this](const QString& url) { mOpened << url; });
    }
    // Cleared before every test function and every data row, so opened addresses never carry over
    // between them.
    void init() { mOpened.clear(); }

    void aboutBoxShowsTheProductAndItsLinks() {
        QPixmap banner(360, 40);
        banner.fill(Qt::darkGreen);
        // Slot 0 gets a 360 x 40 banner before the box is built; the size check below expects the
        // box at 360 x 240.
        SetPicture(0, banner);
        QWidget owner;
        owner.show();
        AboutBox box(&owner);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.windowTitle(), QStringLiteral("About..."));
        QCOMPARE(box.size(), QSize(360, 240));
        QStringList texts;
        for (QLabel* label : box.findChildren<QLabel*>()) texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("Tarnwell PSD to DDS 2.2")));
        QVERIFY(texts.contains(QStringLiteral("Web:")));
        QVERIFY(texts.contains(QStringLiteral("E-mail:")));
        // The web link's rich text is expected to carry the colour #0000ff.
        QVERIFY(box.webLink()->text().contains(QStringLiteral("#0000ff")));

        // Both clicks land at (10, 10) inside the link labels. Both addresses are expected in
        // click order, and the box must stay open afterwards.
        QTest::mouseClick(box.webLink(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseClick(box.mailLink(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(mOpened, (QStringList{QStringLiteral("https://www.tarnwell.example/"),
                                       QStringLiteral("mailto:support@tarnwell.example")}));
        QVERIFY(box.isVisible());

        // Return, Escape and the OK button must each hide the box, and only Return's result is
        // checked as Accepted. show() reopens the same instance between attempts.
        QTest::keyClick(&box, Qt::Key_Return);
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
        box.show();
        QTest::keyClick(&box, Qt::Key_Escape);
        QVERIFY(!box.isVisible());
        box.show();
        QTest::mouseClick(box.okButton(), Qt::LeftButton);
        QVERIFY(!box.isVisible());
    }

    void aboutBoxWithoutBannerStillOpens() {
        // Empties the banner slot the previous test filled, so this checks that the box builds and
        // closes with no picture.
        ClearPictures();
        AboutBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::keyClick(&box, Qt::Key_Escape);
        QVERIFY(!box.isVisible());
    }

    void converterSearch_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("opened");  // empty: the warning instead
        // Expected cleaning, traced: ".PSD" loses its dot and keeps its case, giving PSD; "j p g"
        // gives jpg and " .png" gives png. Punctuation alone, accented letters alone and empty
        // input all leave a field counted as empty, which should produce the warning.
        QTest::newRow("typed case kept")
            << QStringLiteral(".PSD") << QStringLiteral("dds")
            << QStringLiteral("https://www.tarnwell.example/find/PSD-dds/");
        QTest::newRow("spaces dropped")
            << QStringLiteral("j p g") << QStringLiteral(" .png")
            << QStringLiteral("https://www.tarnwell.example/find/jpg-png/");
        QTest::newRow("from empty") << QString() << QStringLiteral("dds") << QString();
        QTest::newRow("from punctuation")
            << QStringLiteral(".,-") << QStringLiteral("dds") << QString();
        QTest::newRow("to accented only")
            << QStringLiteral("psd") << QStringLiteral("\u00e9\u00e8") << QString();
    }
    void converterSearch() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, opened);
        ScriptedDialogs dialogs;
        ConverterSearchDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Find a File Converter"));
        QCOMPARE(dialog.size(), QSize(370, 60));
        // Focus must start in the from field so keyClicks type there; the Tab that follows moves
        // on to the to field.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.fromField()));
        QTest::keyClicks(dialog.fromField(), from);
        QTest::keyClick(dialog.fromField(), Qt::Key_Tab);
        // QTest types ASCII only; other letters arrive as an input method would.
        bool ascii = true;
        for (const QChar c : to) ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(dialog.toField(), to);
        else
            dialog.toField()->insert(to);
        QTest::keyClick(dialog.toField(), Qt::Key_Return);
        // An empty expected address selects the warning path: exactly one warning box with the
        // fixed text, the dialog still open and nothing opened.
        if (opened.isEmpty()) {
            QCOMPARE(dialogs.shown.size(), size_t(1));
            QCOMPARE(int(dialogs.shown[0].kind), int(MessageKind::Warning));
            QCOMPARE(dialogs.shown[0].text,
                     QStringLiteral("Please, fill all required fields and try again!"));
            QVERIFY(dialog.isVisible());
            QVERIFY(mOpened.isEmpty());
        } else {
            QVERIFY(dialogs.shown.empty());
            QVERIFY(!dialog.isVisible());
            QCOMPARE(mOpened, QStringList{opened});
        }
    }

    // Escape must close the dialog without opening anything, even with text already typed.
    void converterSearchEscapeOpensNothing() {
        ConverterSearchDialog dialog;
        dialog.show();
        QTest::keyClicks(dialog.fromField(), QStringLiteral("psd"));
        QTest::keyClick(dialog.fromField(), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QVERIFY(mOpened.isEmpty());
    }

    void uninstallPage_data() {
        QTest::addColumn<int>("action");  // 0 Next ticked, 1 Next unticked, 2 close box
        QTest::addColumn<bool>("opens");
        QTest::newRow("ticked, Next") << 0 << true;
        QTest::newRow("unticked, Next") << 1 << false;
        QTest::newRow("close box") << 2 << false;
    }
    void uninstallPage() {
        QFETCH(int, action);
        QFETCH(bool, opens);
        // XDG_CONFIG_HOME is overwritten to point at an empty temporary folder, so the last check
        // can prove that no configuration was written there.
        test::TempDir home;
        setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
        QSize size;
        bool ticked = false;
        // The lambda captures locals by reference; they are read only after RunUninstallPage
        // returns. `ticked` is read before any click, so the box is expected ticked on opening,
        // and action 1 unticks it before Next.
        WhenPageShown([&](UninstallPage* page) {
            size = page->size();
            ticked = page->visitBox()->isChecked();
            if (action == 1) QTest::mouseClick(page->visitBox(), Qt::LeftButton);
            if (action == 2)
                page->close();
            else
                QTest::mouseClick(page->nextButton(), Qt::LeftButton);
        });
        // argv needs writable char arrays because it is char**. The count of 2 covers the program
        // name and "-U", and argv ends with nullptr.
        char name[] = "vantor";
        char option[] = "-U";
        char* argv[] = {name, option, nullptr};
        RunUninstallPage(2, argv);
        QCOMPARE(size, QSize(300, 100));
        QVERIFY(ticked);
        QCOMPARE(mOpened, opens ? QStringList{QStringLiteral(
                                      "https://www.tarnwell.example/vantor/uninstall.html")}
                                : QStringList{});
        QVERIFY(std::filesystem::is_empty(home.path()));  // no configuration written
    }
};

QTEST_MAIN(SmallWindowsTest)
#include "small_windows_test.moc"
