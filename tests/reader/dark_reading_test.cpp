// The reading theme as the window applies it: at once, to the page in place, the
// overview and drawings, remembered in the settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "display/page_view.h"
#include "drawing/painter/drawing_colors.h"
#include "overview/mindscape.h"
#include "reader/navigator_view.h"
#include "reader_fixtures.h"

namespace qb::test {
namespace {

QAction* themeItem(const TMainReaderForm& form, const QString& caption) {
    for (QAction* item : form.findChildren<QAction*>())
        if (item->text() == caption && item->isCheckable()) return item;
    return nullptr;
}

TEST(DarkReading, ThemeMenuRecoloursThePageInPlaceAndIsRemembered) {
    BookFixture f;
    f.allowEverything();
    f.page(nullptr, u"One");
    const QString path = f.write();
    DialogScript dialogs;
    {
        TMainReaderForm form({path});
        QTextDocument* page = form.rv()->document();
        const QColor lightBase = form.rv()->palette().color(QPalette::Base);
        ASSERT_NE(themeItem(form, "Dark"), nullptr);
        EXPECT_TRUE(themeItem(form, "Light")->isChecked());

        themeItem(form, "Dark")->trigger();
        EXPECT_EQ(form.rv()->document(), page) << "the note is not read or laid out anew";
        EXPECT_TRUE(form.rv()->readingColors().dark);
        EXPECT_TRUE(form.overview()->readingColors().dark);
        EXPECT_TRUE(drawing::drawingColors().dark);
        EXPECT_LT(form.rv()->palette().color(QPalette::Base).lightness(), 64);
        // The note's own caption colour (the window text, black) turns light on the dark
        // navigator.
        NavigatorModel& rows = *form.vst()->navigatorModel();
        const QColor caption = rows.data(rows.index(0, 0), Qt::ForegroundRole).value<QColor>();
        EXPECT_GT(caption.lightness(), 160);

        themeItem(form, "Dim Pictures")->trigger();
        EXPECT_TRUE(form.rv()->readingColors().dimPictures);
        EXPECT_TRUE(drawing::drawingColors().dimPictures);

        themeItem(form, "Light")->trigger();
        EXPECT_EQ(form.rv()->readingColors(), (ReadingColors{false, false}))
            << "pictures are dimmed only in the dark";
        EXPECT_EQ(form.rv()->palette().color(QPalette::Base), lightBase);
        EXPECT_FALSE(drawing::drawingColors().dark);
        EXPECT_EQ(rows.data(rows.index(0, 0), Qt::ForegroundRole).value<QColor>(),
                  QColor(Qt::black));

        themeItem(form, "Dark")->trigger();
        form.close();
    }
    TMainReaderForm again({path});
    EXPECT_TRUE(themeItem(again, "Dark")->isChecked());
    EXPECT_TRUE(themeItem(again, "Dim Pictures")->isChecked());
    EXPECT_EQ(again.rv()->readingColors(), (ReadingColors{true, true}));
    // The tests after this one start in the light again.
    themeItem(again, "Light")->trigger();
    again.close();
}

}  // namespace
}  // namespace qb::test
