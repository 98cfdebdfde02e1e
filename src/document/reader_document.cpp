/*
 * Holds the open book and carries out each change of the focused note. What belongs to one book
 * sits in a State that open() builds aside and swapIn() exchanges whole, so a failed open leaves
 * the old book in place. focusNote() moves the focus, has vstFocusChanging() check the password,
 * then either gives the focus back or calls vstFocusChanged(), which announces the note and
 * records the visit. Loading holds these steps off while the views change books.
 */
#include "document/reader_document.h"

#include "core/ascii.h"
#include "core/delphi_date_time.h"
#include "document/note_links.h"
#include "document/reader_prompts.h"
#include "document/zoom.h"
#include "richtext/note_content.h"

namespace qb {

// Everything that belongs to one open book; a new one is built for every open.
struct ReaderDocument::State {
    std::unique_ptr<Book> book;
    std::vector<QImage> icons;
    NotePasswordGate gate;
    NoteHistory history;
    // Points into the notes of `book`, so it is valid only as long as that book lives.
    NoteNode* focused = nullptr;
    // True while the focused note waits for its password: vstFocusChanged() then shows nothing and
    // setZoom() records no visit.
    bool noteRefused = false;
    Diagnostics pageProblems;
    // The last rich-text page shown, as read, and whether it is still on screen.
    std::optional<rich::RichPage> page;
    bool pageShown = false;
};

namespace {

// Returns the number the icon gets, counted on from firstOwnIcon: with 10 there and two icons
// stored, the next gets 12. Bytes that do not load as an icon take no number.
std::optional<int32_t> addIconTo(std::vector<QImage>& icons, int firstOwnIcon,
                                 std::span<const uint8_t> bytes) {
    QImage image;
    if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "ICO"))
        return std::nullopt;
    icons.push_back(std::move(image));
    return firstOwnIcon + static_cast<int32_t>(icons.size() - 1);
}

}  // namespace

ReaderDocument::ReaderDocument(ReaderPrompts& prompts, int firstOwnIcon, QObject* parent)
    : QObject(parent),
      prompts_(prompts),
      firstOwnIcon_(firstOwnIcon),
      state_(std::make_unique<State>()),
      zoom_(kZoomNormal) {}

ReaderDocument::~ReaderDocument() = default;

Result<const Book*> ReaderDocument::open(const BookSource& load, const QString& fileName,
                                         const BookPreparer& prepare) {
    auto next = std::make_unique<State>();
    LoadOptions options;
    // The icons go into the state being built, never into the one on screen.
    options.addIcon = [&next, this](std::span<const uint8_t> icon) {
        return addIconTo(next->icons, firstOwnIcon_, icon);
    };
    Result<Book> result = load(options);
    // The password is asked for once. Without an answer the first error is returned, and a second
    // failure of whatever kind goes to the caller.
    if (!result && result.error().code() == ErrorCode::NeedsPassword) {
        const int version = DetectBookFileVersion(fileName.toStdString()).value_or(0);
        options.password = prompts_.askBookPassword(bookPasswordCaption(version));
        if (!options.password) return result.error();
        // The first attempt may have added icons before it failed; left in, they would shift the
        // numbers of the second attempt's icons.
        next->icons.clear();
        result = load(options);
    }
    if (!result) return result.error();
    next->book = std::make_unique<Book>(std::move(result).value());
    // Runs before the swap, so the views meet the book already prepared when bookChanged is
    // emitted.
    if (prepare) prepare(*next->book);
    swapIn(std::move(next));
    return state_->book.get();
}

Result<const Book*> ReaderDocument::openFile(const QString& path, const BookPreparer& prepare) {
    return open([path](const LoadOptions& o) { return LoadBookFile(path.toStdString(), o); }, path,
                prepare);
}

Result<const Book*> ReaderDocument::openOwnBook(const QString& executablePath) {
    return open([executablePath](
                    const LoadOptions& o) { return LoadOwnBook(executablePath.toStdString(), o); },
                executablePath);
}

void ReaderDocument::swapIn(std::unique_ptr<State> next) {
    next->focused = next->book->notes.focused();
    // The zoom is kept outside State and outlasts a book, so it has to be reset for one that does
    // not allow zooming.
    if (!next->book->properties.allowZoom()) zoom_ = kZoomNormal;
    // A view that moves its focus while it rebuilds would call focusNote(), which does nothing
    // while this is set. It is cleared before showInitialNote(), whose call to vstFocusChanged()
    // would otherwise be ignored too.
    Loading = true;
    // The previous book goes only after the views have let go of it.
    std::unique_ptr<State> previous = std::exchange(state_, std::move(next));
    emit bookChanged();
    previous.reset();
    Loading = false;
    emit problemsChanged();
    showInitialNote();
}

