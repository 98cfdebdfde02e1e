/*
 * Passes save results to the reporter and collects the sentences it tells the user. Each file is
 * tracked by its name: repeated failures stay silent until a success has come between.
 */
#include "desktop/save_reports.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace qb {
namespace {

TEST(SaveReports, AFailingFileIsToldOfOnceUntilItSavesAgain) {
    QStringList told;
    SaveReports reports([&](const QString& sentence) { told << sentence; });
    const Result<int64_t> full = Error(ErrorCode::Io, -1, "the disk is full");
    reports.report("Your bookmarks", full);
    reports.report("Your bookmarks", full);
    reports.report("Your settings", Error(ErrorCode::Io, -1, "the folder is read-only"));
    // This success follows a failure and adds no sentence.
    reports.report("Your settings", int64_t{0});
    reports.report("Your bookmarks", int64_t{120});
    // Told again, because the save before it succeeded.
    reports.report("Your bookmarks", full);
    EXPECT_EQ(told, QStringList({"Your bookmarks could not be saved: the disk is full.",
                                 "Your settings could not be saved: the folder is read-only.",
                                 "Your bookmarks could not be saved: the disk is full."}));
}

}  // namespace
}  // namespace qb
