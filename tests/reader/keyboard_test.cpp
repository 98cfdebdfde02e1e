// The window by keyboard: the tab order, a visible focus in every theme, and every
// command reachable through a shortcut or the menus.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <map>
#include <set>

#include "controls/focus_ring.h"
#include "core/dark_colors.h"
#include "display/page_view.h"
#include "drawing/viewer/block_viewer.h"
#include "overview/mindscape.h"
#include "platform/user_folders.h"
#include "reader/bookmarks_view.h"
#include "reader/navigator_view.h"
#include "reader/notice_bar.h"
#include "reader/search_panel.h"
#include "reader/search_results_view.h"
#include "reader/title_filter_box.h"
#include "reader_fixtures.h"

namespace qb::test {
namespace {

// A shown and active window over a small book with a page, a notebook and a drawing, so that each
// of the three views in the main area can be reached.
struct KeyboardFixture {
    BookFixture f;
    DialogScript dialogs;
    std::unique_ptr<TMainReaderForm> form;
    // Notes are numbered in the order they are added: the page is 1, the notebook 2, its child 3
    // and the drawing 4. Adding a note in between shifts these numbers.
    static constexpr int32_t kPage = 1, kNotebook = 2, kDrawing = 4;

    KeyboardFixture() {
        f.allowEverything();
        f.page(nullptr, u"Page");
        NoteNode* notebook = f.add(nullptr, nkNotebook, u"Notebook");
        f.page(notebook, u"Child");
        f.add(nullptr, nkDrawing, u"Drawing");
        f.book.initialNoteId = kPage;
        form = std::make_unique<TMainReaderForm>(QStringList{f.write()});
        form->ApplyBookProperties();
        form->resize(640, 420);
        form->show();
        // Without an active window no widget would hold the keyboard focus, and the tests below
        // read it after every key.
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
    }

