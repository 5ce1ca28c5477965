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
#include "ui/icons.h"
#include "ui/pictures.h"
#include "zip_builder.h"

using namespace vantor;
using vantor::test::TempDir;
using vantor::test::WriteFile;
using vantor::test::ZipBuilder;
using vantor::test::ZipItem;

namespace {

// Every slot is filled with this colour before each test, so ColorOf shows whether a theme
// replaced a picture.
const QColor kBuiltIn(10, 20, 30);

// Encodes a solid square image as PNG bytes in memory. They are returned as std::string for
// ZipBuilder and WriteFile, and the size parameter gives the 32, 48, 64 and 3000 pixel variants.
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
    // Clearing first means no picture set by an earlier test survives in slots outside the three
    // tables.
    ClearPictures();
    QPixmap builtIn(16, 16);
    builtIn.fill(kBuiltIn);
    for (const IconTable* table : {&ButtonIconIds(), &MenuIconIds(), &ToolbarIconIds()})
        for (const auto& [name, slot] : *table) SetPicture(slot, builtIn);
}

// Reads the top-left pixel. A null picture gives an invalid QColor, which never equals kBuiltIn or
// any theme colour.
QColor ColorOf(int slot) {
    const QPixmap p = Picture(slot);
    return p.isNull() ? QColor() : QColor(p.toImage().pixel(0, 0));
}

// Sorted so that two listings of an unchanged tree compare equal whatever order the iterator walks
// in; used to show that scanning and applying leave the files unchanged.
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

    // Paths are joined by plain concatenation, so mDir->path() is relied on to end with a
    // separator; files land in gfx under the program folder.
    void put(const std::string& name, const std::string& bytes) {
        WriteFile(mDir->path() + "gfx/" + name, bytes);
    }

