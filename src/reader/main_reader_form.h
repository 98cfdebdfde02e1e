#pragma once

#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/color_scheme.h"
#include "core/result.h"
#include "desktop/save_reports.h"
#include "desktop/theme_menu.h"
#include "platform/hand_over_message.h"
#include "reader/dialog_prompts.h"

class QAction;
class QCloseEvent;
class QLabel;
class QMenu;
class QPrinter;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace qb {

namespace notes {
struct NotebookNote;
struct PictureNote;
}  // namespace notes

namespace rich {
struct RichPage;
}

namespace drawing {
class BlockDocument;
class TBlockViewer;
}  // namespace drawing

struct Book;
struct DeferredCommand;
class AutoScroll;
class ScrollingPage;
class NavigatorView;
class NoteNode;
class NoticeBar;
class HitMarkOverlay;
class LexiconProgress;
class NotePrintJob;
struct PrintReport;
class ReaderDocument;
class StartPage;
class TSearchPanel;
class FindBar;
class TImgView32;
class TMindscape;
class TkaruRichView;
class TeSearchForm;
class TitleFilterBox;
class BookmarksView;
struct TNoteRecord;

// The window's commands, one action each, named as the reader names them.
struct ReaderActions {
    QAction* actOpen = nullptr;
    QAction* actExit = nullptr;
    QAction* actCopy = nullptr;
    QAction* actSelectAll = nullptr;
    QAction* actShowMainToolbar = nullptr;
    QAction* actToggleNavigator = nullptr;
    QAction* actZoomIn = nullptr;
    QAction* actZoomOut = nullptr;
    QAction* actZoomNormal = nullptr;
    QAction* actFitToWindow = nullptr;  // pictures, doodles, drawings and overviews shown whole
    QAction* TBItem11 = nullptr;        // Next Note
    QAction* TBItem12 = nullptr;        // Previous Note
    QAction* TBItem9 = nullptr;         // First Note
    QAction* TBItem10 = nullptr;        // Last Note
    QAction* TBItem7 = nullptr;         // Top of page
    QAction* TBItem8 = nullptr;         // Bottom of page
    QAction* TBItem46 = nullptr;        // Page Up
    QAction* TBItem47 = nullptr;        // Page Down
    QAction* actHistoryBack = nullptr;
    QAction* actHistoryForward = nullptr;
    QAction* popCopy = nullptr;          // the page pop-up menu's Copy
    QAction* MMButton4 = nullptr;        // Add a Bookmark
    QAction* MMButton5 = nullptr;        // Delete Selected Bookmark
    QAction* MMButton6 = nullptr;        // Rename Selected Bookmark
    QAction* actSearchBook = nullptr;    // the Search tab, its box focused
    QAction* actSearchOnPage = nullptr;  // Search for Text on Current Page
    QAction* actFindNextOnPage = nullptr;
    QAction* actFindPreviousOnPage = nullptr;
    QAction* MMButton14 = nullptr;  // Full Screen
    QAction* MMButton15 = nullptr;  // Back to Normal Window
    QAction* TBItem13 = nullptr;    // Stop Scrolling
    QAction* TBItem14 = nullptr;    // Use Mouse Move Scrolling
    QAction* TBItem18 = nullptr;    // Save as an EXE... (the page pop-up menu, "-canexe")
    QAction* TBItem54 = nullptr;    // Web Site
    QAction* TBItem55 = nullptr;    // Customer Support E-mail
    QAction* actAbout = nullptr;    // About Karu eBook Reader
    QAction* MMButton13 = nullptr;  // Print Current Page
    QAction* TBItem81 = nullptr;    // Printer Setup
    QAction* MMButton1 = nullptr;   // Document Information
    QAction* actPrintPreview = nullptr;
    QAction* actPrintChapter = nullptr;
    QAction* actPreviewChapter = nullptr;
    QAction* actExportChapter = nullptr;
};

// The property of a status-bar button that holds the QAction it runs.
inline constexpr const char* kStatusCommandProperty = "statusCommand";

// The buttons of the status bar.
struct StatusButtons {
    QToolButton* MMButton9 = nullptr;   // First Note
    QToolButton* MMButton12 = nullptr;  // Previous Note
    QToolButton* MMButton11 = nullptr;  // Next Note
    QToolButton* MMButton10 = nullptr;  // Last Note
    QToolButton* MMButtonTop = nullptr;
    QToolButton* MMButtonBottom = nullptr;
    QToolButton* MMButtonPageUp = nullptr;
    QToolButton* MMButtonPageDown = nullptr;
    QToolButton* MMButtonZoomOut = nullptr;
    QToolButton* MMButtonZoomNormal = nullptr;
    QToolButton* MMButtonZoomIn = nullptr;
    QToolButton* autoScroll = nullptr;  // the "Auto scroll" drop-down
};

// The reader's main window: it shows the reader document and runs the commands on it.
// Its work is split by command group over several files: creation, showing and closing
// here; book loading, note display, navigation and links, and settings and themes in
// main_reader_*.cpp.
class TMainReaderForm : public QMainWindow {
    Q_OBJECT
public:
    // FormCreate: `arguments` are the command line without the program name.
    explicit TMainReaderForm(const QStringList& arguments, QWidget* parent = nullptr);
    ~TMainReaderForm() override;  // FormDestroy

