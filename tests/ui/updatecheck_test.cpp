// The update check as the user meets it: its three boxes against a server
// on 127.0.0.1, the download page on yes, and when the automatic check asks.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdlib>

#include "core/settings.h"
#include "core/state.h"
#include "core/strings.h"
#include "core/web_addresses.h"
#include "loopback_server.h"
#include "platform/clock.h"
#include "platform/qt/browser.h"
#include "platform/qt/scripted_dialogs.h"
#include "ui/hooks.h"

using namespace vantor;
using vantor::test::LoopbackServer;

namespace {

// A minimal HTTP/1.0 response head ending in a blank line; the body with the version number
// follows it. The "no blank line" row omits this separator and expects the error box.
const std::string kHeaders = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";

}  // namespace

class UpdateCheckTest : public QObject {
    Q_OBJECT

    QStringList mOpened;

    // The check is expected to fetch from the address in VANTOR_UPDATE_URL; the overwrite replaces
    // the closed-port default.
    void pointAt(const LoopbackServer& server) {
        setenv("VANTOR_UPDATE_URL", server.url().c_str(), 1);
    }

private slots:
    void initTestCase() {
        LoadStringTable("");
        // Never the real host: a closed local port unless a test says otherwise.
        setenv("VANTOR_UPDATE_URL", "http://127.0.0.1:9/files/vantor.dat", 1);
        SetBrowserHook([this](const QString& url) { mOpened << url; });
    }
    // Resets state, settings and the recorded addresses, so each row starts with no update date or
    // mode left over.
    void init() {
        ResetStateForTests();
        ResetSettings(false);
        mOpened.clear();
    }

