/*
 * Checks where the window opens and how wide its navigator is shown, using plain rectangles and
 * numbers, so that no window or real screen is needed. The screens are passed in as a list whose
 * first entry is the primary one, the place to which lost windows return.
 */
#include "reader/window_bounds.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(WindowBounds, FirstStartTakesTwoThirdsOfTheScreenCentred) {
    const QRect screen(0, 0, 1280, 900);
    const QRect bounds = startBounds(std::nullopt, {screen});
    // The two thirds are of the area, not of each side: about 768,000 of the 1,152,000 pixels of
    // this screen.
    const double share = double(bounds.width()) * bounds.height() / (1280.0 * 900.0);
    EXPECT_NEAR(share, 2.0 / 3.0, 0.01);
    EXPECT_LE(std::abs(bounds.center().x() - screen.center().x()), 1);
    EXPECT_GE(bounds.top(), kTitleBarAllowance) << "the title bar stays on the screen";
    EXPECT_TRUE(screen.contains(bounds));
}

TEST(WindowBounds, SavedBoundsStayUnlessTheirTitleBarIsOffEveryScreen) {
    // The screens lie side by side and end at x = 3200. Saved bounds leave out the title bar,
    // which sits above their top edge, so a window at y = 0 counts as lost although its bounds fit
    // the screen.
    const QList<QRect> screens{QRect(0, 0, 1280, 900), QRect(1280, 0, 1920, 1080)};
    struct Case {
        const char* what;
        QRect saved;
        bool kept;
    } cases[] = {
        {"on the primary screen", QRect(40, 50, 700, 500), true},
        {"on the second screen", QRect(2000, 300, 800, 600), true},
        {"partly off to the left", QRect(-300, 100, 700, 500), true},
        {"title bar above the screen", QRect(0, 0, 700, 500), false},
        {"on a screen no longer there", QRect(4000, 200, 700, 500), false},
        {"far below", QRect(100, 2000, 700, 500), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect bounds = startBounds(c.saved, screens);
        if (c.kept) {
            EXPECT_EQ(bounds, c.saved);
        } else {
            // A window that is moved keeps its size as long as that size fits the primary screen.
            EXPECT_EQ(bounds.size(), c.saved.size());
            EXPECT_TRUE(screens[0].contains(bounds));
            EXPECT_GE(bounds.top(), kTitleBarAllowance);
        }
    }
    const QRect huge = startBounds(QRect(5000, 5000, 3000, 2000), screens);
    EXPECT_TRUE(screens[0].contains(huge)) << "shrunk to fit the primary screen";
}

TEST(WindowBounds, ANavigatorDraggedShutComesBackAtAQuarterOfTheWindow) {
    // A width of 5 or more is kept, and a smaller one gives a quarter of the window: 800 / 4 =
    // 200, 20 / 4 = 5. For a window of 19 the quarter would be 4, itself under 5, so the half is
    // expected: 9, and 1 for a window of 3.
    struct Case {
        int navigator, window, shown;
    } cases[] = {
        {195, 800, 195}, {5, 800, 5}, {4, 800, 200}, {0, 800, 200},
        {0, 20, 5},      {0, 19, 9},  {0, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.navigator << " in " << c.window);
        EXPECT_EQ(shownNavigatorWidth(c.navigator, c.window), c.shown);
    }
}

}  // namespace
}  // namespace qb