    // --- Book (loading and properties)
    bool LoadBookFile(const QString& path);
    bool LoadOwnBook();
    void ApplyBookProperties(bool fromShowHandler = false);
    // The Open command: the dialog, then openChosenBook.
    void OpenBookClick();
    // What the Open command does with a confirmed file; true when the book opened.
    bool openChosenBook(const QString& path);

    // --- Note display
    void UpdatePageStatus();

    // --- Navigation and history
    void TBItem11Click();  // Next Note
    void TBItem12Click();  // Previous Note
    void TBItem9Click();   // First Note
    void TBItem10Click();  // Last Note
    void TBItem7Click();   // Top of page
    void TBItem8Click();   // Bottom of page
    void TBItem46Click();  // Page Up
    void TBItem47Click();  // Page Down
    void actHistoryBackUpdate();
    void actHistoryForwardUpdate();

    // --- Links
    void OpenLink(const QString& target);
    void rvJump(const QString& target);
    // The tooltip over a link (the part before "|" of the hint).
    QString rvItemHint(const QString& target) const;

    // --- Bookmarks
    void MMButton4Click();  // Add a Bookmark
    void MMButton5Click();  // Delete Selected Bookmark
    void MMButton6Click();  // Rename Selected Bookmark
    // Goes to the bookmark in that row of the list, scrolled as it was kept.
    void followBookmark(int row);

    // --- Find in page
    // Opens the find bar with the page's selection as its text; with
    // `findInPageWindow`, the one find-in-page window instead, created when there is none.
    void SearchOnPageClick();
    // Goes to the next (previous) occurrence of the text found in page, or opens the bar
    // (the window) to type one.
    void FindNextOnPageClick();
    void FindPreviousOnPageClick();
    // Find in page in a window of its own, one occurrence after the other, as the reader
    // did before the find bar (the setting "FindInPageWindow").
    bool findInPageWindow = false;
    FindBar* findBar() const { return findBar_; }

    // --- Desktop
    // Save as an EXE...: this program with the open book file appended, as one program.
    void TBItem18Click();
    void TBItem54Click();  // the book's web site
    void TBItem55Click();  // the book's e-mail address
    // The logo: the book says whether it acts as the web site or the e-mail item.
    void PanelLogoClick();
    void showAboutBox();
    // --- Printing and document information
    void MMButton13Click();  // Print Current Page
    void TBItem81Click();    // Printer Setup
    void MMButton1Click();   // Document Information

    // --- Settings and themes
    void LoadSettings();
    void SaveSettings();
    void ApplyThemeColor();
    void chooseThemeColor(const QColor& color);
    // The book's own colours and the window's: light, dark or as the desktop prefers,
    // pictures dimmed or not. Applied at once to the window's palette, the page, the
    // overview and the drawing viewer.
    void chooseReadingTheme(ReadingTheme theme, bool dimPictures);
    ReadingColors readingColors() const;
    void MMButton18Click();  // Show or Hide the Navigator
    void showNavigator(bool shown);
    void toggleMainToolbar();
    // Full Screen: the page alone, without bars or navigator; with
    // `fullScreenKeepsBars` (the setting "FullScreenKeepsBars") the window keeps them.
    void MMButton14Click();
    void MMButton15Click();  // Back to Normal Window
    bool fullScreenKeepsBars = false;

    // --- Search
    // The navigator's tab switch: tag 0 Contents, 1 Bookmarks, 2 Search. A hidden tab
    // is not switched to.
    void selectNavigatorTab(int tag);
    // Edit > Search the Book: the Search tab, shown, with its words selected to type over.
    void searchTheBook();
    // Loads the word index beside the program or builds it ("-build_lexicon").
    void LoadOrBuildLexicon();
    // A second start of this program handed its arguments over: open the book they name,
    // go to the note or run the search, as a first start would, and come to the front.
    void followHandOver(const HandOver& handOver);
    TSearchPanel* searchPanel() const { return searchPanel_; }
    QTabWidget* navigatorTabs() const { return navigatorTabs_; }
    LexiconProgress* lexiconProgress() const { return lexiconProgress_; }
    // The program the word index files are named after; empty: the running one.
    QString lexiconProgramPath;

