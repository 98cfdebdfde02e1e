/*
 * Builds the about dialog with given memory figures and reads back its two text lines, then shows
 * it and closes it through its button. The figures are passed in, so the expected text does not
 * depend on the machine.
 */
#include "desktop/about_form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "qt_test_app.h"

namespace qb {
namespace {

TEST(AboutForm, MemoryLinesShowTheSystemFiguresBeyondA32BitCount) {
    // Figures are in bytes: 1536 << 20 is 1.5 GB. The LL keeps the shifts out of 32-bit
    // arithmetic, and -1 leaves the figure blank.
    const struct {
        MemoryStatus memory;
        const char* total;
        const char* available;
    } cases[] = {
        {{2LL << 30, 1LL << 30, 3LL << 30},
         "Total RAM (Physical Mem): 2.0 GB",
         "Available RAM (Physical Mem): 1.0 GB  ( Virt. RAM: 3.0 GB)"},
        {{64LL << 30, 1536LL << 20, 80LL << 30},
         "Total RAM (Physical Mem): 64.0 GB",
         "Available RAM (Physical Mem): 1.5 GB  ( Virt. RAM: 80.0 GB)"},
        {{-1, -1, -1},
         "Total RAM (Physical Mem): ",
         "Available RAM (Physical Mem):   ( Virt. RAM: )"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        TAboutForm about(c.memory);
        EXPECT_EQ(about.totalMemoryLine()->text(), c.total);
        EXPECT_EQ(about.availableMemoryLine()->text(), c.available);
    }
}

TEST(AboutForm, OffersTheWebsiteAndClosingButNoEmail) {
    TAboutForm about;
    EXPECT_EQ(about.windowTitle(), "Karu eBook Reader - About");
    // isVisible is false for children of a hidden dialog, so the buttons can be told apart only
    // after show.
    about.show();
    EXPECT_TRUE(about.websiteButton()->isVisible());
    EXPECT_FALSE(about.emailButton()->isVisible());
    about.closeButton()->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace qb