    void onDemandBoxes_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("opensDownload");
        // Adds one data row: the raw reply bytes, the expected box kind, title and text, the
        // scripted answer and whether the download page opens.
        const auto row = [](const char* name, const std::string& reply, MessageKind kind,
                            const char* title, const char* text, bool yes, bool opens) {
            QTest::newRow(name) << QString::fromStdString(reply) << int(kind)
                                << QString::fromUtf8(title) << QString::fromUtf8(text) << yes
                                << opens;
        };
        const char* newText =
            "A new version of Tarnwell PSD to DDS is available! Are you ready to download it "
            "right now?";
        const char* noText =
            "There is no update of Tarnwell PSD to DDS yet. You're using the most recent version.";
        // 221 is the only body expected to offer the update; 220 and 219 give "No Update". "2.3"
        // is expected to read as 2, which is not newer, so it also gives "No Update".
        row("221, yes", kHeaders + "221", MessageKind::Question, "New Update", newText, true, true);
        row("221, no", kHeaders + "221", MessageKind::Question, "New Update", newText, false,
            false);
        row("220", kHeaders + "220", MessageKind::Information, "No Update", noText, true, false);
        row("219", kHeaders + "219", MessageKind::Information, "No Update", noText, true, false);
        row("2.3 reads as 2", kHeaders + "2.3", MessageKind::Information, "No Update", noText, true,
            false);
        row("no blank line", "HTTP/1.0 200 OK\r\n221", MessageKind::Error, "Error",
            "Internet connection problems!", true, false);
        row("not a number", kHeaders + "abc", MessageKind::Error, "Error",
            "Internet connection problems!", true, false);
    }
    void onDemandBoxes() {
        QFETCH(QString, reply);
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, answerYes);
        QFETCH(bool, opensDownload);
        // The server answers its one connection with the row's reply, and the scripted dialogs
        // give the row's answer to the question box.
        LoopbackServer server({{reply.toStdString()}});
        pointAt(server);
        ScriptedDialogs dialogs;
        dialogs.answers = {answerYes ? MessageAnswer::Yes : MessageAnswer::No};
        CheckForUpdates(nullptr, false);
        QCOMPARE(dialogs.shown.size(), size_t(1));
        QCOMPARE(int(dialogs.shown[0].kind), kind);
        QCOMPARE(dialogs.shown[0].title, title);
        QCOMPARE(dialogs.shown[0].text, text);
        const QStringList expected =
            opensDownload ? QStringList{QStringLiteral("https://www.tarnwell.example/vantor/")}
                          : QStringList{};
        QCOMPARE(mOpened, expected);
        // The request line must be a GET of the path taken from the URL, over HTTP/1.0.
        QVERIFY(server.request().starts_with("GET /files/vantor.dat HTTP/1.0\r\n"));
    }

    // The server accepts the connection but never replies. The error box is expected after at
    // least 10 and under 15 seconds, and the elapsed time is logged either way.
    void silentServerGivesTheErrorAfterTenSeconds() {
        LoopbackServer server({}, LoopbackServer::After::StaySilent);
        pointAt(server);
        ScriptedDialogs dialogs;
        QElapsedTimer timer;
        timer.start();
        CheckForUpdates(nullptr, false);
        const qint64 ms = timer.elapsed();
        qInfo("silent server: error box after %lld ms", ms);
        QCOMPARE(dialogs.shown.size(), size_t(1));
        QCOMPARE(dialogs.shown[0].text, QStringLiteral("Internet connection problems!"));
        QVERIFY(ms >= 10000);
        QVERIFY(ms < 15000);
    }

    // With UpdateRange 0 and a date 25 hours back, the check is due. "No" must set UpdateDate to
    // now, within 2 seconds, so a second call the same day asks nothing. Zero connections shows
    // that neither call fetched.
    void automaticCheckAsksOnlyWhenDue() {
        LoopbackServer server({{kHeaders + "220"}});
        pointAt(server);
        ConversionSettings& settings = Settings();

        // Due (a day and an hour ago): asks; "No" starts the next interval now.
        settings.UpdateRange = 0;
        settings.UpdateDate = NowLocalSeconds() - 25 * 3600;
        {
            ScriptedDialogs dialogs;
            dialogs.answers = {MessageAnswer::No};
            CheckForUpdates(nullptr, true);
            QCOMPARE(dialogs.shown.size(), size_t(1));
            QCOMPARE(dialogs.shown[0].title, QStringLiteral("Check for Updates"));
            QCOMPARE(dialogs.shown[0].text, QStringLiteral("Do you want to check for updates?"));
            QVERIFY(std::abs(settings.UpdateDate - NowLocalSeconds()) <= 2);
            CheckForUpdates(nullptr, true);  // the same day again: no question
            QCOMPARE(dialogs.shown.size(), size_t(1));
        }
        QCOMPARE(server.connections(), 0);

        // Due and "Yes": the check runs and reports.
        settings.UpdateDate = NowLocalSeconds() - 25 * 3600;
        {
            ScriptedDialogs dialogs;
            dialogs.answers = {MessageAnswer::Yes};
            CheckForUpdates(nullptr, true);
            // Two boxes are expected: the question first, then the result of the fetch.
            QCOMPARE(dialogs.shown.size(), size_t(2));
            QCOMPARE(dialogs.shown[1].title, QStringLiteral("No Update"));
        }
        QCOMPARE(server.connections(), 1);
    }

    void automaticCheckStaysQuiet_data() {
        QTest::addColumn<int>("range");
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<QString>("mode");
        // Range 5 never asks, even after 2000 days. Range 2 is not due at 29 days, and range 1 is
        // not due at 6 days. Command-line mode "T" suppresses the question even when the check is
        // due.
        QTest::newRow("never, years ago") << 5 << 2000 << QString();
        QTest::newRow("monthly, 29 days ago") << 2 << 29 << QString();
        QTest::newRow("weekly, 6 days ago") << 1 << 6 << QString();
        QTest::newRow("screenshot run, due") << 0 << 400 << QStringLiteral("T");
    }
    void automaticCheckStaysQuiet() {
        QFETCH(int, range);
        QFETCH(int, daysAgo);
        QFETCH(QString, mode);
        Settings().UpdateRange = range;
        // 2000 days is 172,800,000 seconds, which fits in int32_t.
        const int32_t date = NowLocalSeconds() - daysAgo * 86400;
        Settings().UpdateDate = date;
        State().CommandLineMode = mode.toStdString();
        ScriptedDialogs dialogs;
        dialogs.answers = {MessageAnswer::Yes};
        CheckForUpdates(nullptr, true);
        QVERIFY(dialogs.shown.empty());
        // A check that stays quiet must leave UpdateDate untouched.
        QCOMPARE(Settings().UpdateDate, date);
    }

    // UpdateRange 5 only stops the automatic question; a check on demand still fetches and
    // reports.
    void neverStillChecksOnDemand() {
        LoopbackServer server({{kHeaders + "219"}});
        pointAt(server);
        Settings().UpdateRange = 5;
        ScriptedDialogs dialogs;
        CheckForUpdates(nullptr, false);
        QCOMPARE(dialogs.shown.size(), size_t(1));
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("No Update"));
    }
};

QTEST_MAIN(UpdateCheckTest)
#include "updatecheck_test.moc"
