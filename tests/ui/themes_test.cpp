// Icon themes as the window face sees them: which picture ends up in which
// slot, over archives built in the test and the shipped handdrawn theme.
#include "ui/themes.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <filesystem>

#include "core/product.h"
#include "core/settings.h"
#include "core/state.h"
#include "test_support.h"
#include "ui/pictures.h"
#include "zip_builder.h"

using namespace vantor;
using vantor::test::TempDir;
using vantor::test::WriteFile;
using vantor::test::ZipBuilder;
using vantor::test::ZipItem;

namespace {

const QColor kBuiltIn(10, 20, 30);

std::string Png(const QColor& color, int size = 16) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Every slot of the three tables holds the stand-in built-in picture.
void FillBuiltIns() {
    ClearPictures();
    QPixmap builtIn(16, 16);
    builtIn.fill(kBuiltIn);
    for (const IconTable* table : {&ButtonIconIds(), &MenuIconIds(), &ToolbarIconIds()})
        for (const auto& [name, slot] : *table) SetPicture(slot, builtIn);
}

QColor ColorOf(int slot) {
    const QPixmap p = Picture(slot);
    return p.isNull() ? QColor() : QColor(p.toImage().pixel(0, 0));
}

std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(e.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

constexpr int kNewMenu = 5, kNewToolbar = 29, kConvertButton = 2;

}  // namespace

class ThemesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDir> mDir;

    void put(const std::string& name, const std::string& bytes) {
        WriteFile(mDir->path() + "gfx/" + name, bytes);
    }

private slots:
    void init() {
        ResetStateForTests();
        ResetSettings(false);
        mDir = std::make_unique<TempDir>();
        State().ProgramFolder = mDir->path();
        std::filesystem::create_directory(mDir->path() + "gfx");
        FillBuiltIns();
    }

    void noGfxFolderKeepsBuiltInsAndUiTheme() {
        std::filesystem::remove(mDir->path() + "gfx");
        ScanThemes();
        ApplyTheme(true, true, true);
        QCOMPARE(Settings().UiTheme, std::string("handdrawn"));
        for (const auto& [name, slot] : MenuIconIds()) QCOMPARE(ColorOf(slot), kBuiltIn);
    }

    void missingThemeFallsBackToTheLastScanned() {
        const std::string cfg = "[Icons]\r\nNew=new.png\r\n";
        put("first.zip", ZipBuilder().add("theme.cfg", cfg).add("new.png", Png(Qt::red)).bytes());
        put("second.zip", ZipBuilder().add("theme.cfg", cfg).add("new.png", Png(Qt::blue)).bytes());
        Settings().UiTheme = "gone";
        ScanThemes();
        ApplyTheme(true, true, true);
        QCOMPARE(Settings().UiTheme, std::string("second"));
        QCOMPARE(ColorOf(kNewMenu), QColor(Qt::blue));
        QCOMPARE(ColorOf(kNewToolbar), QColor(Qt::blue));
    }

    void valuesWithAndWithoutPng() {
        put("t.zip", ZipBuilder()
                         .add("theme.cfg",
                              "[Buttons]\r\nConvert=big\r\n"
                              "[Icons]\r\nNew=open\r\nAdd=open.png\r\n")
                         .add("open.png", Png(Qt::green))
                         .add("open_16.png", Png(Qt::red))
                         .add("open_48.png", Png(Qt::blue, 48))
                         .add("big_16.png", Png(Qt::yellow, 64))
                         .bytes());
        Settings().UiTheme = "t";
        Settings().UiSize = 3;
        ScanThemes();
        ApplyTheme(true, true, true);
        QCOMPARE(ColorOf(kNewMenu), QColor(Qt::red));      // open_16.png
        QCOMPARE(ColorOf(kNewToolbar), QColor(Qt::blue));  // open_48.png
        QCOMPARE(Picture(kNewToolbar).width(), 48);
        QCOMPARE(ColorOf(6), QColor(Qt::green));                // Add menu: open.png as is
        QCOMPARE(ColorOf(30), QColor(Qt::green));               // Add toolbar: the same file
        QCOMPARE(ColorOf(kConvertButton), QColor(Qt::yellow));  // buttons use "_16"
        QCOMPARE(ColorOf(7), kBuiltIn);  // InFiles: no value, keeps its picture

        // A size change reloads the toolbar alone.
        Settings().UiSize = 0;
        SetPicture(kNewMenu, QPixmap());
        ApplyTheme(false, false, true);
        QCOMPARE(ColorOf(kNewToolbar), QColor(Qt::red));
        QVERIFY(Picture(kNewMenu).isNull());
    }

