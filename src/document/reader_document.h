#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "book/book.h"
#include "book/book_loader.h"
#include "book/password.h"
#include "core/diagnostic.h"
#include "core/result.h"
#include "document/note_history.h"
#include "document/reading_positions.h"
#include "notes/qt/note_model.h"
#include "richtext/rich_page.h"

namespace qb {

class ReaderPrompts;

// The open book as the reader sees it: the book with its notes, properties and
// pictures, the file it came from, the navigator's icons of its notes, the focused
// note, the history, the password gate with its remembered password, the zoom, the
// bookmarks (the book's and the user's), where the user left the book, and the
// problems met. Views
// observe it through the signals and ask it for what they show; commands go through it.
//
// Opening builds a whole new state (book, icons, gate, history, problems) and swaps it
// in only when the book loaded, so a failed open leaves everything as it was.
class ReaderDocument : public QObject {
    Q_OBJECT
public:
    using BookSource = std::function<Result<Book>(const LoadOptions&)>;

    // `firstOwnIcon` is the navigator image index of a book's first own note icon (the
    // built-in icons come before it). `prompts` must outlive the document.
    ReaderDocument(ReaderPrompts& prompts, int firstOwnIcon, QObject* parent = nullptr);
    ~ReaderDocument() override;

    // --- Opening
    // Loads a book with `load`, asking for the book password when it has one (the
    // prompt's caption names the version of the book in `fileName`). On success the
    // new book replaces the open one: history and remembered password start empty, the
    // book's initial note is focused and shown (after its password, if it has one), and
    // a book that does not allow zooming shows at normal size. Errors: the loader's;
    // NeedsPassword when the person cancelled the password; WrongPassword. A book opened
    // this way keeps no place and no bookmarks of the user's.
    Result<const Book*> open(const BookSource& load, const QString& fileName);
    // A book file keeps its place: it opens where the user left it (the note, the
    // notebooks open, the zoom; the scroll is the page view's, see startPosition()),
    // with the user's own bookmarks of that file beside the book's.
    Result<const Book*> openFile(const QString& path);
    // The book inside the program keeps the user's bookmarks under the program's file,
    // but no place.
    Result<const Book*> openOwnBook(const QString& executablePath);

    // The folder of the user's bookmarks and reading positions; the reader's data folder
    // unless set (tests keep theirs apart).
    void setUserDataFolder(const QString& folder);
    // The file the open book was read from (the program for its own book); empty with
    // no book or one opened from elsewhere.
    QString filePath() const;
    // Where the user had left the open book when it opened; none for a first reading
    // or a book that keeps no place.
    const std::optional<ReadingPosition>& startPosition() const;
    // Remembers where the user is in the open book: the focused note, `scroll` (the
    // page view's), the zoom and the notebooks open; nothing for a book that keeps no
    // place. The store's answer comes as userDataSaved.
    void saveReadingPosition(int scroll);

    // nullptr while no book is open.
    const Book* book() const;
    // The book's own note icons, decoded; note i has image index firstOwnIcon() + i.
    const std::vector<QImage>& noteIcons() const;
    int firstOwnIcon() const { return firstOwnIcon_; }

    // --- The focused note and the password gate
    NoteNode* focusedNote() const;
    // Moves the focus to `node` (a node of the open book), as the navigator does when
    // the person picks a note and as every command that goes to a note does: the gate
    // decides, then the note is shown and recorded in the history. The focused note
    // itself is no move.
    void focusNote(NoteNode* node);
    // A protected note not yet open asks for its password. Refused (a wrong password or
    // none), the focus goes back to the note still on screen (focusReturned); with no
    // such note (the book's initial note) it stays on the refused one with nothing
    // shown, and focusing it again asks again.
    //
    // The two halves of a focus move: the gate, then the display.
    void vstFocusChanging(NoteNode* oldNode, NoteNode* newNode);
    void vstFocusChanged(NoteNode* node);
    // True while the focused note was refused at the gate and nothing is shown.
    bool noteRefused() const;
    const NotePasswordGate& gate() const;

    // Reads `node`, the note shown (a note of the open book), with the reader of its kind
    // for the views to show. A rich-text note is stamped as viewed and its page kept
    // (page()) until another note is shown. What the reading met, its failure first,
    // becomes the page's problems. Nothing is read while no book is open.
    notes::ReadNote LoadNote(NoteNode& node);
    // The rich-text page on screen as read, or null when the note shown is not one.
    const rich::RichPage* page() const;
    // The last rich-text page shown, still kept while a note of another kind is on
    // screen (the page viewer keeps it hidden); null before the first.
    const rich::RichPage* lastPage() const;

