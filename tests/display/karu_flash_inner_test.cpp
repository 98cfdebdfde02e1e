/*
 * Checks how a Flash control turns its stored FlashMovie bytes into a movie in memory and a file
 * on disk. applyStoredProperties reads a length and the bytes after it; movie(), moviePath() and
 * label() then show the outcome. The file belongs to the control and disappears with it, and a
 * payload without a usable movie leaves no path at all.
 */
#include "display/karu_flash_inner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <memory>

#include "qt_test_app.h"
#include "richtext/control_fixtures.h"

namespace qb {
namespace {

using test::Value;

// The payload goes in as given, length included, so that a test can also store a wrong length.
streaming::Object movieRecord(std::vector<uint8_t> payload) {
    return test::controlRecord("TKaruFlashInner", {{"FlashMovie", Value::binary(payload), -1}});
}

TEST(KaruFlashInner, EachMovieGetsItsOwnPrivateFileThatGoesWithTheControl) {
    const std::vector<uint8_t> movie = {'F', 'W', 'S', 9, 1, 2, 3};
    auto first = std::make_unique<TKaruFlashInner>();
    auto second = std::make_unique<TKaruFlashInner>();
    first->applyStoredProperties(movieRecord(test::lengthPrefixed(movie)));
    second->applyStoredProperties(movieRecord(test::lengthPrefixed(movie)));
    const QString a = first->moviePath(), b = second->moviePath();
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    // Both controls hold the same bytes, yet must not share a file: otherwise destroying one would
    // take the movie from the other.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.endsWith(".swf"));
    for (const QString& path : {a, b}) {
        SCOPED_TRACE(path.toStdString());
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        // The mask keeps the permission bits only: read and write for the owner, nothing for
        // others.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), movie);
    }
    EXPECT_EQ(first->movie(), movie);
    EXPECT_TRUE(first->label().contains("7 bytes"));
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_TRUE(QFileInfo::exists(b));
    second.reset();
    EXPECT_FALSE(QFileInfo::exists(b));
}

// The length is four bytes, lowest first. {9, 0, 0, 0, 1, 2} promises nine bytes where two follow,
// and four 0xFF bytes read as -1.
TEST(KaruFlashInner, NoMovieNoFile) {
    struct Case {
        const char* what;
        std::vector<uint8_t> payload;
    } cases[] = {
        {"empty", test::lengthPrefixed(std::vector<uint8_t>{})},
        {"too short for a length", {1, 0}},
        {"length past the bytes", {9, 0, 0, 0, 1, 2}},
        {"negative length", {0xFF, 0xFF, 0xFF, 0xFF, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TKaruFlashInner control;
        control.applyStoredProperties(movieRecord(c.payload));
        EXPECT_TRUE(control.movie().empty());
        EXPECT_TRUE(control.moviePath().isEmpty());
        EXPECT_TRUE(control.label().contains("no movie"));
    }
}

}  // namespace
}  // namespace qb
