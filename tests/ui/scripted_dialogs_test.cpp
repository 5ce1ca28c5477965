// The scripted dialogs answer in order, fall back to "cancel" and "No", and
// record every message box, so window tests can rely on them.
#include "platform/qt/scripted_dialogs.h"

#include <QApplication>
#include <QTest>

#include "platform/qt/dialogs.h"

using namespace vantor;

class ScriptedDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Compares the current dialogs before, inside and after a scoped ScriptedDialogs, so the test
    // checks that it installs itself and restores the previous instance when destroyed.
    void installsItselfForItsLifetime() {
        Dialogs* before = &CurrentDialogs();
        {
            ScriptedDialogs scripted;
            QCOMPARE(&CurrentDialogs(), static_cast<Dialogs*>(&scripted));
        }
        QCOMPARE(&CurrentDialogs(), before);
    }

    void answersInOrderThenCancels() {
        ScriptedDialogs scripted;
        // Two folder answers are scripted: the empty second one and the third, unscripted call
        // both come back empty, which the test treats as a cancel.
        scripted.folders = {QStringLiteral("/a/"), QString()};
        scripted.answers = {MessageAnswer::Yes};
        Dialogs& dialogs = CurrentDialogs();
        QCOMPARE(dialogs.ChooseFolder(nullptr, QString(), QString()), QStringLiteral("/a/"));
        QCOMPARE(dialogs.ChooseFolder(nullptr, QString(), QString()), QString());
        QCOMPARE(dialogs.ChooseFolder(nullptr, QString(), QString()), QString());
        // The count includes the call made after the script ran out.
        QCOMPARE(scripted.folderChoosersOpened, 3);

        QColor color(Qt::red);
        // Nothing here scripts a color, so the chooser must report failure.
        QVERIFY(!dialogs.ChooseColor(nullptr, QString(), color));
        QCOMPARE(color, QColor(Qt::red));  // a cancelled chooser changes nothing

        const auto q = MessageKind::Question;
        QCOMPARE(dialogs.Message(nullptr, q, QStringLiteral("T"), QStringLiteral("1?")),
                 MessageAnswer::Yes);
        // With the single Yes used up, a second question falls back to No.
        QCOMPARE(dialogs.Message(nullptr, q, QStringLiteral("T"), QStringLiteral("2?")),
                 MessageAnswer::No);
        // Even with no answers left, a warning still gets Ok.
        QCOMPARE(dialogs.Message(nullptr, MessageKind::Warning, QStringLiteral("W"),
                                 QStringLiteral("careful")),
                 MessageAnswer::Ok);
        // All three messages are recorded in call order, so index 2 is the warning.
        QCOMPARE(scripted.shown.size(), size_t(3));
        QCOMPARE(scripted.shown[2].text, QStringLiteral("careful"));
    }
};

QTEST_MAIN(ScriptedDialogsTest)
#include "scripted_dialogs_test.moc"