void ReaderDocument::showInitialNote() {
    NoteNode* initial = state_->focused;
    if (!initial) return;
    if (!state_->gate.isOpen(*initial)) {
        emit notePending(initial);
        state_->noteRefused = !CheckNotePassword(initial);
        // There is no earlier note to return to, so the refused one keeps the focus, and focusing
        // it again repeats the question.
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
    // Works on copies, so that each problem can carry the note's id while the page's own list
    // stays as read.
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
    // The focus moves before the password is checked; returnFocusTo() takes it back after a
    // refusal.
    state_->focused = node;
    emit noteFocused(node);
    // Focusing the focused note again is no move: nothing is asked, shown or recorded;
    // unless that note is waiting at its gate, which asks again.
    const bool previousShown = previous && !state_->noteRefused;
    if (node == previous && previousShown) return;
    // Resets noteRefused, which is why previousShown had to be worked out before this call.
    vstFocusChanging(previous, node);
    // If the previous note is on screen, a refusal gives it the focus back. If that note was
    // itself waiting for its password, there is nothing to go back to: the new one stays focused,
    // and vstFocusChanged() stops at noteRefused.
    if (state_->noteRefused && previousShown)
        returnFocusTo(previous);
    else
        vstFocusChanged(node);
}

// The refused note never reached the screen; the note that is still there keeps the
// focus, so that the navigator marks what the page shows.
void ReaderDocument::returnFocusTo(NoteNode* shown) {
    state_->focused = shown;
    // Left set, this would make the next focusNote() take the note on screen for one still waiting
    // at its gate.
    state_->noteRefused = false;
    emit noteFocused(shown);
    emit focusReturned(shown);
}

void ReaderDocument::vstFocusChanging(NoteNode* oldNode, NoteNode* newNode) {
    if (Loading || !oldNode) return;
    state_->noteRefused = false;
    if (!newNode || !newNode->record.hasPassword()) return;
    // Sent ahead of the prompt, so listeners know which note is waiting; a note whose gate is
    // already open is not announced.
    if (!state_->gate.isOpen(*newNode)) emit notePending(newNode);
    if (!CheckNotePassword(newNode)) state_->noteRefused = true;
}

void ReaderDocument::vstFocusChanged(NoteNode* node) {
    if (Loading || !node || state_->noteRefused) return;
    // Remembered before the list is cleared, so that problemsChanged is sent only when there was
    // something to clear, and listeners then find the list empty.
    const bool hadProblems = !state_->pageProblems.empty();
    state_->pageProblems.clear();
    // Stays false until LoadPage() runs, so page() gives null for a note shown without a page,
    // while lastPage() still gives the earlier one.
    state_->pageShown = false;
    if (hadProblems) emit problemsChanged();
    emit noteShown(node);
    state_->history.record(node->record.NoteId);
}

// The reference returned points into state_: the next LoadPage() overwrites the page, and a change
// of book frees it.
const rich::RichPage& ReaderDocument::LoadPage(TNoteRecord& note) {
    note.LastViewed = delphiNow();
    // A content that cannot be read any more (the book changed on disk, the disk went
    // away) shows an empty page that says why; the rest of the book stays open.
    Result<rich::RichPage> read = catchError([&] { return rich::loadPage(note); });
    if (!read) {
        const Error& e = read.error();
        // Empty content in the note's own format gives the caller a page to show, and the read
        // error travels with it as a diagnostic.
        rich::RichPage unread = rich::loadPage(note.ContentFormat, {});
        unread.diagnostics.push_back({e.code(), e.detail(), e.offset()});
        read = std::move(unread);
    }
    state_->page = std::move(read).value();
    state_->pageShown = true;
    addPageProblems(state_->page->diagnostics, note.NoteId);
    return *state_->page;
}

const rich::RichPage* ReaderDocument::page() const {
    return state_->pageShown ? lastPage() : nullptr;
}

const rich::RichPage* ReaderDocument::lastPage() const {
    return state_->page ? &*state_->page : nullptr;
}

void ReaderDocument::stepThroughHistory(std::optional<int> index) {
    if (!index || !book()) return;
    NoteHistory& history = state_->history;
    // Recording this move would cut off the entries after the current one, and Forward would have
    // nowhere to go after a Back.
    history.HistoryBusy = true;
    focusNote(book()->notes.FindNoteById(history.entry(*index)));
    history.HistoryBusy = false;
    history.setIndex(*index);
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
    // Comes after focusNote(), because the anchor belongs to the page of the note the link leads
    // to.
    if (!anchor.isEmpty()) emit anchorRequested(anchor);
}

ReaderDocument::LinkOutcome ReaderDocument::followLinkById(const QString& target) {
    const InternalLink link = splitInternalLink(target, kLinkPrefixId);
    const std::optional<int32_t> id = linkNoteId(link.note);
    // A target that is no number, or that names no rich-text note, still counts as followed;
    // followLinkByName() answers NotFound instead.
    if (!id || !book()) return LinkOutcome::Followed;
    if (NoteNode* n = book()->notes.FindRichTextNoteById(*id)) followTo(n, link.anchor);
    return LinkOutcome::Followed;
}

ReaderDocument::LinkOutcome ReaderDocument::followLinkByName(const QString& target) {
    const InternalLink link = splitInternalLink(target, kLinkPrefixGo);
    // Both names are lowered before they are compared, and the first match in the order of next()
    // wins.
    const std::u16string name = asciiLower(link.note.toStdU16String());
    if (!book()) return LinkOutcome::NotFound;
    for (NoteNode* n = book()->notes.first(); n; n = n->next())
        if (asciiLower(n->record.Name) == name) {
            followTo(n, link.anchor);
            return LinkOutcome::Followed;
        }
    return LinkOutcome::NotFound;
}

void ReaderDocument::setZoom(int percent) {
    // At either end of the range a zoom step returns the same value and stops here, with no visit
    // recorded and no signal sent.
    if (percent == zoom_) return;
    zoom_ = percent;
    // Laying the page out again at the new size counts as showing it, which is a visit.
    if (NoteNode* node = focusedNote(); node && !state_->noteRefused)
        state_->history.record(node->record.NoteId);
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
