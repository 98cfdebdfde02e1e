// The look every window shares: one palette, light or dark, and a style that shows where
// the keyboard focus is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include "controls/desktop_palette.h"
#include "controls/focus_ring.h"
#include "controls/reader_style.h"
#include "controls/window_palette.h"
#include "core/dark_colors.h"
#include "qt_test_app.h"

namespace qb {
namespace {

RgbBytes bytesOf(const QColor& c) {
    return {static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
            static_cast<uint8_t>(c.blue())};
}

double contrast(const QColor& a, const QColor& b) {
    return contrastRatio(bytesOf(a), bytesOf(b));
}

double luminance(const QColor& c) {
    return relativeLuminance(bytesOf(c));
}

QPalette paletteFor(const QColor& theme, bool dark) {
    return windowPalette(deriveColorScheme(theme, systemColorScheme()), theme, dark);
}

const QColor kThemes[] = {QColor(0xD6, 0xE6, 0xF5), QColor(0xF8, 0xF8, 0xF8),
                          QColor(0xFF, 0xFF, 0x80), QColor(0x95, 0xA3, 0xFF),
                          QColor(0xEA, 0x8A, 0x6A)};

TEST(WindowPalette, DarkIsDarkEverywhereAndEveryTextReads) {
    struct Pair {
        QPalette::ColorRole text, background;
    };
    const Pair pairs[] = {
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button},
        {QPalette::ToolTipText, QPalette::ToolTipBase},
        {QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::Link, QPalette::Base},
    };
    for (const QColor& theme : kThemes) {
        SCOPED_TRACE(theme.name().toStdString());
        const QPalette dark = paletteFor(theme, true);
        for (QPalette::ColorRole back :
             {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::ToolTipBase})
            EXPECT_LT(luminance(dark.color(back)), 0.12) << back;
        for (const Pair& p : pairs)
            EXPECT_GE(contrast(dark.color(p.text), dark.color(p.background)), kReadableContrast)
                << p.text;
        EXPECT_GT(luminance(dark.color(QPalette::Light)), luminance(dark.color(QPalette::Dark)))
            << "bevels keep their order";
    }
    // A theme colour that is dark already is the dark window as it is.
    const QColor night(0x1E, 0x1E, 0x1E);
    EXPECT_EQ(paletteFor(night, true), paletteFor(night, false));
}

// What a view shows for row 0 selected, with the focus in the view or in a box beside it.
class FocusLook : public ::testing::Test {
protected:
    void SetUp() override {
        // The reader dresses its window in the look before it shows it.
        applyWindowLook(paletteFor(QColor(0xD6, 0xE6, 0xF5), false));
        for (const char* name : {"First", "Second"}) rows.appendRow(new QStandardItem(name));
        tree = new QTreeView(&window);
        tree->setModel(&rows);
        tree->setHeaderHidden(true);
        tabs = new QTabBar(&window);
        tabs->addTab("Contents");
        tabs->addTab("Bookmarks");
        tabs->setFocusPolicy(Qt::StrongFocus);
        box = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(tabs);
        layout->addWidget(tree);
        layout->addWidget(box);
        window.resize(300, 240);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        tree->setCurrentIndex(rows.index(0, 0));
    }
    void TearDown() override { QApplication::setPalette(desktopPalette()); }

    void focus(QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->hasFocus(); }));
    }
    // A pixel of the selected row to the right of its text.
    QColor selectedRow() {
        const QRect row = tree->visualRect(rows.index(0, 0));
        return tree->viewport()->grab().toImage().pixelColor(tree->viewport()->width() - 8,
                                                             row.center().y());
    }

    QWidget window;
    QStandardItemModel rows;
    QTreeView* tree = nullptr;
    QTabBar* tabs = nullptr;
    QLineEdit* box = nullptr;
};

TEST_F(FocusLook, SelectionAndTabShowWhereTheFocusIsInBothThemes) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        applyWindowLook(paletteFor(QColor(0xD6, 0xE6, 0xF5), dark));
        const QPalette shown = QApplication::palette();

        focus(tree);
        const QColor focused = selectedRow();
        focus(box);
        const QColor unfocused = selectedRow();
        EXPECT_LT(contrast(focused, shown.color(QPalette::Active, QPalette::Highlight)), 1.05)
            << "the highlight";
        EXPECT_GE(contrast(focused, unfocused), 1.5) << "with and without focus";
        EXPECT_GE(contrast(unfocused, shown.color(QPalette::Base)), 1.2)
            << "still selected without focus";
        EXPECT_GE(contrast(shown.color(QPalette::Inactive, QPalette::HighlightedText), unfocused),
                  kReadableContrast);

        // The focused tab carries a ring in the focus ring's colours, on its own edge.
        const QRect tab = tabs->tabRect(tabs->currentIndex());
        const QPoint edge(tab.center().x(), tab.top() + 1);
        const QColor ring = focusRingColors(shown).outer;
        focus(tabs);
        EXPECT_EQ(tabs->grab().toImage().pixelColor(edge), ring);
        EXPECT_GE(contrast(ring, shown.color(QPalette::Window)), 3.0);
        focus(box);
        EXPECT_NE(tabs->grab().toImage().pixelColor(edge), ring);
    }
}

// The program's own palette hides the desktop's; reading it again finds the desktop's,
// and leaves the program's in place.
TEST(DesktopPalette, IsReadAgainBehindTheProgramsPalette) {
    const QPalette desktop = desktopPalette();
    const QPalette ours = paletteFor(QColor(0xD6, 0xE6, 0xF5), true);
    ASSERT_NE(ours.color(QPalette::Window), desktop.color(QPalette::Window));
    QApplication::setPalette(ours);
    rereadDesktopPalette();
    EXPECT_EQ(desktopPalette().color(QPalette::Window), desktop.color(QPalette::Window));
    EXPECT_EQ(desktopPalette().color(QPalette::WindowText), desktop.color(QPalette::WindowText));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), ours.color(QPalette::Window));
    QApplication::setPalette(desktop);
}

}  // namespace
}  // namespace qb