    // The file name the Open command and the settings remember.
    QString FileName = "untitled.qbp";
    ControlColorScheme scheme;

    ReaderDocument* document() const { return document_; }
    const ReaderActions& actions() const { return actions_; }
    const StatusButtons& statusButtons() const { return buttons_; }
    NavigatorView* vst() const { return vst_; }
    TitleFilterBox* titleFilter() const { return titleFilter_; }
    BookmarksView* vstBookmarks() const { return vstBookmarks_; }
    // The find-in-page window while it is open, else null.
    TeSearchForm* eSearchForm() const;
    TkaruRichView* rv() const { return rv_; }
    QLabel* RzPanel1() const { return pagePanel_; }
    QLabel* zoomPanel() const { return zoomPanel_; }
    NoticeBar* noticeBar() const { return noticeBar_; }
    StartPage* startPage() const { return startPage_; }
    TMindscape* overview() const { return overview_; }
    drawing::TBlockViewer* blockViewer() const { return blockViewer_; }
    TImgView32* ivDoodle() const { return ivDoodle_; }
    QLabel* logo() const { return logo_; }
    QSplitter* splitter() const { return splitter_; }
    QToolBar* mainToolbar() const { return mainToolbar_; }
    AutoScroll& autoScroll() const { return *autoScroll_; }
    bool navigatorCollapsed() const;

protected:
    void showEvent(QShowEvent* event) override;    // FormShow
    void closeEvent(QCloseEvent* event) override;  // FormClose
    void customEvent(QEvent* event) override;      // the deferred start
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;  // clicks on the logo
    void changeEvent(QEvent* event) override;  // the desktop's theme, for "System"

private:
    // Creation, split by area.
    void createDocument();
    void createActions();
    void createMenus();
    void createToolbars();
    void createStatusBar();
    void inkCommandIcons(const QColor& ink);
    void createAutoScroll();
    void offerFullScreen(bool offered);
    void hideChrome();
    void createPagePopupMenu();
    void createDesktopCommands(QMenu* pagePopup);
    void openBookAddress(const std::string& address);
    void createBookmarkAndFindActions();
    void addBookmarkAndFindButtons();
    void showToolbarButton(QAction* command, bool visible);
    void createPrintActions();
    void addPrintButtons();
    void applyPrintSwitch();
    void createCentralArea();
    void orderTabStops();
    QAction* addCommand(const QString& text, const QKeySequence& shortcut,
                        void (TMainReaderForm::*handler)());
    QAction* addCommand(const QString& text, const QKeySequence& shortcut,
                        std::function<void()> handler);

    // Without a book, and back to where the user left a book.
    void createStartPage(QWidget* pageArea);
    void showStartPage();
    // Opens a book file the person named (command line, Open, recent list, drop): a
    // file that is missing or not a book is reported by name; the book that was open
    // keeps where it was left, the new one starts where it was left.
    bool openNamedBook(const QString& path);
    // Reads the open book again from its file, at the note the person is on.
    void reopenBook();
    // Whether the book open is the file at `path`, reached by whatever name.
    bool isOpenBook(const QString& path) const;
    void saveReadingPosition();
    void comeToFront(const QString& activationToken);
    void fitNavigatorToItsTabs();
    // Runs `save` on the reader's data folder, made when missing, and tells the person
    // when it fails (once while the same file keeps failing). `what` names the file:
    // "Your bookmarks".
    void saveInDataFolder(const QString& what,
                          const std::function<Result<int64_t>(const QString& folder)>& save);

    // Loading.
    void openStartBook();
    bool LoadBook(const Result<const Book*>& loaded, const QString& fileName);
    void showBook();
    void applyNavigatorLook();
    void showNavigatorColors();
    void showBookSplash(bool fromShowHandler);
    void applyBookmarkAndFindSwitches();

