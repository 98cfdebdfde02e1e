#include "document/reader_document.h"

#include <algorithm>

#include "core/ascii.h"
#include "core/delphi_date_time.h"
#include "document/bookmark_store.h"
#include "document/custom_bookmark.h"
#include "document/note_links.h"
#include "document/reader_prompts.h"
#include "document/zoom.h"
#include "platform/user_folders.h"

namespace qb {

// Everything that belongs to one open book; a new one is built for every open.
struct ReaderDocument::State {
    std::unique_ptr<Book> book;
    QString file;
    bool keepsPlace = false;
    std::optional<ReadingPosition> startPosition;
    std::vector<TBookmarkRecord> bookmarks;
    // The book's own bookmarks the user deleted.
    std::vector<TBookmarkRecord> removedOwnBookmarks;
    std::vector<QImage> icons;
    NotePasswordGate gate;
    NoteHistory history;
    NoteNode* focused = nullptr;
    bool noteRefused = false;
    Diagnostics pageProblems;
    // The last rich-text page shown, as read, and whether it is still on screen.
    notes::RichTextModel page;
    bool pageShown = false;
};

namespace {

std::optional<int32_t> addIconTo(std::vector<QImage>& icons, int firstOwnIcon,
                                 std::span<const uint8_t> bytes) {
    QImage image;
    if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "ICO"))
        return std::nullopt;
    icons.push_back(std::move(image));
    return firstOwnIcon + static_cast<int32_t>(icons.size() - 1);
}

// The saved note and open notebooks, put into the book before it is shown.
void applyPosition(Book& book, const ReadingPosition& position) {
    book.notes.forEach([&](NoteNode& n) {
        n.expanded = std::find(position.expanded.begin(), position.expanded.end(),
                               n.record.NoteId) != position.expanded.end();
    });
    if (NoteNode* note = book.notes.FindNoteById(position.noteId)) book.notes.setFocused(note);
}

}  // namespace

ReaderDocument::ReaderDocument(ReaderPrompts& prompts, int firstOwnIcon, QObject* parent)
    : QObject(parent),
      prompts_(prompts),
      firstOwnIcon_(firstOwnIcon),
      state_(std::make_unique<State>()),
      zoom_(kZoomNormal) {}

ReaderDocument::~ReaderDocument() = default;

Result<std::unique_ptr<ReaderDocument::State>> ReaderDocument::load(const BookSource& source,
                                                                    const QString& fileName) {
    auto next = std::make_unique<State>();
    LoadOptions options;
    // The icons go into the state being built, never into the one on screen.
    options.addIcon = [&next, this](std::span<const uint8_t> icon) {
        return addIconTo(next->icons, firstOwnIcon_, icon);
    };
    Result<Book> result = source(options);
    if (!result && result.error().code() == ErrorCode::NeedsPassword) {
        const int version = DetectBookFileVersion(fileName.toStdString()).value_or(0);
        options.password = prompts_.askBookPassword(bookPasswordCaption(version));
        if (!options.password) return result.error();
        next->icons.clear();
        result = source(options);
    }
    if (!result) return result.error();
    next->book = std::make_unique<Book>(std::move(result).value());
    next->bookmarks = next->book->bookmarks;
    return next;
}

Result<const Book*> ReaderDocument::open(const BookSource& source, const QString& fileName) {
    Result<std::unique_ptr<State>> next = load(source, fileName);
    if (!next) return next.error();
    swapIn(std::move(next).value(), std::nullopt);
    return state_->book.get();
}

Result<const Book*> ReaderDocument::openFile(const QString& path) {
    return openKeepingPlace(
        [path](const LoadOptions& o) { return LoadBookFile(path.toStdString(), o); }, path, true);
}

Result<const Book*> ReaderDocument::openOwnBook(const QString& executablePath) {
    return openKeepingPlace(
        [executablePath](const LoadOptions& o) {
            return LoadOwnBook(executablePath.toStdString(), o);
        },
        executablePath, false);
}

