// Theme archives come from the disk: the zip reader must list and unpack
// honest archives, and turn damaged or hostile ones into "nothing there"
// without crashing, hanging or writing a byte.
#include "platform/zip_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "test_support.h"
#include "zip_builder.h"

using namespace vantor;
using vantor::test::TempDir;
using vantor::test::WriteFile;
using vantor::test::ZipBuilder;
using vantor::test::ZipItem;

namespace {

// 5 MiB of 'z', more than the 4 MiB per-entry bound that the first hostile row names.
const std::string kFiveMiB(5 * 1024 * 1024, 'z');

// Builds a three-entry archive: a text file with the default flags, one entry with the flag off
// (the setting the stored-entry row below also uses), and one empty entry.
std::string Honest() {
    return ZipBuilder()
        .add("theme.cfg", "[Theme]\r\nName=Test\r\n")
        .add({"open_16.png", "sixteen", false})
        .add("empty.png", "")
        .bytes();
}

// Lists every path under the folder, recursively, as full strings and sorted. The tests compare it
// before and after reading, to show nothing was created anywhere beneath.
std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(e.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(ZipReader, ListsAndUnpacksAnHonestArchive) {
    TempDir dir;
    WriteFile(dir.file("t.zip"), Honest());
    // ListZipEntries returns an optional map from name to size. The zero-byte entry is left out,
    // so two remain; 20 is the length of "[Theme]\r\nName=Test\r\n".
    const auto entries = ListZipEntries(dir.file("t.zip"));
    ASSERT_TRUE(entries);
    // Size 0 entries are not recorded.
    const std::map<std::string, int64_t> expected{{"open_16.png", 7}, {"theme.cfg", 20}};
    EXPECT_EQ(*entries, expected);
    // A name that is not in the archive is simply absent from the result map, so two of the three
    // names requested come back.
    const auto data = ReadZipEntries(dir.file("t.zip"), {"open_16.png", "theme.cfg", "absent"});
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data.at("open_16.png"), "sixteen");
    EXPECT_EQ(data.at("theme.cfg"), "[Theme]\r\nName=Test\r\n");
    // The prefix call returns the first 9 bytes; for an entry that does not exist it returns an
    // empty optional.
    EXPECT_EQ(ReadZipEntryPrefix(dir.file("t.zip"), "theme.cfg", 9), std::string("[Theme]\r\n"));
    EXPECT_FALSE(ReadZipEntryPrefix(dir.file("t.zip"), "absent", 9));
}

// Each row is an archive that must read as "no such entry" (or no archive).
struct HostileRow {
    const char* what;
    std::string bytes;
    bool opens;  // whether it still lists as an archive
};

TEST(ZipReader, HostileArchivesGiveNothingAndWriteNothing) {
    // 64 MiB of zero bytes compresses to very little, and the entry's header claims 100 bytes.
    const std::string bomb(64 * 1024 * 1024, '\0');
    std::string truncated = Honest();
    // Half of the honest archive, with its tail cut away; the row expects it not to list as an
    // archive.
    truncated.resize(truncated.size() / 2);
    std::string noisy = Honest();
    // XORs every seventh byte from offset 30 with 0x5a, damaging bytes throughout the rest of the
    // archive.
    for (size_t i = 30; i < noisy.size(); i += 7) noisy[i] = static_cast<char>(noisy[i] ^ 0x5a);
    const HostileRow rows[] = {
        {"entry claiming more than 4 MiB", ZipBuilder().add("payload", kFiveMiB).bytes(), true},
        {"zip bomb claiming 100 bytes, unpacking to 64 MiB",
         ZipBuilder().add({"payload", bomb, true, 100}).bytes(), true},
        {"stored entry whose claim is larger than its data",
         ZipBuilder().add({"payload", "short", false, 3'000'000}).bytes(), true},
        {"truncated archive", truncated, false},
        {"scrambled archive", noisy, false},
        {"not a zip at all", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, 'x'), false},
        {"empty file", "", false},
    };
    for (const HostileRow& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        WriteFile(dir.file("t.zip"), row.bytes);
        const auto before = Listing(dir.path());
        const auto entries = ListZipEntries(dir.file("t.zip"));
        // Archives that must not open may either fail to list or list without "payload". Archives
        // that do open may still list the entry; only reading it has to fail.
        if (!row.opens) {
            EXPECT_FALSE(entries && entries->count("payload"));
        }
        // For every row, including those that list, reading "payload" must give no entry.
        EXPECT_TRUE(ReadZipEntries(dir.file("t.zip"), {"payload"}).empty());
        const auto prefix = ReadZipEntryPrefix(dir.file("t.zip"), "payload", 255);
        // A prefix may come back, but never more than the 255 bytes requested.
        EXPECT_LE(prefix ? prefix->size() : 0u, 255u);
        // The folder is unchanged, so reading wrote no extracted or temporary file.
        EXPECT_EQ(Listing(dir.path()), before);
    }
}

TEST(ZipReader, ParentFolderNamesStayInMemory) {
    TempDir dir;
    const std::string inner = dir.path() + "inner/";
    std::filesystem::create_directory(inner);
    WriteFile(inner + "t.zip",
              ZipBuilder().add("../escaped.png", "x").add("/tmp/absolute.png", "y").bytes());
    const auto before = Listing(dir.path());
    // Names containing ".." or a leading "/" are only map keys. Both entries are read into memory,
    // and nothing appears beside the inner folder.
    const auto data = ReadZipEntries(inner + "t.zip", {"../escaped.png", "/tmp/absolute.png"});
    EXPECT_EQ(data.size(), 2u);  // read as names, into memory only
    EXPECT_EQ(Listing(dir.path()), before);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "escaped.png"));
}

TEST(ZipReader, ArchivesBeyondTheSizeBoundAreNotOpened) {
    TempDir dir;
    WriteFile(dir.file("t.zip"), Honest());
    // truncate grows the file to one byte past kMaxZipArchiveBytes without writing its data. The
    // size alone must make ListZipEntries refuse it.
    ASSERT_EQ(truncate(dir.file("t.zip").c_str(), kMaxZipArchiveBytes + 1), 0);  // sparse
    EXPECT_FALSE(ListZipEntries(dir.file("t.zip")));
    // A file that does not exist also gives an empty optional.
    EXPECT_FALSE(ListZipEntries(dir.file("missing.zip")));
}