private slots:
    // Each test gets reset state and settings and a fresh program folder with an empty gfx.
    // Replacing mDir destroys the previous TempDir.
    void init() {
        ResetStateForTests();
        ResetSettings(false);
        mDir = std::make_unique<TempDir>();
        State().ProgramFolder = mDir->path();
        std::filesystem::create_directory(mDir->path() + "gfx");
        FillBuiltIns();
    }

    // With no gfx folder at all, the theme setting is expected to become "handdrawn" while every
    // menu slot keeps its built-in colour.
    void noGfxFolderKeepsBuiltInsAndUiTheme() {
        std::filesystem::remove(mDir->path() + "gfx");
        ScanThemes();
        ApplyTheme(true, true, true);
        QCOMPARE(Settings().UiTheme, std::string("handdrawn"));
        for (const auto& [name, slot] : MenuIconIds()) QCOMPARE(ColorOf(slot), kBuiltIn);
    }

    // The two archives differ only in the colour of new.png. The requested theme "gone" does not
    // exist, so the result "second" and blue in both New slots show the fallback took the archive
    // scanned last.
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

    // A value ending in ".png" names one file used as is for every slot, so Add is green in both
    // menu and toolbar. A value without it gets a size suffix: "_16" for menus and buttons, and
    // "_48" for the toolbar at UiSize 3. big_16.png is used even though it is 64 pixels wide.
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
        // Only the third flag is set. The emptied menu slot staying null shows that the menu table
        // was not reloaded, while the toolbar at UiSize 0 switches to open_16.png (red).
        SetPicture(kNewMenu, QPixmap());
        ApplyTheme(false, false, true);
        QCOMPARE(ColorOf(kNewToolbar), QColor(Qt::red));
        QVERIFY(Picture(kNewMenu).isNull());
    }

    void lateThemeSectionEmptiesTheNameOnly() {
        // The [Theme] section comes after 300 filler bytes. Scanning is expected to record an
        // empty display name for "late", while the [Icons] section before it still applies.
        const std::string cfg =
            "[Icons]\r\nNew=new.png\r\n" + std::string(300, ';') + "\r\n[Theme]\r\nName=Late\r\n";
        put("late.zip", ZipBuilder().add("theme.cfg", cfg).add("new.png", Png(Qt::cyan)).bytes());
        Settings().UiTheme = "late";
        ScanThemes();
        QCOMPARE(ThemeList().names.at("late"), std::string());
        ApplyTheme(true, true, true);
        QCOMPARE(ColorOf(kNewMenu), QColor(Qt::cyan));
    }

    // Each row is one malformed archive. Every row must leave all menu and toolbar slots at
    // kBuiltIn, the folder listing unchanged and the theme setting still "bad".
    void hostileArchivesChangeNothing() {
        const std::string cfg = "[Icons]\r\nNew=new.png\r\nAdd=../add.png\r\n";
        const std::string good = Png(Qt::magenta);
        std::string damaged = ZipBuilder().add("theme.cfg", cfg).add("new.png", good).bytes();
        // Cutting off the last 30 bytes damages the end of the archive.
        damaged.resize(damaged.size() - 30);
        std::string hugeCfg = cfg + std::string(5 * 1024 * 1024, ' ') + "\r\n";
        // 64 MiB of zeros, which the row below packs as an entry whose declared size is 100 bytes.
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
        // Pictures and the gfx folder are reset for every row, so one row's effects cannot hide
        // another's. The listing is taken after the archive is written, so only changes made by
        // scanning and applying count.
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

    // On a screen with two device pixels to a point the menus show the
    // theme's 32-pixel picture, not its 16-pixel one enlarged; a theme that
    // lacks the larger one drops the earlier theme's larger copy.
    void largePicturesServeDenseScreens() {
        // "open" has both a 16 and a 32 pixel file, while "add" has only the 16 pixel one. Slot 6
        // is given an earlier 32 pixel yellow picture to see whether it survives.
        put("t.zip", ZipBuilder()
                         .add("theme.cfg", "[Icons]\r\nNew=open\r\nAdd=add\r\n")
                         .add("open_16.png", Png(Qt::red))
                         .add("open_32.png", Png(Qt::blue, 32))
                         .add("add_16.png", Png(Qt::green))
                         .bytes());
        QPixmap earlier(32, 32);
        earlier.fill(Qt::yellow);  // an earlier theme's larger "Add"
        SetLargePicture(6, earlier);
        Settings().UiTheme = "t";
        Settings().UiSize = 0;
        ScanThemes();
        ApplyTheme(true, true, true);
        const QIcon icon = SlotIcon(kNewMenu);
        // At device pixel ratio 2 a 16 x 16 request should give 32 x 32 pixels from open_32.png
        // (blue); at ratio 1 it should give open_16.png (red).
        const QImage dense = icon.pixmap(QSize(16, 16), 2.0).toImage();
        QCOMPARE(dense.size(), QSize(32, 32));
        QCOMPARE(QColor(dense.pixel(16, 16)), QColor(Qt::blue));
        QCOMPARE(QColor(icon.pixmap(QSize(16, 16), 1.0).toImage().pixel(8, 8)), QColor(Qt::red));
        // The toolbar at 16 takes the same larger file for dense screens.
        QCOMPARE(QColor(LargePicture(kNewToolbar).toImage().pixel(0, 0)), QColor(Qt::blue));
        // The theme lacks add_32.png, so the earlier yellow large picture must be gone and the
        // dense Add icon must show green from add_16.png.
        QVERIFY(LargePicture(6).isNull());
        const QImage add = SlotIcon(6).pixmap(QSize(16, 16), 2.0).toImage();
        QCOMPARE(QColor(add.pixel(add.width() / 2, add.height() / 2)), QColor(Qt::green));
    }

    // On a dark palette the dark outline at a drawing's edge turns light,
    // keeping its hue and alpha; dark lines inside the drawing and colours
    // stay; a light palette changes nothing.
    void darkPalettesLightenOutlines() {
        // 6 x 6: transparent border, a dark brown ring, an orange middle
        // with one dark dot at its centre.
        QImage picture(6, 6, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        const QColor outline(62, 43, 32);
        const QColor fill(255, 140, 0);
        for (int y = 1; y < 5; ++y)
            for (int x = 1; x < 5; ++x) picture.setPixelColor(x, y, outline);
        picture.setPixelColor(2, 2, fill);
        picture.setPixelColor(3, 2, fill);
        picture.setPixelColor(2, 3, fill);
        picture.setPixelColor(3, 3, QColor(20, 20, 20));
        const QPixmap source = QPixmap::fromImage(picture);

        // The two window colours differ only in lightness, 239 against 53, which is what separates
        // the light case from the dark one.
        QPalette light;
        light.setColor(QPalette::Window, QColor(239, 239, 239));
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(53, 53, 53));
        // Under the light palette the output must match the input pixel for pixel.
        QCOMPARE(ForPalette(source, light).toImage().convertToFormat(QImage::Format_ARGB32),
                 picture);
        const QImage shown =
            ForPalette(source, dark).toImage().convertToFormat(QImage::Format_ARGB32);
        const QColor ring = shown.pixelColor(1, 1);
        // QColor lightness runs from 0 to 255, so above 180 means the brown ring was made light,
        // with its hue kept and its alpha still 255.
        QVERIFY2(ring.lightness() > 180, qPrintable(ring.name()));
        QCOMPARE(ring.hslHue(), outline.hslHue());
        QCOMPARE(ring.alpha(), 255);
        QCOMPARE(shown.pixelColor(2, 2), fill);
        QCOMPARE(shown.pixelColor(0, 0).alpha(), 0);
        // (3, 3) touches only the ring and the fill: inside the drawing.
        QCOMPARE(shown.pixelColor(3, 3), QColor(20, 20, 20));
    }

    // The shipped theme beside the executable: every name at 16 and at
    // every toolbar size, the three large buttons at their own sizes.
    void shippedHanddrawnThemeIsComplete() {
        // The program folder is set to the executable's folder with a trailing slash, to match how
        // paths are joined.
        State().ProgramFolder = std::filesystem::path(VANTOR_EXE).parent_path().string() + "/";
        ScanThemes();
        QCOMPARE(ThemeList().names.count("handdrawn"), size_t(1));
        QCOMPARE(ThemeList().names.at("handdrawn"), std::string("Hand Drawn"));
        // Each toolbar size from 0 to 4 is applied in turn: menus must stay 16 wide, and toolbars
        // must match ToolbarIconSize for that size.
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
        // The button sizes are checked once, after the last pass at UiSize 4.
        QCOMPARE(Picture(kConvertButton).size(), QSize(64, 64));
        QCOMPARE(Picture(3).size(), QSize(48, 48));
        QCOMPARE(Picture(4).size(), QSize(48, 48));
    }
};

QTEST_MAIN(ThemesTest)
#include "themes_test.moc"