// The place and the user's bookmarks go into the new book before the swap, so that it
// is laid out once, at its own zoom, and nothing of it reaches the book being left.
Result<const Book*> ReaderDocument::openKeepingPlace(const BookSource& source, const QString& file,
                                                     bool keepsPlace) {
    Result<std::unique_ptr<State>> loaded = load(source, file);
    if (!loaded) return loaded.error();
    std::unique_ptr<State> next = std::move(loaded).value();
    const QString folder = userDataFolder();
    next->file = file;
    next->keepsPlace = keepsPlace;
    if (keepsPlace)
        next->startPosition = readReadingPosition(readingPositionsFilePath(folder), file);
    std::optional<int> zoom;
    if (next->startPosition) {
        applyPosition(*next->book, *next->startPosition);
        zoom = next->startPosition->zoom;
    }
    const QString bookmarksFile = bookmarksFilePath(folder);
    next->removedOwnBookmarks = LoadRemovedBookmarks(bookmarksFile, file);
    dropRemovedBookmarks(next->bookmarks, next->removedOwnBookmarks);
    LoadBookmarks(bookmarksFile, file, next->bookmarks);
    swapIn(std::move(next), zoom);
    return state_->book.get();
}

void ReaderDocument::swapIn(std::unique_ptr<State> next, std::optional<int> zoom) {
    next->focused = next->book->notes.focused();
    const int previousZoom = zoom_;
    if (!next->book->properties.allowZoom())
        zoom_ = kZoomNormal;
    else if (zoom)
        zoom_ = *zoom;
    Loading = true;
    // The previous book goes only after the views have let go of it.
    std::unique_ptr<State> previous = std::exchange(state_, std::move(next));
    emit bookChanged();
    previous.reset();
    Loading = false;
    emit bookmarksReset();
    emit historyChanged();
    if (zoom_ != previousZoom) emit zoomChanged(zoom_);
    emit problemsChanged();
    showInitialNote();
}

void ReaderDocument::showInitialNote() {
    NoteNode* initial = state_->focused;
    if (!initial) return;
    if (!state_->gate.isOpen(*initial)) {
        emit notePending(initial);
        state_->noteRefused = !CheckNotePassword(initial);
        if (state_->noteRefused) return;
    }
    vstFocusChanged(initial);
}

const Book* ReaderDocument::book() const {
    return state_->book.get();
}

const std::vector<QImage>& ReaderDocument::noteIcons() const {
    return state_->icons;
}

NoteNode* ReaderDocument::focusedNote() const {
    return state_->focused;
}

bool ReaderDocument::noteRefused() const {
    return state_->noteRefused;
}

const NotePasswordGate& ReaderDocument::gate() const {
    return state_->gate;
}

const NoteHistory& ReaderDocument::history() const {
    return state_->history;
}

const Diagnostics& ReaderDocument::pageProblems() const {
    return state_->pageProblems;
}

const Diagnostics& ReaderDocument::bookProblems() const {
    static const Diagnostics none;
    return state_->book ? state_->book->diagnostics : none;
}

void ReaderDocument::addPageProblems(const Diagnostics& problems, int32_t noteId) {
    if (problems.empty()) return;
    for (Diagnostic d : problems) {
        d.noteId = noteId;
        state_->pageProblems.push_back(std::move(d));
    }
    emit problemsChanged();
}

bool ReaderDocument::CheckNotePassword(NoteNode* node) {
    return state_->gate.CheckNotePassword(
        node, Loading, [this] { return prompts_.askNotePassword(); },
        [this] { prompts_.tellWrongPassword(); });
}

void ReaderDocument::focusNote(NoteNode* node) {
    if (Loading || !node) return;
    NoteNode* previous = state_->focused;
    state_->focused = node;
    emit noteFocused(node);
    // Focusing the focused note again is no move: nothing is asked, shown or recorded;
    // unless that note is waiting at its gate, which asks again.
    const bool previousShown = previous && !state_->noteRefused;
    if (node == previous && previousShown) return;
    vstFocusChanging(previous, node);
    if (state_->noteRefused && previousShown)
        returnFocusTo(previous);
    else
        vstFocusChanged(node);
}