    // --- History
    const NoteHistory& history() const;
    // Back and Forward: to the nearest older (newer) entry whose note still exists;
    // the move itself is not recorded.
    void actHistoryBackExecute();
    void actHistoryForwardExecute();

    // --- Links to notes
    enum class LinkOutcome { Followed, NotFound };
    // "quillbox://id.N#anchor" goes to the first rich-text note in tree order with that
    // id; a target that names none does nothing and counts as followed.
    LinkOutcome followLinkById(const QString& target);
    // "quillbox://go.Name#anchor" goes to the first note of any kind whose name equals
    // Name with ASCII letter case ignored; NotFound when there is none.
    LinkOutcome followLinkByName(const QString& target);

    // --- Bookmarks: the book's own, then the user's (Origin 1), in list order
    const std::vector<TBookmarkRecord>& bookmarks() const;
    // Each change is saved at once (when the book has a file to keep them under); the
    // store's answer comes as userDataSaved.
    void addBookmark(TBookmarkRecord bookmark);
    // Rows out of range are skipped; repeats count once.
    void removeBookmarks(std::vector<int> rows);
    // The name is kept as a bookmark keeps names (8-bit, 80 characters).
    void renameBookmark(int row, std::u16string_view name);
    // Goes to the bookmark's note; false when it names none (or the note was refused),
    // so that the caller leaves the page where it is.
    bool followBookmark(int row);

    // --- Zoom (percent)
    int zoom() const { return zoom_; }
    // A new zoom is announced; the page shown is laid out again from page(), without
    // reading the note again.
    void setZoom(int percent);
    void ZoomIncreaseClick();
    void ZoomDecreaseClick();
    void ZoomNormalClick();

    // --- Problems met: the book's (from loading) and the shown page's.
    const Diagnostics& bookProblems() const;
    const Diagnostics& pageProblems() const;
    // The page's problems found by a view (a drawing or picture it read); they last
    // until another note is shown.
    void addPageProblems(const Diagnostics& problems, int32_t noteId);

signals:
    // Another book is open: views start over from book().
    void bookChanged();
    // The focus moved to `node`; the navigator follows it.
    void noteFocused(NoteNode* node);
    // A protected note waits for its password: the page must not show the last one.
    void notePending(NoteNode* node);
    // Show `node`.
    void noteShown(NoteNode* node);
    // A protected note was refused and the focus is back on `node`, which is still
    // what the page shows (it was hidden while the password was asked for).
    void focusReturned(NoteNode* node);
    // A link asked for a checkpoint of the page just shown.
    void anchorRequested(const QString& anchor);
    void zoomChanged(int percent);
    void problemsChanged();
    // An entry was recorded in the history or the place in it moved.
    void historyChanged();
    // The bookmark list: another book's (bookmarksReset), or one row changed.
    void bookmarksReset();
    void bookmarkAdded(int row);
    void bookmarksRemoved(const QList<int>& rowsDescending);
    void bookmarkRenamed(int row);
    // The user's bookmarks or reading position were saved (or not): `what` names them
    // for a person ("Your bookmarks").
    void userDataSaved(const QString& what, const qb::Result<int64_t>& outcome);

private:
    struct State;
    Result<std::unique_ptr<State>> load(const BookSource& source, const QString& fileName);
    Result<const Book*> openKeepingPlace(const BookSource& source, const QString& file,
                                         bool keepsPlace);
    void swapIn(std::unique_ptr<State> next, std::optional<int> zoom);
    Result<QString> userDataFolderForSaving() const;
    QString userDataFolder() const;
    void saveBookmarks();
    void saveUserData(const QString& what,
                      const std::function<Result<int64_t>(const QString&)>& save);
    void showInitialNote();
    bool CheckNotePassword(NoteNode* node);
    void stepThroughHistory(std::optional<int> index);
    void followTo(NoteNode* node, const QString& anchor);
    void returnFocusTo(NoteNode* shown);

    ReaderPrompts& prompts_;
    const int firstOwnIcon_;
    std::unique_ptr<State> state_;
    int zoom_;
    QString userDataFolder_;
    // Set while a new book is handed to the views: their echoes are not focus moves.
    bool Loading = false;
};

}  // namespace qb
