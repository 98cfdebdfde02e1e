#include <gtest/gtest.h>

#include "controls/win_magnet_form.h"

namespace qb {
namespace {

TEST(Magnet, SnapsStrictlyWithinTheDistance) {
    const WorkAreaEdges area{0, 0, 1024, 740};  // a task bar below 740
    const MagnetRule rule;
    const QSize size(300, 200);
    struct Case {
        const char* what;
        QPoint proposed;
        QPoint expected;
    } cases[] = {
        {"left edge 7 px in snaps", {7, 100}, {0, 100}},
        {"left edge 8 px in stays", {8, 100}, {8, 100}},
        {"left edge 7 px out snaps", {-7, 100}, {0, 100}},
        {"top edge snaps", {100, 5}, {100, 0}},
        {"bottom 5 px below the task bar snaps up", {100, 545}, {100, 540}},
        {"right edge snaps", {720, 100}, {724, 100}},
        {"far from every edge", {300, 300}, {300, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MagnetPosition(c.proposed, size, area, rule), c.expected);
    }
}

TEST(Magnet, RightAndBottomWinForSmallWindowsAndKeepInsideIsOptional) {
    const WorkAreaEdges area{0, 0, 1024, 740};
    MagnetRule rule;
    // Nearly as wide (high) as the work area: both edge tests hold and the right
    // (bottom) one, tested on the position as received, wins.
    EXPECT_EQ(MagnetPosition({2, 300}, QSize(1020, 10), area, rule), QPoint(4, 300));
    EXPECT_EQ(MagnetPosition({300, 3}, QSize(10, 736), area, rule), QPoint(300, 4));
    // Off the area by more than the distance: stays off, unless kept inside.
    EXPECT_EQ(MagnetPosition({-50, 100}, QSize(300, 200), area, rule), QPoint(-50, 100));
    rule.KeepInWorkArea = true;
    EXPECT_EQ(MagnetPosition({-50, 600}, QSize(300, 200), area, rule), QPoint(0, 540));
    rule.KeepInWorkAreaSuspended = true;
    EXPECT_EQ(MagnetPosition({-50, 100}, QSize(300, 200), area, rule), QPoint(-50, 100));
    rule.Magnetic = false;
    EXPECT_EQ(MagnetPosition({7, 100}, QSize(300, 200), area, rule), QPoint(7, 100));
}

}  // namespace
}  // namespace qb
