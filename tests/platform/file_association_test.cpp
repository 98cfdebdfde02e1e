/*
 * Checks that a renamed reader registers itself as the program for publications, through a MIME
 * description and a desktop entry. The fixture points the user's data folder at a temporary
 * directory, so the tests can read back what was written without touching the real desktop
 * settings. The Exec line has its own table of cases, since quoting there is pure text work and
 * needs no files.
 */
#include "platform/file_association.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "qt_test_app.h"

namespace qb {
namespace {

class FileAssociationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept so that TearDown can put it back; the environment belongs to the whole process and
        // would otherwise carry over into later tests.
        old_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home_.path()));
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", old_); }

    QString mimeFile() const { return home_.filePath("mime/packages/karu-ebook-qbp.xml"); }
    QString entryFile() const { return home_.filePath("applications/karu-ebook-qbp.desktop"); }
    static QString read(const QString& path) {
        QFile f(path);
        // A file that cannot be opened reads as an empty text, so a missing file makes the checks
        // on its content fail.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir home_;
    QByteArray old_;
};

TEST_F(FileAssociationTest, AReaderUnderAnotherNameOpensPublicationsItself) {
    ASSERT_TRUE(registerBookFileType("/opt/books/Reader", false));
    const QString mime = read(mimeFile());
    EXPECT_TRUE(mime.contains(R"(<mime-type type="application/x-qbp">)")) << mime.toStdString();
    EXPECT_TRUE(mime.contains("<comment>Quillbox Publication</comment>"));
    EXPECT_TRUE(mime.contains(R"(<glob pattern="*.qbp"/>)"));
    const QString entry = read(entryFile());
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/books/Reader\" %f\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-qbp;\n"));
    EXPECT_TRUE(entry.contains("\nName=Reader\n"));

    // The last program registered is the one that opens them; nothing is left beside.
    ASSERT_TRUE(registerBookFileType("/opt/books/Manual", false));
    EXPECT_TRUE(read(entryFile()).contains("\nExec=\"/opt/books/Manual\" %f\n"));
    // The second registration must replace the entry under the same name. A leftover temporary
    // file or a second entry would lengthen this list.
    EXPECT_EQ(QDir(home_.filePath("applications")).entryList(QDir::Files),
              QStringList{"karu-ebook-qbp.desktop"});
}

TEST_F(FileAssociationTest, TheReaderUnderItsOwnNameRegistersNothing) {
    // The name is compared without regard to case, and the folder plays no part, not even when it
    // is absent.
    for (const char* path : {"/usr/bin/qbreader", "/home/ann/QBReader", "qbreader"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(registerBookFileType(path, false));
        EXPECT_FALSE(QFile::exists(mimeFile()));
        EXPECT_FALSE(QFile::exists(entryFile()));
    }
}

TEST_F(FileAssociationTest, AnUnwritableDataFolderIsAFailureNotACrash) {
    const QString blocker = home_.filePath("not-a-folder");
    // A regular file stands where the data folder should be, so no folder can be created below it.
    // Unlike removed write permission, this also stops root.
    QFile(blocker).open(QIODevice::WriteOnly);
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker));
    EXPECT_FALSE(RegisterFileType(".qbp", "qbp", "Quillbox Publication", "/opt/Reader", false));
    EXPECT_FALSE(RegisterFileType(".qbp", "qbp", "Quillbox Publication", "/opt/a\nb", false));
}

TEST(DesktopExecLine, QuotesAndEscapesWhatAnExecLineWouldReadOtherwise) {
    // The path is quoted in every accepted case, even without blanks. Inside the quotes a
    // backslash goes before a double quote, dollar sign, backtick or backslash, and a percent sign
    // is doubled because a single one starts a field code such as %f. A path that is empty or
    // holds a newline or tab gives an empty line.
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/opt/Reader", R"("/opt/Reader" %f)"},
        {"/opt/My Books/Reader", R"("/opt/My Books/Reader" %f)"},
        {R"(/opt/"q"/$HOME/`x`/a\b)", R"("/opt/\"q\"/\$HOME/\`x\`/a\\b" %f)"},
        {"/opt/100%/Reader", R"("/opt/100%%/Reader" %f)"},
        {"/opt/a\nb", ""},
        {"/opt/tab\there", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(desktopExecLine(QString::fromUtf8(c.path)), QString::fromUtf8(c.exec));
    }
}

}  // namespace
}  // namespace qb
