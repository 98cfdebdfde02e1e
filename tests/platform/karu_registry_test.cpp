/*
 * Writes values into sections of a text file through one TkaruRegistry and reads them back through
 * a second one on the same path, so that what is compared has gone through the file. A section has
 * to be selected with OpenKey before values are written or found, and UpdateFile has to succeed
 * before the second object is made. Other tests plant a hand-written file first, to fix how
 * comments, quotes, repeated sections and percent signs are read.
 */
#include "platform/karu_registry.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace qb {
namespace {

QString readAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

// ASSERT_TRUE returns from this helper alone, so after a failed open the calling test still runs
// on. readAll returns a value and therefore has to use EXPECT_TRUE.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(KaruRegistry, ValuesSurviveTheFileWithQuotesEscaped) {
    QTemporaryDir dir;
    const QString path = dir.filePath("reader.ini");
    // Holds both kinds of quote, so one value exercises both escapes: each " becomes |~quote~| and
    // the ' becomes |~squote~| in the file.
    const QString quoted = R"(He said "it's" fine)";
    {
        TkaruRegistry r(path);
        ASSERT_TRUE(r.OpenKey("Main", true));
        r.WriteString("Text", quoted);
        r.WriteBool("Flag", true);
        r.WriteBool("Off", false);
        r.WriteInteger("Number", -42);
        ASSERT_TRUE(r.UpdateFile().ok());
    }
    const QString file = readAll(path);
    EXPECT_TRUE(file.contains("Text=He said |~quote~|it|~squote~|s|~quote~| fine"))
        << file.toStdString();
    EXPECT_TRUE(file.contains("Flag=1"));
    EXPECT_TRUE(file.contains("Off=0"));

    TkaruRegistry r(path);
    ASSERT_TRUE(r.OpenKey("Main", false));
    EXPECT_EQ(r.ReadString("Text"), quoted);
    EXPECT_TRUE(r.ReadBool("Flag"));
    EXPECT_FALSE(r.ReadBool("Off"));
    EXPECT_EQ(r.ReadInteger("Number"), -42);
    EXPECT_TRUE(r.ValueExists("number")) << "keys are found without regard to case";
    EXPECT_FALSE(r.ValueExists("Missing"));
    EXPECT_EQ(r.ReadInteger("Missing"), 0);
    r.CloseKey();
    EXPECT_FALSE(r.ValueExists("Text")) << "no section selected";
}

TEST(KaruRegistry, KeepsOtherSectionsAndReadsQuotedValues) {
    QTemporaryDir dir;
    const QString path = dir.filePath("reader.ini");
    // The quotes around the value belong to the file format and are dropped on reading, and the
    // comment line before the first section must not disturb the parsing.
    writeFile(path, "; a comment\n[Other]\nKeep=\"quoted value\"\n[Main]\nTop=5\n");
    {
        TkaruRegistry r(path);
        r.OpenKey("Main", true);
        EXPECT_EQ(r.ReadInteger("Top"), 5);
        r.WriteInteger("Top", 7);
        ASSERT_TRUE(r.UpdateFile().ok());
    }
    TkaruRegistry r(path);
    r.OpenKey("Other", false);
    EXPECT_EQ(r.ReadString("Keep"), "quoted value");
    r.OpenKey("Main", false);
    EXPECT_EQ(r.ReadInteger("Top"), 7);
}

TEST(KaruRegistry, WithoutItsFolderNothingIsReadOrWritten) {
    QTemporaryDir dir;
    // The folder "missing" is not created, and opening a section with true does not create it
    // either. Writes are then dropped without a crash, and UpdateFile is where the caller learns
    // of the failure.
    const QString path = dir.filePath("missing/reader.ini");
    {
        TkaruRegistry r(path);
        EXPECT_FALSE(r.OpenKey("Main", true));
        r.WriteString("Text", "x");
        EXPECT_FALSE(r.ValueExists("Text"));
        EXPECT_EQ(r.ReadString("Text"), "");
        const auto saved = r.UpdateFile();
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().detail(), "no such file or directory");
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST(KaruRegistry, AValueStaysOneLineAndARepeatedSectionReadsAsOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath("reader.ini");
    // [Main] and [main] are one section, as case does not count. C is therefore found in the
    // second block, while A gives 1 from the first block and not 4.
    writeFile(path, "[Main]\nA=1\n[Other]\nB=2\n[main]\nC=3\nA=4\n");
    {
        TkaruRegistry r(path);
        r.OpenKey("Main", true);
        EXPECT_EQ(r.ReadInteger("C"), 3);
        EXPECT_EQ(r.ReadInteger("A"), 1) << "the first of two keys counts";
        // Each line break, with \r\n counting as one, turns into a single blank. Were the last \r
        // kept, Count=9 would stand on a line of its own and be read back as a key.
        r.WriteString("Text", "two\r\nlines\nand [Main]\rCount=9");
        ASSERT_TRUE(r.UpdateFile().ok());
    }
    TkaruRegistry r(path);
    r.OpenKey("Main", false);
    EXPECT_EQ(r.ReadString("Text"), "two lines and [Main] Count=9");
    EXPECT_FALSE(r.ValueExists("Count"));
    r.OpenKey("Other", false);
    EXPECT_EQ(r.ReadInteger("B"), 2);
}

TEST(KaruRegistry, SectionNamesAndKeysHoldAnyCharacterAndStayOnTheirLine) {
    QTemporaryDir dir;
    const QString path = dir.filePath("reader.ini");
    // Each name would be misread if it were stored raw: as a second section, an early closing
    // bracket, a key with a value, a comment, trimmed blanks or an escape that is already there.
    const QString names[] = {
        "x.qbp\n[Other.qbp]\nBookmarks.Count=1",
        "a]b[c.qbp",
        "key=value",
        ";not a comment",
        " blanks at both ends ",
        "100% sure %25 %0A.qbp",
        QString::fromUtf8("Ärger \xE2\x82\xAC\r\t.qbp"),
    };
    {
        TkaruRegistry r(path);
        for (const QString& name : names) {
            r.OpenKey(name, true);
            // The name serves as section and as key. Its first three characters hold no line break
            // in these cases, so only the names put the file's lines at risk.
            r.WriteString(name, "value of " + name.left(3));
        }
        ASSERT_TRUE(r.UpdateFile().ok());
    }
    TkaruRegistry r(path);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        r.OpenKey(name, false);
        EXPECT_EQ(r.ReadString(name), "value of " + name.left(3));
    }
    r.OpenKey("Other.qbp", false);
    EXPECT_FALSE(r.ValueExists("Bookmarks.Count")) << "no section was planted";
    // Empty parts are skipped so that blank lines do not count. Seven names then give 14 lines,
    // and a name that broke over two lines would give more.
    const QStringList lines = readAll(path).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), static_cast<qsizetype>(2 * std::size(names)))
        << "one line per section and per key";
}

TEST(KaruRegistry, NamesWrittenByEarlierVersionsReadTheSame) {
    QTemporaryDir dir;
    const QString path = dir.filePath("reader.ini");
    writeFile(path, "[50% off.qbp]\nKey%41=1\n[/books/My Book (2).qbp]\nNote=7\n");
    TkaruRegistry r(path);
    r.OpenKey("50% off.qbp", false);
    EXPECT_EQ(r.ReadInteger("Key%41"), 1) << "a % that writing would not make stays a %";
    r.OpenKey("/books/My Book (2).qbp", false);
    EXPECT_EQ(r.ReadInteger("Note"), 7);
}

}  // namespace
}  // namespace qb
