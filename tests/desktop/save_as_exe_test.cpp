/*
 * Joins a reader program and a book file into one file that opens its own book. The first tests
 * check the byte layout and then load the book back through the loader; the others cover failures
 * and which files may be offered for saving. Programs here are just byte patterns, since nothing
 * runs them.
 */
#include "desktop/save_as_exe.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "book/book_format.h"
#include "book/book_loader.h"
#include "book_file_fixture.h"

namespace qb {
namespace {

// Byte i is the seed plus 7 * i, cut to 8 bits, so the run repeats after 256 bytes. Different
// seeds make the program and the book start differently: 'p', which is 112, is followed by 119.
QByteArray pattern(qsizetype size, char seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7);
    return bytes;
}

// The file closes when f goes out of scope, so its bytes are written before the caller uses the
// path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// A file that cannot be opened reads as empty.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SaveAsExe, TheCopyIsProgramThenBookThenOffsetAndTag) {
    QTemporaryDir dir;
    const QByteArray program = pattern(3'000'000, 'p');
    const QByteArray book = pattern(1'000'000, 'b');
    const QString target = dir.filePath("Manual.exe");
    ASSERT_EQ(writeSelfContainedCopy(writeFile(dir, "reader", program),
                                     writeFile(dir, "Manual.qbp", book), target),
              "");
    const QByteArray copy = readFile(target);
    // 3,000,000 program bytes, 1,000,000 book bytes and two 4-byte numbers.
    ASSERT_EQ(copy.size(), 4'000'008);
    EXPECT_EQ(copy.first(3'000'000), program);
    EXPECT_EQ(copy.sliced(3'000'000, 1'000'000), book);
    // The offset is where the book starts, which equals the length of the program.
    EXPECT_EQ(qFromLittleEndian<qint32>(copy.constData() + 4'000'000), 3'000'000);
    EXPECT_EQ(qFromLittleEndian<qint32>(copy.constData() + 4'000'004), format::kTrailerTag);
}

// Carrier already holds the older book when the second copy is made from it. Loading the result
// has to find "Intro", the newer one, and not "Old".
TEST(SaveAsExe, TheCopyOpensItsOwnBookAlsoFromAProgramThatCarriedOne) {
    QTemporaryDir dir;
    test::BookFixture older;
    older.page(nullptr, u"Old");
    test::BookFixture newer;
    newer.page(nullptr, u"Intro");
    const QString program = writeFile(dir, "reader", pattern(5000, 'x'));
    // The test file is written without asking for execute permission, so it is added here to see
    // whether both copies pass it on.
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    const QString carrier = dir.filePath("Carrier");
    ASSERT_EQ(writeSelfContainedCopy(program, older.write("old.qbp"), carrier), "");
    const QString target = dir.filePath("Manual.exe");
    ASSERT_EQ(writeSelfContainedCopy(carrier, newer.write("Manual.qbp"), target), "");

    EXPECT_TRUE(QFile::permissions(target) & QFile::ExeOwner);
    ASSERT_TRUE(HasOwnBook(target.toStdString()));
    Result<Book> loaded = LoadOwnBook(target.toStdString());
    ASSERT_TRUE(loaded) << loaded.error().detail();
    ASSERT_NE(loaded.value().notes.first(), nullptr);
    EXPECT_EQ(loaded.value().notes.first()->record.Name, u"Intro");
}

TEST(SaveAsExe, AFailureNamesTheFileAndLeavesTheTargetAsItWas) {
    QTemporaryDir dir;
    const QString program = writeFile(dir, "reader", pattern(100, 'p'));
    const QString target = writeFile(dir, "Manual.exe", "kept");
    const QString error = writeSelfContainedCopy(program, dir.filePath("missing.qbp"), target);
    EXPECT_TRUE(error.contains("missing.qbp")) << error.toStdString();
    EXPECT_EQ(readFile(target), "kept");
    // The program stands in for the book too, as both inputs must be readable for the missing
    // target folder to be the cause.
    EXPECT_TRUE(writeSelfContainedCopy(program, program, dir.filePath("no/such/folder/x.exe"))
                    .contains("could not be created"));
}

TEST(SaveAsExe, OnlyAnExistingBookFileCanBeSavedAndItsNameIsProposed) {
    QTemporaryDir dir;
    const QString book = writeFile(dir, "Manual.qbp", "book");
    EXPECT_TRUE(canSaveAsExe(book));
    // The last name is a folder, so existing is not enough: it has to be a file.
    for (const QString& name :
         {QString(), QString("untitled.qbp"), dir.filePath("gone.qbp"), dir.path()}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(canSaveAsExe(name));
    }
    EXPECT_EQ(proposedExeName(book), dir.filePath("Manual.exe"));
    // Only the last suffix is replaced, so the dot inside the name stays.
    EXPECT_EQ(proposedExeName(dir.filePath("my.book.qbx")), dir.filePath("my.book.exe"));
}

}  // namespace
}  // namespace qb
