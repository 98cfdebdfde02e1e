/*
 * Points TMPDIR at a folder of the test's own, then checks that writeTemporaryFile puts its file
 * there and that the file goes with its owner.
 */
#include "platform/temporary_file.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace qb {
namespace {

class TemporaryFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept so that TearDown can put it back for later tests in the same process.
        saved_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", folder_.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("TMPDIR", saved_); }
    QTemporaryDir folder_;
    QByteArray saved_;
};

TEST_F(TemporaryFileTest, HoldsTheBytesInTheTemporaryFolderWhileItLives) {
    const std::vector<uint8_t> bytes = {0, 1, 2, 0xFF};
    QString path;
    {
        auto file = writeTemporaryFile(bytes, ".swf");
        ASSERT_NE(file, nullptr);
        path = file->fileName();
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder_.path()).absoluteFilePath());
        EXPECT_TRUE(path.endsWith(".swf"));
        EXPECT_EQ(QFileInfo(path).size(), 4);
    }
    // The pointer left its scope above, which removed the file.
    EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace
}  // namespace qb
