// The format and depth drop-downs, and the middle shortening of long paths.
#include "ui/format_choice.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include "core/settings.h"
#include "core/strings.h"
#include "ui/builtin_pictures.h"
#include "ui/messages.h"

using namespace vantor;

namespace {
// Texts are collected in index order, so each comparison also checks the order.
QStringList Items(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
    return items;
}
}  // namespace

class FormatChoiceTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test slot, not before each one.
    void initTestCase() {
        LoadStringTable("");
        LoadBuiltinPictures();
        ResetSettings(false);
    }

    // With true the box gets the long description, an icon and item data 0.
    void outputAndInputFormats() {
        QComboBox output;
        FillOutputFormatChoice(&output, true);
        QCOMPARE(Items(output), QStringList{QStringLiteral("DDS (DirectDraw Surface)")});
        QCOMPARE(output.currentIndex(), 0);
        QCOMPARE(output.itemData(0).toInt(), 0);
        QVERIFY(!output.itemIcon(0).isNull());
        // Refilling the same box with false leaves only the short name, so items are replaced
        // rather than appended.
        FillOutputFormatChoice(&output, false);
        QCOMPARE(Items(output), QStringList{QStringLiteral("DDS")});
        QComboBox input;
        FillInputFormatChoice(&input);
        QCOMPARE(Items(input), QStringList{QStringLiteral("PSD")});
    }

    // Each row gives an extension and a stored depth, then the items expected and the one shown as
    // current.
    void depths_data() {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("depth");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("shown");
        QTest::newRow("dds auto") << QStringLiteral("dds") << 0
                                  << QStringList{QStringLiteral("Auto"), QStringLiteral("32")}
                                  << QStringLiteral("Auto");
        QTest::newRow("dds 32") << QStringLiteral("dds") << 32
                                << QStringList{QStringLiteral("Auto"), QStringLiteral("32")}
                                << QStringLiteral("32");
        QTest::newRow("jpg 8") << QStringLiteral("jpg") << 8
                               << QStringList{QStringLiteral("Auto"), QStringLiteral("8"),
                                              QStringLiteral("24")}
                               << QStringLiteral("8");
        // An unknown extension offers only Auto, and a stored 0 selects it.
        QTest::newRow("unknown") << QStringLiteral("xyz") << 0
                                 << QStringList{QStringLiteral("Auto")} << QStringLiteral("Auto");
    }
    void depths() {
        QFETCH(QString, extension);
        QFETCH(int, depth);
        QFETCH(QStringList, items);
        QFETCH(QString, shown);
        QComboBox box;
        FillDepthChoice(&box, extension.toStdString(), depth);
        QCOMPARE(Items(box), items);
        QCOMPARE(box.currentText(), shown);
        // For every row, an empty extension must leave a box's existing items alone.
        QComboBox untouched;
        untouched.addItem(QStringLiteral("keep"));
        FillDepthChoice(&untouched, std::string(), 32);
        QCOMPARE(Items(untouched), QStringList{QStringLiteral("keep")});
    }

    // The expected results keep (maximum - 3) / 2 characters on each side, rounded down. For 40
    // that is 18 + "..." + 18 = 39 characters.
    void shortenMiddle_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("expected");
        QTest::newRow("60 to 39")
            << QStringLiteral("/home/artist/textures/characters/hero1/armour-diffuse-4k.psd") << 40
            << QStringLiteral("/home/artist/textu...our-diffuse-4k.psd");
        QTest::newRow("fits") << QStringLiteral("/a/b.psd") << 40 << QStringLiteral("/a/b.psd");
        QTest::newRow("exactly") << QStringLiteral("12345") << 5 << QStringLiteral("12345");
        QTest::newRow("empty") << QString() << 3 << QString();
        // 8 - 3 = 5 is odd, so each side keeps 2 and the result has 7 characters, one below the
        // maximum. Text of the maximum length or shorter is unchanged.
        QTest::newRow("odd") << QStringLiteral("abcdefghij") << 8 << QStringLiteral("ab...ij");
    }
    void shortenMiddle() {
        QFETCH(QString, text);
        QFETCH(int, maximum);
        QFETCH(QString, expected);
        QCOMPARE(ShortenMiddle(text, maximum), expected);
    }
};

// Builds main(), which creates the application object and runs the private slots in declaration
// order.
QTEST_MAIN(FormatChoiceTest)
#include "format_choice_test.moc"