    // Moves the tree to the note with this number, which also brings up the view for its kind.
    void focus(int32_t id) {
        form->vst()->focusNode(form->document()->book()->notes.FindNoteById(id));
    }
    QTabBar* tabBar() const { return form->navigatorTabs()->tabBar(); }
};

QString nameOf(const QWidget* w) {
    return w ? QString("%1 %2").arg(w->metaObject()->className(), w->objectName()) : "nothing";
}

// Presses Tab (or Shift+Tab) at the focused widget and answers the widget focused after.
QWidget* pressTab(bool forward = true) {
    // Some widget must have the focus already, as the key is sent straight to it.
    QWidget* from = QApplication::focusWidget();
    // Shift+Tab reaches Qt as its own key, Key_Backtab, together with the Shift modifier.
    QTest::keyClick(from, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                    forward ? Qt::NoModifier : Qt::ShiftModifier);
    return QApplication::focusWidget();
}

TEST(Keyboard, TabWalksTheNavigatorTabsTheOpenTabAndThePage) {
    KeyboardFixture k;
    TMainReaderForm& form = *k.form;
    TSearchPanel& search = *form.searchPanel();
    // One finding about the page is enough to make the notice bar appear with its two buttons.
    Diagnostics problem{{ErrorCode::Inconsistent, "A damaged note.", 12, KeyboardFixture::kPage}};
    struct Case {
        const char* name;
        int tab;
        bool notice;
        std::vector<QWidget*> stops;  // after the tab bar, before the page
    } cases[] = {
        {"Contents", 0, false, {form.titleFilter()->edit(), form.vst()}},
        {"Bookmarks", 1, false, {form.vstBookmarks()}},
        {"Search",
         2,
         false,
         {search.cbAdvSearchFor(), search.btnSearch(), search.cbHighlightFound(),
          search.cbShowInstantResults(), search.vstSearch()}},
        {"Contents with a notice",
         0,
         true,
         {form.titleFilter()->edit(), form.vst(),
          form.noticeBar()->findChild<QToolButton*>("NoticeDetailsButton"),
          form.noticeBar()->findChild<QToolButton*>("NoticeCloseButton")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.selectNavigatorTab(c.tab);
        // The notice is raised only after its tab is chosen, and hidden again at the end of the
        // case so its buttons don't count as stops later.
        if (c.notice)
            form.noticeBar()->showProblems(problem, {}, [](int32_t) { return QString("Page"); });
        // The expected stops form a closed ring: the tab bar, then the stops of the case, then the
        // page.
        std::vector<QWidget*> expected{k.tabBar()};
        expected.insert(expected.end(), c.stops.begin(), c.stops.end());
        expected.push_back(form.rv());
        k.tabBar()->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), k.tabBar());
        // Starts at 1 because the tab bar already has the focus, and the remainder makes the last
        // press return to it. For Bookmarks the ring has three stops, so the presses expect the
        // bookmarks, the page and then the tab bar.
        for (size_t i = 1; i <= expected.size(); ++i) {
            QWidget* want = expected[i % expected.size()];
            QWidget* got = pressTab();
            EXPECT_EQ(got, want) << "stop " << i << ": " << nameOf(got).toStdString()
                                 << " instead of " << nameOf(want).toStdString();
        }
        // The loop ended on the tab bar, so one step back must reach the end of the ring.
        EXPECT_EQ(pressTab(false), form.rv()) << "Shift+Tab goes back";
        form.noticeBar()->hide();
    }

    // The other kinds' views stand where the page does.
    for (auto [note, view] :
         {std::pair<int32_t, QWidget*>{KeyboardFixture::kNotebook, form.overview()},
          {KeyboardFixture::kDrawing, form.blockViewer()}}) {
        SCOPED_TRACE(nameOf(view).toStdString());
        // The tree is on the Contents tab, and it has to be visible before it can take the focus.
        form.selectNavigatorTab(0);
        k.focus(note);
        form.vst()->setFocus(Qt::TabFocusReason);
        // From the tree, the first Tab must enter the view that replaced the page and the second
        // must leave it for the tab bar.
        EXPECT_EQ(pressTab(), view);
        EXPECT_EQ(pressTab(), k.tabBar());
    }
}

// Turns both colours into the byte form that contrastRatio takes, so the test measures contrast
// with the program's own formula.
double contrast(const QColor& a, const QColor& b) {
    auto bytes = [](const QColor& c) {
        return RgbBytes{static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                        static_cast<uint8_t>(c.blue())};
    };
    return contrastRatio(bytes(a), bytes(b));
}

// On screen, every focused widget carries a ring whose outer line stands out from the
// window and whose inner line stands out from the outer one, whatever the theme.
TEST(Keyboard, FocusIsVisibleInEveryTheme) {
    KeyboardFixture k;
    TMainReaderForm& form = *k.form;
    auto* ring = form.findChild<FocusRing*>();
    ASSERT_NE(ring, nullptr);
    // Two light colours, a dark one and a strong blue, so that the ring can't get by with one
    // fixed colour.
    const QColor themes[] = {QColor(0xD6, 0xE6, 0xF5), QColor(0x1E, 0x1E, 0x1E),
                             QColor(0xF4, 0xF4, 0xF4), QColor(0x20, 0x50, 0xC0)};
    // Each widget is paired with the note that brings it on screen, as the page, the overview and
    // the drawing view share one place.
    struct Stop {
        int32_t note;
        QWidget* widget;
    } stops[] = {{KeyboardFixture::kPage, form.vst()},
                 {KeyboardFixture::kPage, form.rv()},
                 {KeyboardFixture::kPage, k.tabBar()},
                 {KeyboardFixture::kNotebook, form.overview()},
                 {KeyboardFixture::kDrawing, form.blockViewer()}};
    // Three reading themes, four colours and five widgets make 60 combinations, each checked for
    // colours, position and the pixels drawn.
    for (ReadingTheme reading : {ReadingTheme::Light, ReadingTheme::Dark, ReadingTheme::System}) {
        form.chooseReadingTheme(reading, false);
        for (const QColor& theme : themes) {
            form.chooseThemeColor(theme);
            for (const Stop& s : stops) {
                SCOPED_TRACE(QString("%1 on %2, %3")
                                 .arg(nameOfReadingTheme(reading), theme.name(), nameOf(s.widget))
                                 .toStdString());
                // The note comes first, because a hidden widget can't take the focus.
                k.focus(s.note);
                s.widget->setFocus(Qt::TabFocusReason);
                // Lets pending layout and paint work finish before the ring is measured.
                QApplication::processEvents();
                // Stops here if the ring is elsewhere, as every later check compares it with this
                // widget.
                ASSERT_EQ(ring->target(), s.widget);
                const FocusRingColors colors = ring->colors();
                EXPECT_GE(contrast(colors.outer, form.palette().color(QPalette::Window)), 3.0);
                EXPECT_GE(contrast(colors.inner, colors.outer), 3.0);
                // The widget's rectangle is converted to the form's coordinates, the ones the ring
                // and the screenshot use.
                const QRect widget(s.widget->mapTo(&form, QPoint(0, 0)), s.widget->size());
                const QRect ringRect = ring->ringRect();
                // The ring may reach one pixel beyond the widget, and must enclose it less 5
                // pixels at each side and 1 at top and bottom. For a widget spanning x 100 to 299,
                // the ring's left edge must lie between 99 and 105.
                EXPECT_TRUE(widget.adjusted(-1, -1, 1, 1).contains(ringRect) &&
                            ringRect.contains(widget.adjusted(5, 1, -5, -1)))
                    << "the ring runs along the widget's edge";
                const QImage shot = form.grab().toImage();
                // The middle of the top edge is sampled: the outer line is one pixel above the
                // ring's rectangle, and the inner line is on its first row.
                const QPoint edge(ringRect.center().x(), ringRect.top());
                EXPECT_EQ(shot.pixelColor(edge - QPoint(0, 1)).rgb(), colors.outer.rgb());
                EXPECT_EQ(shot.pixelColor(edge).rgb(), colors.inner.rgb());
                // Only widgets that scroll have a viewport to keep clear. The tab bar, for one,
                // skips this check.
                if (auto* area = qobject_cast<QAbstractScrollArea*>(s.widget)) {
                    const QRect view(area->viewport()->mapTo(&form, QPoint(0, 0)),
                                     area->viewport()->size());
                    // The ring is made of separate line widgets, and a visible one lying over the
                    // viewport would hide some of the content.
                    for (const QWidget* line : form.findChildren<QWidget*>("FocusRingLine"))
                        EXPECT_FALSE(line->isVisible() && line->geometry().intersects(view))
                            << "the ring covers the scrolled view";
                }
            }
        }
    }
}

bool hasMnemonic(const QString& text) {
    // A doubled "&&" is a literal ampersand, so it is removed first, on a copy. "Cut && Paste" has
    // no mnemonic, while "&File" has one.
    return QString(text).remove("&&").contains('&');
}

// Every action that the menu bar reaches through menus that all have a mnemonic.
void collectMenuActions(const QMenu* menu, std::set<const QAction*>& reached) {
    // A menu without a mnemonic ends the path, so everything below it counts as unreached, even if
    // deeper menus have one.
    if (!hasMnemonic(menu->title())) return;
    for (const QAction* action : menu->actions()) {
        // A submenu is followed, not recorded itself: only the actions at the end of a path are
        // commands.
        if (action->menu())
            collectMenuActions(action->menu(), reached);
        else if (!action->isSeparator())
            reached.insert(action);
    }
}

// At the width a new reader starts with, every navigator tab shows its whole name; Edit >
// Search the Book reaches the Search tab with the box ready to type in.
TEST(Keyboard, EveryNavigatorTabShowsAndSearchTheBookFocusesTheBox) {
    // A new reader: no width saved by an earlier window.
    QFile::remove(GetAppDataFolder(kReaderDataFolder, false) + "qb_reader_tests.ini");
    KeyboardFixture k;
    TMainReaderForm& form = *k.form;
    QTabBar* bar = k.tabBar();
    ASSERT_EQ(bar->count(), 3);
    // The size hint is the room the full names need, so a bar at least that wide doesn't have to
    // shorten them.
    EXPECT_GE(bar->width(), bar->sizeHint().width()) << "no name is shortened";
    for (int i = 0; i < bar->count(); ++i) {
        SCOPED_TRACE(bar->tabText(i).toStdString());
        EXPECT_TRUE(bar->isTabVisible(i));
        EXPECT_TRUE(bar->rect().contains(bar->tabRect(i)));
    }
    form.resize(300, 420);  // a navigator narrower than the tabs shortens them, hides none
    QApplication::processEvents();
    for (int i = 0; i < bar->count(); ++i)
        EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << bar->tabText(i).toStdString();

    // The focus starts in the page, so the shortcut has to change the tab and move the focus by
    // itself.
    form.rv()->setFocus();
    QTest::keyClick(form.rv(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form.navigatorTabs()->currentWidget(), form.searchPanel());
    EXPECT_EQ(QApplication::focusWidget(), form.searchPanel()->cbAdvSearchFor());
    EXPECT_TRUE(form.actions().actSearchBook->isEnabled());
}

// Alt and a letter reach one place of the window: a menu of the menu bar, or a control.
TEST(Keyboard, EveryMnemonicOfTheWindowIsItsOwn) {
    KeyboardFixture k;
    TMainReaderForm& form = *k.form;
    // Holds the first text that claimed each letter, so that a clash can be reported with both
    // names.
    std::map<QChar, QString> owners;
    auto claim = [&](const QString& text) {
        // Looks for the first single "&" and steps over doubled ones two characters at a time. In
        // "Find && &Replace" it passes the pair at 5 and 6, then finds the one at 8 and claims
        // "r". An "&" at the very end has no letter after it and is ignored.
        for (qsizetype at = text.indexOf('&'); at >= 0 && at + 1 < text.size();
             at = text.indexOf('&', at + 2)) {
            if (text.at(at + 1) == '&') continue;
            const QChar key = text.at(at + 1).toLower();
            // A letter already taken keeps its first owner, and fresh is then false.
            const auto [owner, fresh] = owners.emplace(key, text);
            EXPECT_TRUE(fresh) << "Alt+" << QString(key).toStdString() << " is both \""
                               << owner->second.toStdString() << "\" and \"" << text.toStdString()
                               << "\"";
            return;
        }
    };
    // Only the titles in the menu bar are claimed, as the letters inside a menu work only while it
    // is open and may repeat.
    for (const QAction* top : form.menuBar()->actions()) claim(top->text());
    // A label's letter moves the focus to its buddy, so a label without one claims nothing.
    // Widgets in other windows are left out because Alt works within one window.
    for (const QLabel* label : form.findChildren<QLabel*>())
        if (label->window() == &form && label->buddy()) claim(label->text());
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>())
        if (button->window() == &form) claim(button->text());
    for (const QTabBar* bar : form.findChildren<QTabBar*>())
        for (int i = 0; i < bar->count(); ++i)
            if (bar->window() == &form) claim(bar->tabText(i));
    // Guards against a pass in which hardly any text was found to compare.
    EXPECT_GE(owners.size(), 5u);
}

TEST(Keyboard, EveryCommandHasAShortcutOrAMenuPath) {
    KeyboardFixture k;
    TMainReaderForm& form = *k.form;
    std::set<const QAction*> inMenus;
    std::set<QChar> mnemonics;
    for (const QAction* top : form.menuBar()->actions()) {
        ASSERT_NE(top->menu(), nullptr);
        SCOPED_TRACE(top->text().toStdString());
        EXPECT_TRUE(hasMnemonic(top->text()));
        // The letter after the "&" is compared in lower case, as Alt works the same for both
        // cases.
        const QChar key = top->text().at(top->text().indexOf('&') + 1).toLower();
        EXPECT_TRUE(mnemonics.insert(key).second)
            << "Alt+" << QString(key).toStdString() << " opens one menu only";
        collectMenuActions(top->menu(), inMenus);
    }

    // The page's pop-up menu opens from the keyboard, so its items are reached too.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(10, 10),
                              form.rv()->mapToGlobal(QPoint(10, 10)));
    // Sent as a keyboard event at a point in the page, the way the menu key does it, without a
    // mouse click.
    QApplication::sendEvent(form.rv(), &menuKey);
    QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr) << "the menu key opens the page's menu";
    // Closed again so that the open pop-up doesn't stay on top of the window for the rest of the
    // test.
    popup->close();

