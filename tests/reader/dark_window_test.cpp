// The whole window in the dark: every view, bar, menu and the find bar, checked on the
// pixels each one shows rather than by eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <map>

#include "controls/window_palette.h"
#include "core/dark_colors.h"
#include "display/image_view.h"
#include "display/page_view.h"
#include "drawing/viewer/block_viewer.h"
#include "overview/mindscape.h"
#include "reader/bookmarks_view.h"
#include "reader/find_bar.h"
#include "reader/navigator_view.h"
#include "reader/search_panel.h"
#include "reader_fixtures.h"
#include "richtext/rvf_writer.h"
#include "richtext/sample_documents.h"

namespace qb::test {
namespace {

// The alpha part is dropped, since the contrast functions work on red, green and blue alone.
RgbBytes bytesOf(QRgb c) {
    return {static_cast<uint8_t>(qRed(c)), static_cast<uint8_t>(qGreen(c)),
            static_cast<uint8_t>(qBlue(c))};
}

// What a view shows: its most common colour, its background, and the strongest contrast
// any pixel makes with it, that of its text and marks.
struct Look {
    QRgb background = 0;
    // 1 is the lowest contrast ratio there is, that of a colour with itself, so a view of one flat
    // colour keeps it.
    double strongestContrast = 1;
};

// Works in two passes because the contrast can be measured only once the background is known. The
// first finds the most frequent colour, the second compares each colour found with it. Of two
// equally frequent colours the one with the lower value wins, as the map is sorted and the
// comparison is strict.
Look lookOf(const QImage& shot) {
    std::map<QRgb, int> counts;
    const QImage image = shot.convertToFormat(QImage::Format_RGB32);
    // The alpha bits are set so that equal colours always share one key in the map.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
    Look look;
    int most = 0;
    for (const auto& [color, count] : counts)
        if (count > most) most = count, look.background = color;
    for (const auto& [color, count] : counts)
        look.strongestContrast = std::max(look.strongestContrast,
                                          contrastRatio(bytesOf(color), bytesOf(look.background)));
    return look;
}

// The numbers follow the order in which the constructor adds the notes. The notebook's child page
// takes 3, so the drawing is 4 and the picture 5.
struct DarkWindowFixture {
    BookFixture f;
    DialogScript dialogs;
    std::unique_ptr<TMainReaderForm> form;
    static constexpr int32_t kPage = 1, kNotebook = 2, kDrawing = 4, kPicture = 5;