    void lateThemeSectionEmptiesTheNameOnly() {
        const std::string cfg =
            "[Icons]\r\nNew=new.png\r\n" + std::string(300, ';') + "\r\n[Theme]\r\nName=Late\r\n";
        put("late.zip", ZipBuilder().add("theme.cfg", cfg).add("new.png", Png(Qt::cyan)).bytes());
        Settings().UiTheme = "late";
        ScanThemes();
        QCOMPARE(ThemeList().names.at("late"), std::string());
        ApplyTheme(true, true, true);
        QCOMPARE(ColorOf(kNewMenu), QColor(Qt::cyan));
    }

    void hostileArchivesChangeNothing() {
        const std::string cfg = "[Icons]\r\nNew=new.png\r\nAdd=../add.png\r\n";
        const std::string good = Png(Qt::magenta);
        std::string damaged = ZipBuilder().add("theme.cfg", cfg).add("new.png", good).bytes();
        damaged.resize(damaged.size() - 30);
        std::string hugeCfg = cfg + std::string(5 * 1024 * 1024, ' ') + "\r\n";
        const std::string bomb(64 * 1024 * 1024, '\0');
        // A picture bomb: a few kilobytes that decode to 3000 x 3000 pixels.
        const std::string giantPng = Png(Qt::magenta, 3000);
        const struct {
            const char* what;
            std::string bytes;
        } rows[] = {
            {"damaged zip", damaged},
            {"theme.cfg beyond 4 MiB",
             ZipBuilder().add("theme.cfg", hugeCfg).add("new.png", good).bytes()},
            {"picture claiming more than 4 MiB",
             ZipBuilder()
                 .add("theme.cfg", cfg)
                 .add("new.png", good + std::string(5 << 20, '\0'))
                 .bytes()},
            {"zip bomb claiming 100 bytes",
             ZipBuilder().add("theme.cfg", cfg).add(ZipItem{"new.png", bomb, true, 100}).bytes()},
            {"picture that does not decode", ZipBuilder()
                                                 .add("theme.cfg", cfg)
                                                 .add("new.png", "\x89PNG\r\n\x1a\n garbage")
                                                 .bytes()},
            {"picture of 3000 x 3000 pixels",
             ZipBuilder().add("theme.cfg", cfg).add("new.png", giantPng).bytes()},
            {"parent-folder names", ZipBuilder()
                                        .add("theme.cfg", "[Icons]\r\nAdd=../add.png\r\n")
                                        .add("../add.png", "x")
                                        .bytes()},
            {"not a zip", good},
        };
        for (const auto& row : rows) {
            FillBuiltIns();
            std::filesystem::remove_all(mDir->path() + "gfx");
            std::filesystem::create_directory(mDir->path() + "gfx");
            put("bad.zip", row.bytes);
            Settings().UiTheme = "bad";
            const auto before = Listing(mDir->path());
            ScanThemes();
            ApplyTheme(true, true, true);
            for (const auto& [name, slot] : MenuIconIds())
                QVERIFY2(ColorOf(slot) == kBuiltIn, row.what);
            for (const auto& [name, slot] : ToolbarIconIds())
                QVERIFY2(ColorOf(slot) == kBuiltIn, row.what);
            QVERIFY2(Listing(mDir->path()) == before, row.what);
            QCOMPARE(Settings().UiTheme, std::string("bad"));
        }
    }

    // The shipped theme beside the executable: every name at 16 and at
    // every toolbar size, the three large buttons at their own sizes.
    void shippedHanddrawnThemeIsComplete() {
        State().ProgramFolder = std::filesystem::path(VANTOR_EXE).parent_path().string() + "/";
        ScanThemes();
        QCOMPARE(ThemeList().names.count("handdrawn"), size_t(1));
        QCOMPARE(ThemeList().names.at("handdrawn"), std::string("Hand Drawn"));
        for (int uiSize = 0; uiSize < 5; ++uiSize) {
            ClearPictures();
            Settings().UiTheme = "handdrawn";
            Settings().UiSize = uiSize;
            ApplyTheme(true, true, true);
            for (const auto& [name, slot] : MenuIconIds())
                QVERIFY2(Picture(slot).width() == 16, name);
            for (const auto& [name, slot] : ToolbarIconIds())
                QVERIFY2(Picture(slot).width() == ToolbarIconSize(uiSize), name);
        }
        QCOMPARE(Picture(kConvertButton).size(), QSize(64, 64));
        QCOMPARE(Picture(3).size(), QSize(48, 48));
        QCOMPARE(Picture(4).size(), QSize(48, 48));
    }
};

QTEST_MAIN(ThemesTest)
#include "themes_test.moc"