// The refused note never reached the screen; the note that is still there keeps the
// focus, so that the navigator marks what the page shows.
void ReaderDocument::returnFocusTo(NoteNode* shown) {
    state_->focused = shown;
    state_->noteRefused = false;
    emit noteFocused(shown);
    emit focusReturned(shown);
}

void ReaderDocument::vstFocusChanging(NoteNode* oldNode, NoteNode* newNode) {
    if (Loading || !oldNode) return;
    state_->noteRefused = false;
    if (!newNode || !newNode->record.hasPassword()) return;
    if (!state_->gate.isOpen(*newNode)) emit notePending(newNode);
    if (!CheckNotePassword(newNode)) state_->noteRefused = true;
}

void ReaderDocument::vstFocusChanged(NoteNode* node) {
    if (Loading || !node || state_->noteRefused) return;
    const bool hadProblems = !state_->pageProblems.empty();
    state_->pageProblems.clear();
    state_->pageShown = false;
    if (hadProblems) emit problemsChanged();
    emit noteShown(node);
    state_->history.record(node->record.NoteId);
    emit historyChanged();
}

notes::ReadNote ReaderDocument::LoadNote(NoteNode& node) {
    if (!state_->book) return {};
    notes::ReadNote read = notes::readNote(*state_->book, node);
    if (const auto* page = std::get_if<notes::RichTextModel>(&read.model)) {
        node.record.LastViewed = delphiNow();
        state_->page = *page;
        state_->pageShown = true;
    }
    addPageProblems(read.all(), node.record.NoteId);
    return read;
}

const rich::RichPage* ReaderDocument::page() const {
    return state_->pageShown ? lastPage() : nullptr;
}

const rich::RichPage* ReaderDocument::lastPage() const {
    return state_->page.get();
}

void ReaderDocument::stepThroughHistory(std::optional<int> index) {
    if (!index || !book()) return;
    NoteHistory& history = state_->history;
    history.HistoryBusy = true;
    focusNote(book()->notes.FindNoteById(history.entry(*index)));
    history.HistoryBusy = false;
    history.setIndex(*index);
    emit historyChanged();
}

void ReaderDocument::actHistoryBackExecute() {
    auto exists = [this](int32_t id) { return book() && book()->notes.FindNoteById(id); };
    stepThroughHistory(state_->history.findBack(exists));
}

void ReaderDocument::actHistoryForwardExecute() {
    auto exists = [this](int32_t id) { return book() && book()->notes.FindNoteById(id); };
    stepThroughHistory(state_->history.findForward(exists));
}

void ReaderDocument::followTo(NoteNode* node, const QString& anchor) {
    focusNote(node);
    if (!anchor.isEmpty()) emit anchorRequested(anchor);
}

ReaderDocument::LinkOutcome ReaderDocument::followLinkById(const QString& target) {
    const InternalLink link = splitInternalLink(target, kLinkPrefixId);
    const std::optional<int32_t> id = linkNoteId(link.note);
    if (!id || !book()) return LinkOutcome::Followed;
    if (NoteNode* n = book()->notes.FindRichTextNoteById(*id)) followTo(n, link.anchor);
    return LinkOutcome::Followed;
}

ReaderDocument::LinkOutcome ReaderDocument::followLinkByName(const QString& target) {
    const InternalLink link = splitInternalLink(target, kLinkPrefixGo);
    const std::u16string name = asciiLower(link.note.toStdU16String());
    if (!book()) return LinkOutcome::NotFound;
    for (NoteNode* n = book()->notes.first(); n; n = n->next())
        if (asciiLower(n->record.Name) == name) {
            followTo(n, link.anchor);
            return LinkOutcome::Followed;
        }
    return LinkOutcome::NotFound;
}

void ReaderDocument::setUserDataFolder(const QString& folder) {
    userDataFolder_ = folder;
}

QString ReaderDocument::userDataFolder() const {
    return userDataFolder_.isEmpty() ? GetAppDataFolder(kReaderDataFolder, false) : userDataFolder_;
}

