#pragma once

#include <QColor>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "book/book.h"
#include "book/book_loader.h"
#include "book/password.h"
#include "controls/color_scheme.h"
#include "document/note_history.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace qb {

namespace drawing {
class TBlockViewer;
}

class NavigatorView;
class TImgView32;
class TMindscape;
class TkaruRichView;
class TWinMagnetForm;

// The reader's main window. Its work is split by command group over several files:
// creation, showing and closing here; book loading, note display, navigation and
// links, and settings and themes in main_reader_*.cpp.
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
    // What the Open command does with a confirmed file.
    void openChosenBook(const QString& path);

    // --- Note display
    void vstFocusChanging(NoteNode* oldNode, NoteNode* newNode);
    void vstFocusChanged(NoteNode* node);
    void UpdatePageStatus();
    void ZoomIncreaseClick();
    void ZoomDecreaseClick();
    void ZoomNormalClick();

    // --- Navigation and history
    void TBItem11Click();  // Next Note
    void TBItem12Click();  // Previous Note
    void TBItem9Click();   // First Note
    void TBItem10Click();  // Last Note
    void TBItem7Click();   // Top of page
    void TBItem8Click();   // Bottom of page
    void TBItem46Click();  // Page Up
    void TBItem47Click();  // Page Down
    void actHistoryBackExecute();
    void actHistoryForwardExecute();
    void actHistoryBackUpdate();
    void actHistoryForwardUpdate();

    // --- Links
    void OpenLink(const QString& target);
    void rvJump(const QString& target);
    // The tooltip over a link (the part before "|" of the hint).
    QString rvItemHint(const QString& target) const;

    // --- Settings and themes
    void LoadSettings();
    void SaveSettings();
    void ApplyThemeColor();
    void chooseThemeColor(const QColor& color);
    void MMButton18Click();  // Show or Hide the Navigator
    void toggleMainToolbar();

    // State other parts and tests look at.
    QString FileName = "untitled.qbp";
    bool Loading = false;
    bool NoteRefused = false;
    bool FocusChangeInProgress = false;
    bool PageLoading = false;
    uint32_t NoteShownAt = 0;
    int ZoomPercent = 100;
    TBookProperties BookProperties;
    std::vector<uint8_t> SplashPicture;
    std::vector<uint8_t> LogoPicture;
    std::vector<TvFlags> Flags;
    int32_t RichTextNoteCount = 0;
    int32_t OtherNoteCount = 0;
    NotePasswordGate gate;
    NoteHistory history;
    std::vector<QIcon> ImageListTree;
    ControlColorScheme scheme;

    const Book* book() const { return book_.get(); }
    NavigatorView* vst() const { return vst_; }
    TkaruRichView* rv() const { return rv_; }
    QWidget* panel(int kind) const;
    QLabel* RzPanel1() const { return pagePanel_; }
    TMindscape* overview() const { return overview_; }
    drawing::TBlockViewer* blockViewer() const { return blockViewer_; }
    TImgView32* ivDoodle() const { return ivDoodle_; }
    QToolButton* statusButton(const char* objectName) const;
    QAction* action(const char* objectName) const;
    QSplitter* splitter() const { return splitter_; }
    QToolBar* mainToolbar() const { return mainToolbar_; }
    bool navigatorCollapsed() const;

protected:
    void showEvent(QShowEvent* event) override;    // FormShow
    void closeEvent(QCloseEvent* event) override;  // FormClose
    void customEvent(QEvent* event) override;      // the deferred start

private:
    // Creation, split by area.
    void createActions();
    void createMenus();
    void createToolbars();
    void createStatusBar();
    void createPagePopupMenu();
    void createCentralArea();
    QAction* addCommand(const char* objectName, const QString& text, const QKeySequence& shortcut,
                        void (TMainReaderForm::*handler)());
    QAction* addCommand(const char* objectName, const QString& text, const QKeySequence& shortcut,
                        std::function<void()> handler);

    // Loading.
    bool LoadBook(const std::function<Result<Book>(const LoadOptions&)>& load,
                  const QString& fileName);
    void resetImageList();
    std::optional<int32_t> addNoteIcon(const std::vector<uint8_t>& icon);
    void takeBook(Book&& loaded);
    void applyNavigatorLook();
    void showBookSplash(bool fromShowHandler);
    void afterBookOpened();

    // Display.
    void showOnlyPanel(QWidget* panel);
    void createKindViews();
    void showNotebook(const NoteNode& notebook);
    void showDrawing(const TNoteRecord& note);
    void showPicture(const TNoteRecord& note);
    void LoadPage(TNoteRecord& note);
    bool CheckNotePassword(NoteNode* node);
    void focusRichTextNote(NoteNode* node);
    bool stepThroughHistory(std::optional<int> index);

    void DeferredStart();

    QStringList arguments_;
    std::unique_ptr<Book> book_;
    TWinMagnetForm* magnet_ = nullptr;
    NavigatorView* vst_ = nullptr;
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
    QLabel* pagePanel_ = nullptr;
    QLabel* logo_ = nullptr;
    QToolBar* mainToolbar_ = nullptr;
    QToolBar* logoToolbar_ = nullptr;
    QMenu* popup_ = nullptr;
    QMenu* themeMenu_ = nullptr;
    QString openDialogFolder_;
    int openDialogFilterIndex_ = 1;
    int navigatorWidth_ = 195;
    QRect savedBounds_;
    bool showingBookSplash_ = false;
};

}  // namespace qb