    // Each view needs something to show: a formatted page, a notebook with a child for the
    // overview, a drawing, a plain red picture and a bookmark for its tab.
    DarkWindowFixture() {
        f.allowEverything();
        NoteNode* page = f.page(nullptr, u"Page");
        const rich::RichPage sample = rich::sampleRichPage();
        page->record.ContentFormat = 0;
        page->record.ContentStream = rich::writeRvf(sample.document, &sample.styles);
        NoteNode* notebook = f.add(nullptr, nkNotebook, u"Notebook");
        f.page(notebook, u"Child");
        f.add(nullptr, nkDrawing, u"Drawing");
        f.add(nullptr, nkImage, u"Picture")->record.ContentStream =
            filledPicture(40, Qt::red, "PNG");
        TBookmarkRecord mark;
        mark.NoteId = kPage;
        mark.Name = "A bookmark";
        f.book.bookmarks.push_back(mark);
        f.book.initialNoteId = kPage;
        form = std::make_unique<TMainReaderForm>(QStringList{f.write()});
        form->ApplyBookProperties();
        form->resize(800, 560);
        form->show();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
    }
    // The theme and the whole-window setting outlast the window, so they are put back here, which
    // also happens when an ASSERT ends a test early. The setting comes first, so that the change
    // to Light is applied to the whole window.
    ~DarkWindowFixture() {
        setWholeWindowDark(true);
        form->chooseReadingTheme(ReadingTheme::Light, false);
    }
    void focus(int32_t id) {
        form->vst()->focusNode(form->document()->book()->notes.FindNoteById(id));
    }
};

TEST(DarkWindow, EveryViewIsDarkAndItsTextReads) {
    DarkWindowFixture d;
    TMainReaderForm& form = *d.form;
    form.chooseReadingTheme(ReadingTheme::Dark, true);
    form.SearchOnPageClick();  // the find bar
    // The menu is never opened, so it needs adjustSize() to have a proper size when it is grabbed.
    // For the same reason it is excused from the visibility check in the loop.
    QMenu* fileMenu = form.menuBar()->actions().first()->menu();
    ASSERT_NE(fileMenu, nullptr);
    fileMenu->adjustSize();
    struct View {
        const char* name;
        int32_t note;
        int tab;
        QWidget* widget;
        bool text;  // shows text or marks to read
    };
    // Each row names the note and the tab that bring its view to the front. The drawing and the
    // picture are checked for a dark background only, as their content need not contrast with it.
    const View views[] = {
        {"page", DarkWindowFixture::kPage, 0, form.rv(), true},
        {"contents", DarkWindowFixture::kPage, 0, form.vst(), true},
        {"bookmarks", DarkWindowFixture::kPage, 1, form.vstBookmarks(), true},
        {"search tab", DarkWindowFixture::kPage, 2, form.searchPanel(), true},
        {"find bar", DarkWindowFixture::kPage, 0, form.findBar(), true},
        {"toolbar", DarkWindowFixture::kPage, 0, form.mainToolbar(), true},
        {"status bar", DarkWindowFixture::kPage, 0, form.statusBar(), true},
        {"menu bar", DarkWindowFixture::kPage, 0, form.menuBar(), true},
        {"menu", DarkWindowFixture::kPage, 0, fileMenu, true},
        {"overview", DarkWindowFixture::kNotebook, 0, form.overview(), true},
        {"drawing", DarkWindowFixture::kDrawing, 0, form.blockViewer(), false},
        {"picture", DarkWindowFixture::kPicture, 0, form.ivDoodle(), false},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        // The note is focused before the tab is chosen, and the events are processed before the
        // grab so that it shows the finished state.
        d.focus(v.note);
        form.selectNavigatorTab(v.tab);
        QApplication::processEvents();
        ASSERT_TRUE(v.widget->isVisible() || v.widget == fileMenu);
        const Look look = lookOf(v.widget->grab().toImage());
        // Luminance runs from 0 for black to 1 for white.
        EXPECT_LT(relativeLuminance(bytesOf(look.background)), 0.1)
            << "background " << QColor(look.background).name().toStdString();
        if (v.text) {
            EXPECT_GE(look.strongestContrast, kReadableContrast);
        }
    }

    // The picture is dimmed, and so is nothing around it: the surround is the window's.
    const QImage picture = form.ivDoodle()->viewport()->grab().toImage();
    // The picture is 40 pixels wide in a much larger view, so a pixel near the corner belongs to
    // the surround and the middle one to the picture.
    EXPECT_EQ(picture.pixel(2, 2),
              form.ivDoodle()->viewport()->palette().color(QPalette::Window).rgb());
    const QColor dimmed = picture.pixelColor(picture.rect().center());
    // The source is pure red at 255. The two bounds ask for a visibly darker red that has not gone
    // nearly black.
    EXPECT_LT(dimmed.red(), 255);
    EXPECT_GT(dimmed.red(), 100);
}

// The older look stays a setting away: only the book's colours turn dark.
TEST(DarkWindow, TheWindowCanKeepTheThemeColour) {
    DarkWindowFixture d;
    TMainReaderForm& form = *d.form;
    // The setting is changed before the theme is chosen, so that the theme is applied with it.
    setWholeWindowDark(false);
    form.chooseReadingTheme(ReadingTheme::Dark, false);
    EXPECT_LT(form.rv()->palette().color(QPalette::Base).lightness(), 64) << "the page is dark";
    const Look bar = lookOf(form.mainToolbar()->grab().toImage());
    EXPECT_GT(relativeLuminance(bytesOf(bar.background)), 0.5) << "the toolbar is not";
    // With the setting back on, choosing Light must leave the toolbar light as well.
    setWholeWindowDark(true);
    form.chooseReadingTheme(ReadingTheme::Light, false);
    EXPECT_GT(relativeLuminance(bytesOf(lookOf(form.mainToolbar()->grab().toImage()).background)),
              0.5);
}

}  // namespace
}  // namespace qb::test