    // Display.
    void showOnlyPanel(QWidget* panel);
    void createKindViews();
    void hidePendingNote();
    void showNoteAgain();
    void showNotePanel(QWidget* panel);
    void showNote(NoteNode* node);
    void showPage(const rich::RichPage& page);
    void showNotebook(const notes::NotebookNote& notebook);
    void showDrawing(std::unique_ptr<drawing::BlockDocument> drawing);
    void showPicture(const notes::PictureNote& picture);
    void layOutPage(const rich::RichPage& page);
    void zoomPage();
    // Pictures, doodles, drawings and overviews shown whole, or at the zoom.
    void fitToWindow(bool fit);
    // The scale of the view shown when it is fitted to the window; none otherwise.
    std::optional<double> fittedScale() const;
    void showZoom();
    void goToNote(NoteNode* node);
    void markShownNote();
    void showProblems();

    void DeferredStart();
    void runCommand(const DeferredCommand& command);

    // Printing: the printer the setup dialog and every print share, the two jobs the
    // commands print (null when there is nothing to print), and the dialogs.
    QPrinter& printer();
    std::unique_ptr<NotePrintJob> currentPageJob() const;
    std::unique_ptr<NotePrintJob> chapterJob() const;
    void runPrintDialog(const NotePrintJob& job);
    void previewPrint(std::unique_ptr<NotePrintJob> job);
    void exportChapterToPdf();
    void reportPrint(const PrintReport& report);
    void applyReadingColors();

    // Search.
    void createSearchTab();
    QWidget* navigatorTab(int tag) const;
    void runSearchCommand(const QString& text);
    // The word index cache as the settings ask for it.
    void useWordIndexCacheSettings();
    // Closing waits while the word index is built; true when this close was refused.
    bool refuseCloseWhileBuilding(QCloseEvent* event);

    QStringList arguments_;
    DialogPrompts prompts_;
    SaveReports saveReports_;
    ReadingTheme readingTheme_ = ReadingTheme::Light;
    bool dimPictures_ = false;
    // Megabytes, as the settings give them.
    int wordIndexCacheMB_ = 500;
    int wordIndexOnOpenMB_ = 0;
    ReadingThemeItems readingItems_;
    ReaderDocument* document_ = nullptr;
    ReaderActions actions_;
    StatusButtons buttons_;
    NavigatorView* vst_ = nullptr;
    TitleFilterBox* titleFilter_ = nullptr;
    QWidget* contentsTab_ = nullptr;  // the title filter above vst_
    BookmarksView* vstBookmarks_ = nullptr;
    QPointer<TeSearchForm> eSearchForm_;
    FindBar* findBar_ = nullptr;
    TkaruRichView* rv_ = nullptr;
    TMindscape* overview_ = nullptr;
    drawing::TBlockViewer* blockViewer_ = nullptr;
    TImgView32* ivDoodle_ = nullptr;
    QTabWidget* navigatorTabs_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QWidget* panelRVE_ = nullptr;
    QWidget* panelNotebook_ = nullptr;
    QWidget* panelDrawing_ = nullptr;
    QWidget* panelImage_ = nullptr;
    QWidget* notePanel_ = nullptr;  // the panel of the note on screen
    QLabel* pagePanel_ = nullptr;
    QLabel* zoomPanel_ = nullptr;
    NoticeBar* noticeBar_ = nullptr;
    StartPage* startPage_ = nullptr;
    QLabel* logo_ = nullptr;
    QToolBar* mainToolbar_ = nullptr;
    QToolBar* logoToolbar_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* goToMenu_ = nullptr;
    QMenu* themeMenu_ = nullptr;
    QString openDialogFolder_;
    int openDialogFilterIndex_ = 1;
    int navigatorWidth_ = 195;
    // Set by F2, the menu or dragging the splitter shut; a book that starts collapsed
    // or having no book does not change it.
    bool navigatorHiddenByUser_ = false;
    // The settings gave the navigator's width, or it was fitted to its tabs.
    bool navigatorWidthChosen_ = false;
    // Where full screen returns to: the bounds of the last switch to full screen.
    QRect boundsBeforeFullScreen_;
    bool maximizedBeforeFullScreen_ = false;
    // The bars and the navigator full screen hid, to show again.
    std::vector<QPointer<QWidget>> chromeHidden_;
    bool showingBookSplash_ = false;
    TSearchPanel* searchPanel_ = nullptr;
    HitMarkOverlay* hitMarks_ = nullptr;
    LexiconProgress* lexiconProgress_ = nullptr;
    bool buildingLexicon_ = false;
    // Hand-overs wait while the word index is built.
    std::vector<HandOver> handOversWhileBuilding_;
    // The page auto-scroll moves outlives the auto-scroll.
    std::unique_ptr<ScrollingPage> scrollingPage_;
    std::unique_ptr<AutoScroll> autoScroll_;
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace qb
