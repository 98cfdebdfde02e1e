/*
 * Joins command-line arguments into one string, stores it in a registry file and reads it back,
 * then picks the word to act on out of such a string. The joined form does not record where an
 * argument began, so handOverWord can group words only by quotes that are part of the text.
 */
#include "platform/last_params.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace qb {
namespace {

TEST(LastParams, EveryArgumentIsFollowedByABlankAndGroupingIsLost) {
    EXPECT_EQ(lastParamsValue({"-goto", "Intro"}), "-goto Intro ");
    EXPECT_EQ(lastParamsValue({"-goto", "Two words"}), "-goto Two words ");
    EXPECT_EQ(lastParamsValue({}), "");
}

TEST(LastParams, TheValueComesBackAsWrittenAsOneLine) {
    QTemporaryDir dir;
    const QString file = dir.filePath("registry.ini");
    // Reading before the first write gives an empty string, not an error.
    EXPECT_EQ(readLastParams(file), "");
    const struct {
        QStringList arguments;
        QString read;
    } cases[] = {
        // The store trims a value's ends; the blanks that matter are those between words.
        {{"-goto", "Intro"}, "-goto Intro"},
        {{"-goto", R"(say "it's" [x]=1)"}, R"(-goto say "it's" [x]=1)"},
        {{"-goto", "two\nlines\r\n", "x"}, "-goto two lines  x"},
        {{"-search", QString::fromUtf8("Ärger \xE2\x82\xAC")},
         QString::fromUtf8("-search Ärger \xE2\x82\xAC")},
        {{"-goto", QString(100000, 'q')}, "-goto " + QString(100000, 'q')},
    };
    // The cases share one file, so each write also has to replace the value before it. In the
    // third case both line breaks become blanks and the separator adds another, hence two blanks
    // before x.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read.left(40).toStdString());
        ASSERT_TRUE(writeLastParams(file, c.arguments).ok());
        EXPECT_EQ(readLastParams(file), c.read);
    }
}

TEST(LastParams, AMissingFolderIsMadeForTheUserAlone) {
    QTemporaryDir dir;
    const QString file = dir.filePath("missing/registry.ini");
    EXPECT_EQ(readLastParams(file), "");
    ASSERT_TRUE(writeLastParams(file, {"-goto", "Intro"}).ok());
    EXPECT_EQ(readLastParams(file), "-goto Intro");
    // Covers every permission bit of group and others, so a single one left set on the new folder
    // or file fails the test.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(QFileInfo(dir.filePath("missing")).permissions() & others);
    EXPECT_FALSE(QFileInfo(file).permissions() & others);
}

TEST(LastParams, TheWordActedOnIsTheSecondWithQuotesGrouping) {
    // A lone first word yields an empty string, and a quoted group counts as one word: after
    // "first one" the second word is second.
    const struct {
        const char* value;
        const char* word;
    } cases[] = {
        {"-goto Intro ", "Intro"},
        {"book.qbp -searchword ", "-searchword"},
        {"book.qbp ", ""},
        {"", ""},
        {"-goto \"Two words\" ", "Two words"},
        {"\"first one\" second third ", "second"},
        {"-goto Ärger ", "Ärger"},
        {"-id 12 -goto x ", "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(handOverWord(QString::fromUtf8(c.value)), QString::fromUtf8(c.word));
    }
}

}  // namespace
}  // namespace qb