    // Gathers the commands from the toolbar, the status bar and the menus. One that sits in
    // several places is listed more than once, which only repeats its check.
    std::vector<const QAction*> commands;
    auto addAll = [&commands](const QList<QAction*>& actions) {
        for (const QAction* a : actions)
            if (!a->isSeparator() && !a->menu()) commands.push_back(a);
    };
    for (QAction* item : form.mainToolbar()->actions()) {
        // An item that isn't shown as a tool button gives null here and is listed itself, unless
        // it is a separator.
        auto* button = qobject_cast<QToolButton*>(form.mainToolbar()->widgetForAction(item));
        if (!button) {
            if (!item->isSeparator()) commands.push_back(item);
            continue;
        }
        // A button may run a command of its own and open a menu as well, so both are collected.
        if (button->defaultAction()) commands.push_back(button->defaultAction());
        if (button->menu()) addAll(button->menu()->actions());
    }
    for (const QToolButton* button : form.statusBar()->findChildren<QToolButton*>()) {
        // Status bar buttons carry their command in a property as a plain object. The cast gives
        // null for a button without one, and nothing is added.
        if (auto* command =
                qobject_cast<QAction*>(button->property(kStatusCommandProperty).value<QObject*>()))
            commands.push_back(command);
        if (button->menu()) addAll(button->menu()->actions());
        // A button with neither a menu nor that property would slip past the collection unseen, so
        // it fails the test here.
        EXPECT_TRUE(button->menu() || button->property(kStatusCommandProperty).isValid())
            << nameOf(button).toStdString() << " runs a command the test does not know";
    }
    for (const QAction* a : inMenus) commands.push_back(a);
    // A lower bound, so the loop below can't succeed just because the collection came up nearly
    // empty.
    ASSERT_GT(commands.size(), 40u);
    for (const QAction* command : commands) {
        if (qobject_cast<const QWidgetAction*>(command)) continue;  // the colour grid
        SCOPED_TRACE(command->text().toStdString());
        // Actions taken from the menus pass through inMenus. The check matters for toolbar and
        // status bar commands, which need a shortcut if no menu reaches them.
        EXPECT_TRUE(!command->shortcut().isEmpty() || inMenus.count(command))
            << "neither a shortcut nor a menu path";
    }
}

}  // namespace
}  // namespace qb::test
