/*
 * Saves the reader's window state and options to an ini file in a temporary folder and reads them
 * back. Each setting read may be absent, which differs from a stored false or 0. Saving also has
 * to keep keys that it does not write itself, and it reports a missing folder instead of making
 * it.
 */
#include "desktop/reader_settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/karu_registry.h"

namespace qb {
namespace {

TEST(ReaderSettings, WrittenAndReadBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("qbreader.ini");
    ReaderStateToSave state;
    state.bounds = QRect(10, 20, 640, 480);
    state.filterIndex = 2;
    // The apostrophe, quotes and spaces check that the name survives the quoting rules of the ini
    // file.
    state.openFilename = R"(/books/it's "mine".qbp)";
    state.vstShrunken = true;
    state.vstWidth = 240;
    state.themeColor = 0xF5E6D6;
    state.readingTheme = "Dark";
    state.dimPictures = true;
    state.showInstantResults = false;
    EXPECT_GT(writeReaderSettings(path, state).value(), 0);

    const ReaderSettings s = readReaderSettings(path);
    EXPECT_EQ(s.Maximized, false);
    EXPECT_EQ(s.Left, 10);
    EXPECT_EQ(s.Top, 20);
    EXPECT_EQ(s.Width, 640);
    EXPECT_EQ(s.Height, 480);
    EXPECT_EQ(s.FilterIndex, 2);
    EXPECT_EQ(s.OpenFilename, state.openFilename);
    EXPECT_EQ(s.VstShrunken, true);
    EXPECT_EQ(s.LastVstPositionW2, 240);
    // 0xF5E6D6 in decimal: 245 * 65536 + 230 * 256 + 214.
    EXPECT_EQ(s.ThemeColor, 16115414u);
    EXPECT_EQ(s.ReadingTheme, "Dark");
    EXPECT_EQ(s.DimPictures, true);
    EXPECT_EQ(s.ShowInstantResults, false);
}

TEST(ReaderSettings, WordIndexKeysAreReadAndLeftAsTheUserWroteThem) {
    QTemporaryDir dir;
    const QString path = dir.filePath("qbreader.ini");
    {
        // These two keys are put in the file directly, and the block ends the registry object
        // before the settings are saved over the same file.
        TkaruRegistry r(path);
        ASSERT_TRUE(r.OpenKey("Main", true));
        r.WriteInteger("WordIndexCacheMB", 0);
        r.WriteInteger("WordIndexOnOpenMB", 50);
        ASSERT_TRUE(r.UpdateFile().ok());
    }
    ASSERT_TRUE(writeReaderSettings(path, ReaderStateToSave{}).ok());
    const ReaderSettings s = readReaderSettings(path);
    // A stored 0 comes back as a value, while the missing file below gives no value at all.
    EXPECT_EQ(s.WordIndexCacheMB, 0);
    EXPECT_EQ(s.WordIndexOnOpenMB, 50);
    EXPECT_FALSE(readReaderSettings(dir.filePath("none.ini")).WordIndexCacheMB);
}

// A maximized window keeps the bounds it had before, which it returns to when the user
// un-maximizes it after the next start.
TEST(ReaderSettings, MaximizedKeepsItsNormalBounds) {
    QTemporaryDir dir;
    const QString path = dir.filePath("qbreader.ini");
    ReaderStateToSave state;
    state.maximized = true;
    state.bounds = QRect(10, 20, 640, 480);
    ASSERT_TRUE(writeReaderSettings(path, state).ok());
    ReaderSettings s = readReaderSettings(path);
    EXPECT_EQ(s.Maximized, true);
    EXPECT_EQ(s.Left, 10);
    EXPECT_EQ(s.Width, 640);

    // The second save goes to the same file, so the new bounds have to replace the earlier ones.
    state.maximized = false;
    state.bounds = QRect(30, 40, 500, 400);
    ASSERT_TRUE(writeReaderSettings(path, state).ok());
    s = readReaderSettings(path);
    EXPECT_EQ(s.Maximized, false);
    EXPECT_EQ(s.Width, 500);
}

TEST(ReaderSettings, MissingFileOrFolderLeavesDefaults) {
    QTemporaryDir dir;
    const ReaderSettings s = readReaderSettings(dir.filePath("none.ini"));
    // Each operand asks whether the setting is present, so even a stored false or 0 would fail
    // here.
    EXPECT_FALSE(s.Maximized || s.Top || s.OpenFilename || s.ThemeColor || s.ReadingTheme ||
                 s.DimPictures || s.ShowInstantResults);
    const auto written = writeReaderSettings(dir.filePath("missing/qbreader.ini"), {});
    ASSERT_FALSE(written.ok()) << "the caller makes the folder, and is told when it is missing";
    EXPECT_EQ(written.error().detail(), "no such file or directory");
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/qbreader.ini")));
    // With nothing to build it from, the path is empty.
    EXPECT_EQ(settingsFilePath({}), QString());
}

}  // namespace
}  // namespace qb