Result<QString> ReaderDocument::userDataFolderForSaving() const {
    if (!userDataFolder_.isEmpty()) return userDataFolder_;
    return makeAppDataFolder(kReaderDataFolder);
}

QString ReaderDocument::filePath() const {
    return state_->file;
}

const std::optional<ReadingPosition>& ReaderDocument::startPosition() const {
    return state_->startPosition;
}

void ReaderDocument::saveReadingPosition(int scroll) {
    NoteNode* note = state_->focused;
    if (!state_->keepsPlace || !note) return;
    ReadingPosition position;
    position.noteId = note->record.NoteId;
    position.scroll = scroll;
    position.zoom = zoom_;
    book()->notes.forEach([&](NoteNode& n) {
        if (n.expanded) position.expanded.push_back(n.record.NoteId);
    });
    saveUserData("Your reading position", [&](const QString& folder) {
        return writeReadingPosition(readingPositionsFilePath(folder), state_->file, position);
    });
}

void ReaderDocument::saveUserData(const QString& what,
                                  const std::function<Result<int64_t>(const QString&)>& save) {
    const Result<QString> folder = userDataFolderForSaving();
    const Result<int64_t> outcome = folder ? save(folder.value()) : Result<int64_t>(folder.error());
    emit userDataSaved(what, outcome);
}

const std::vector<TBookmarkRecord>& ReaderDocument::bookmarks() const {
    return state_->bookmarks;
}

void ReaderDocument::saveBookmarks() {
    if (state_->file.isEmpty()) return;
    saveUserData("Your bookmarks", [&](const QString& folder) {
        return SaveBookmarks(bookmarksFilePath(folder), state_->file, state_->bookmarks,
                             state_->removedOwnBookmarks);
    });
}

void ReaderDocument::addBookmark(TBookmarkRecord bookmark) {
    if (!book()) return;
    state_->bookmarks.push_back(std::move(bookmark));
    emit bookmarkAdded(static_cast<int>(state_->bookmarks.size()) - 1);
    saveBookmarks();
}

void ReaderDocument::removeBookmarks(std::vector<int> rows) {
    std::vector<TBookmarkRecord>& list = state_->bookmarks;
    std::erase_if(rows, [&](int row) { return row < 0 || row >= static_cast<int>(list.size()); });
    if (rows.empty()) return;
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows) {
        if (list[static_cast<size_t>(row)].Origin == 0)
            state_->removedOwnBookmarks.push_back(list[static_cast<size_t>(row)]);
        list.erase(list.begin() + row);
    }
    emit bookmarksRemoved(QList<int>(rows.begin(), rows.end()));
    saveBookmarks();
}

void ReaderDocument::renameBookmark(int row, std::u16string_view name) {
    if (row < 0 || row >= static_cast<int>(state_->bookmarks.size())) return;
    state_->bookmarks[static_cast<size_t>(row)].Name = bookmarkName(name);
    emit bookmarkRenamed(row);
    saveBookmarks();
}

bool ReaderDocument::followBookmark(int row) {
    if (row < 0 || row >= static_cast<int>(state_->bookmarks.size()) || !book()) return false;
    const int32_t id = state_->bookmarks[static_cast<size_t>(row)].NoteId;
    NoteNode* node = id == -1 ? nullptr : book()->notes.FindRichTextNoteById(id);
    if (!node) return false;
    focusNote(node);
    return focusedNote() == node && !noteRefused();
}

void ReaderDocument::setZoom(int percent) {
    if (percent == zoom_) return;
    zoom_ = percent;
    // Laying the page out again at the new size counts as showing it, which is a visit.
    if (NoteNode* node = focusedNote(); node && !state_->noteRefused) {
        state_->history.record(node->record.NoteId);
        emit historyChanged();
    }
    emit zoomChanged(zoom_);
}

void ReaderDocument::ZoomIncreaseClick() {
    setZoom(increasedZoom(zoom_));
}
void ReaderDocument::ZoomDecreaseClick() {
    setZoom(decreasedZoom(zoom_));
}
void ReaderDocument::ZoomNormalClick() {
    setZoom(kZoomNormal);
}

}  // namespace qb
