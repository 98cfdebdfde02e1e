#include "book/book_loader.h"

#include <algorithm>

#include "book/book_format.h"
#include "book/book_texts.h"
#include "book/content_store.h"
#include "book/note_record_reader.h"
#include "book/note_tree_builder.h"
#include "book/password.h"
#include "core/byte_reader.h"
#include "core/delphi_date_time.h"
#include "core/error.h"
#include "core/open_file.h"

// How strict: the header up to the flag list is strict (a cut element is an error that
// names it). The flag list and the notes are lenient: a flag entry or a note record that
// is not whole before the end of its area ends the list, the entries read so far stay,
// and a diagnostic says where the data ended.

namespace qb {

namespace {

std::string readBookPasswordArea(ByteReader& in) {
    std::string stored =
        readShortString(in, format::kPasswordAreaSize - 1, "the book password area");
    // Compared as text: a zero byte ends it.
    return stored.substr(0, stored.find('\0'));
}

void checkBookPassword(const std::string& stored, const LoadOptions& options) {
    if (stored.empty()) return;
    if (!options.password)
        throw Error(ErrorCode::NeedsPassword, -1, "The book is protected by a password.");
    if (!PasswordMatches(*options.password, stored))
        throw Error(ErrorCode::WrongPassword, -1, "The password you entered was incorrect.");
}

TvFlags readFlag(ByteReader& in) {
    TvFlags flag;
    flag.FlagKey = in.i32("a flag definition");
    flag.FlagIndex = in.i32("a flag definition");
    flag.FlagName = readWideText(in, "a flag definition");
    return flag;
}

// Stopping at the first entry that is not whole also keeps a made-up count from
// spinning through billions of entries.
void readFlags(ByteReader& in, Book& book) {
    const int32_t flagCount = in.i32("the flag count");
    for (int32_t i = 0; i < flagCount; ++i) {
        const int64_t start = in.position();
        Result<TvFlags> flag = catchError([&] { return readFlag(in); });
        if (!flag) {
            book.diagnostics.push_back({ErrorCode::Truncated,
                                        "The flag list ends early: " + std::to_string(i) + " of " +
                                            std::to_string(flagCount) + " flags are there.",
                                        start});
            in.seek(in.size(), "the flag list");
            return;
        }
        book.flags.push_back(std::move(flag).value());
    }
}

void readHeaderOf30(ByteReader& in, Book& book) {
    int32_t propertiesSize = in.i32("the book properties size");
    if (propertiesSize > 0) {
        book.hasProperties = true;
        book.properties = TBookProperties::read(in);
        book.splashPicture = readBlob(in, "the splash picture");
        book.logoPicture = readBlob(in, "the logo picture");
    }
    book.navigatorFont = NavigatorFont::read(in);
    book.hasNavigatorBackground = true;
    book.navigatorBackground = readBlob(in, "the navigator background picture");

    int32_t bookmarkCount = in.i32("the bookmark count");
    for (int32_t i = 0; i < bookmarkCount && !in.atEnd(); ++i)
        book.bookmarks.push_back(TBookmarkRecord::read(in));

    readFlags(in, book);
}

int32_t readOneNote(ByteReader& in, const BookBlobs& blobs, int version, StoredNoteRecord& note) {
    if (version >= 40) return readNoteRecord40(in, blobs, note);
    if (version >= 21) return readNoteRecord320(in, blobs, note);
    return readNoteRecord124(in, note);
}

void setDerivedValues(Book& book, int32_t& version10Counter, double loadTime,
                      StoredNoteRecord& note) {
    if (book.version == 10) {
        note.NoteId = version10Counter++;
        if (note.Kind == nkNotebook) note.ImageIndex = 0;
        if (note.Kind == nkRichText) note.ImageIndex = 16;
    }
    if (book.version <= 30) note.SpareValue3 = -1;
    if (note.Created <= 1.0) note.Created = loadTime;
    if (note.Kind == nkRichText)
        ++book.RichTextNoteCount;
    else
        ++book.OtherNoteCount;
    note.PageNumber = book.RichTextNoteCount;
}

void giveOwnIcon(Book& book, const LoadOptions& options, int64_t offset, StoredNoteRecord& note) {
    if (note.IconStream.empty() || !options.addIcon) return;
    if (std::optional<int32_t> index = options.addIcon(note.IconStream))
        note.ImageIndex = *index;
    else
        book.diagnostics.push_back({ErrorCode::Inconsistent,
                                    "A note's icon is not a readable icon; the note keeps its "
                                    "stored icon.",
                                    offset, note.NoteId});
}

// A record cut short is no note. Bytes left over are damage, except exactly the 8 bytes a
// stand-alone book file ends with, which a self-contained copy carries before its trailer.
void endNotesEarly(Book& book, int64_t start, int64_t endOfNotes) {
    if (endOfNotes - start == format::kTrailerSize) return;
    book.diagnostics.push_back({ErrorCode::Truncated,
                                "The note area ends early: the book shows the " +
                                    std::to_string(book.notes.size()) +
                                    " notes before a note record cut short",
                                start});
}

// A writer stores no run of records that are nothing but zero bytes (each note has its own
// identifier, a version 40 note its cell size): such a run is a zero-filled area, a file
// made room for or cut short by a crash. Read as notes it would make an empty notebook of
// every couple of hundred bytes, millions of them from a large file.
constexpr int64_t kBlankRecordsEndingNotes = 16;

// The fewest bytes a note record of this version takes: its fixed part and the byte
// counts of its texts and streams (ten in version 40, the content's before).
int64_t smallestNoteRecord(int version) {
    if (version >= 40) return format::kNoteRecord40FixedSize + 10 * 4;
    if (version >= 21) return format::kNoteRecord320Size + 4;
    return format::kNoteRecord124Size + 4;
}

bool holdsOnlyZeros(ByteReader& in, int64_t length) {
    const int64_t start = in.position();
    const std::span<const uint8_t> area = in.view(length, "the note area");
    const bool zeros = std::all_of(area.begin(), area.end(), [](uint8_t b) { return b == 0; });
    in.seek(start, "the note area");
    return zeros;
}

// A record shows a byte other than zero within its first bytes: looking that far spares
// reading sixteen records ahead of every note of a book left in its file.
bool startsZeroFilledArea(ByteReader& in, int version) {
    const int64_t record = smallestNoteRecord(version);
    const int64_t length = kBlankRecordsEndingNotes * record;
    if (in.remaining() < length) return false;
    return holdsOnlyZeros(in, record) && holdsOnlyZeros(in, length);
}

void endNotesAtZeros(Book& book, int64_t start) {
    book.diagnostics.push_back({ErrorCode::Inconsistent,
                                "The note area holds only zero bytes from here: the book shows "
                                "the " +
                                    std::to_string(book.notes.size()) + " notes before them",
                                start});
}

// Notes are placed in tree order: of two with the initial note's identifier, the later
// one in the tree takes the focus.
void restoreExpansionAndFocus(Book& book, NoteNode& node) {
    node.expanded = node.record.Expanded;
    if (book.initialNoteId != -1 && node.record.NoteId == book.initialNoteId)
        book.notes.setFocused(&node);
}

void readNotes(ByteReader& in, const BookBlobs& blobs, const LoadOptions& options, Book& book) {
    const int64_t endOfNotes = in.size() - format::kTrailerSize;
    in.limitTo(endOfNotes);
    NoteTreeBuilder builder(book.notes);
    int32_t version10Counter = 0;
    const double loadTime = delphiNow();
    while (in.position() < endOfNotes) {
        const int64_t start = in.position();
        if (startsZeroFilledArea(in, book.version)) return endNotesAtZeros(book, start);
        StoredNoteRecord note;
        Result<int32_t> level =
            catchError([&] { return readOneNote(in, blobs, book.version, note); });
        if (!level) {
            if (level.error().code() != ErrorCode::Truncated) throw level.error();
            return endNotesEarly(book, start, endOfNotes);
        }
        NoteNode* node = builder.place(level.value());
        if (!node) {
            book.diagnostics.push_back({ErrorCode::Inconsistent,
                                        "A note lies deeper than its place in the tree allows; "
                                        "it was left out.",
                                        start, note.NoteId});
            continue;
        }
        if (book.version >= 40) giveOwnIcon(book, options, start, note);
        setDerivedValues(book, version10Counter, loadTime, note);
        node->record = TNoteRecord(std::move(note));
        restoreExpansionAndFocus(book, *node);
    }
}

Book loadBook(ByteReader& in, const BookBlobs& blobs, const LoadOptions& options) {
    const int64_t bookStart = in.position();
    Book book;
    book.version = DetectBookVersion(in).value();
    in.seek(bookStart + format::kMagicSize, "the book header");
    if (book.version >= 25) {
        book.storedPassword = readBookPasswordArea(in);
        checkBookPassword(book.storedPassword, options);
    }
    int32_t initialNote = in.i32("the initial note");
    if (book.version != 10) book.initialNoteId = initialNote;
    if (book.version >= 30) readHeaderOf30(in, book);
    readNotes(in, blobs, options, book);
    return book;
}

bool isTrailerTag(int32_t tag) {
    return tag == format::kTrailerTag || tag == format::kTrailerTagAlternative;
}

bool hasTrailer(ByteReader& in) {
    if (in.size() < format::kTrailerSize) return false;
    in.seek(in.size() - 4, "the trailer tag");
    return isTrailerTag(in.i32("the trailer tag"));
}

void seekAppendedBook(ByteReader& in) {
    in.seek(in.size() - format::kTrailerSize, "the trailer");
    in.seek(in.i32("the trailer"), "the appended book");
}

// Positions `in` at the book of a stand-alone book file, else at the book a file
// carries behind its trailer.
void seekBookInFile(ByteReader& in) {
    if (!DetectBookVersion(in) && hasTrailer(in))
        seekAppendedBook(in);
    else
        in.seek(0, "the book");
}

int64_t findBookStart(ByteReader& in) {
    seekBookInFile(in);
    const int64_t start = in.position();
    DetectBookVersion(in).value();
    return start;
}

// What opening needs is a few hundred bytes of each note record between the contents it
// steps over: a small window reads little beyond them.
constexpr size_t kRecordWindow = 4096;

// Reads the records of the book `seekBook` finds in the file and leaves the contents in
// it, to be read when a note needs them.
Book loadBookInFile(std::shared_ptr<RandomAccessSource> file, const LoadOptions& options,
                    void (*seekBook)(ByteReader&)) {
    ByteReader in(*file, kRecordWindow);
    seekBook(in);
    return loadBook(in, BookBlobs(std::make_shared<ContentStore>(file)), options);
}

}  // namespace

Result<int> DetectBookVersion(ByteReader& in) {
    const int64_t start = in.position();
    if (in.size() < format::kMinBookSize || in.remaining() < format::kMagicSize)
        return Error(ErrorCode::NotABook, -1, "The data is too short to be a Quillbox book.");
    const std::string magic = in.string(format::kMagicSize, "the book magic");
    in.seek(start, "the book magic");
    for (const auto& candidate : format::kVersionMagics) {
        if (magic != candidate.magic) continue;
        if (candidate.version >= 25 && in.size() < format::kMinBookSizeWithPasswordArea)
            return Error(ErrorCode::NotABook, -1,
                         "The book is too short to hold its password area.");
        return candidate.version;
    }
    return Error(ErrorCode::NotABook, start, "No Quillbox book starts");
}

Result<int64_t> FindBookStart(RandomAccessSource& file) {
    return catchError([&] {
        ByteReader in(file);
        return findBookStart(in);
    });
}

Result<Book> LoadBook(const SharedBytes& data, const LoadOptions& options) {
    return catchError([&] {
        ByteReader in(data.span());
        return loadBook(in, BookBlobs(data), options);
    });
}

Result<Book> LoadBookFrom(std::shared_ptr<RandomAccessSource> file, const LoadOptions& options) {
    return catchError([&] { return loadBookInFile(std::move(file), options, seekBookInFile); });
}

Result<Book> LoadBookFile(const std::string& path, const LoadOptions& options) {
    return catchError(
        [&] { return loadBookInFile(std::make_shared<OpenFile>(path), options, seekBookInFile); });
}

Result<int> DetectBookFileVersion(const std::string& path) {
    return catchError([&] {
        FileSource source(path);
        ByteReader in(source);
        seekBookInFile(in);
        return DetectBookVersion(in).value();
    });
}

bool HasOwnBook(const std::string& executablePath) {
    Result<bool> found = catchError([&] {
        FileSource source(executablePath);
        ByteReader in(source);
        return hasTrailer(in);
    });
    return found.ok() && found.value();
}

Result<Book> LoadOwnBook(const std::string& executablePath, const LoadOptions& options) {
    return catchError([&] {
        if (!HasOwnBook(executablePath))
            throw Error(ErrorCode::NotABook, -1, "The program carries no book of its own.");
        return loadBookInFile(std::make_shared<OpenFile>(executablePath), options,
                              seekAppendedBook);
    });
}

std::string bookPasswordCaption(int version) {
    return version >= 30 ? "Karu eBook Reader - File Password"
                         : "Karu eBook Reader - Note Password";
}

}  // namespace qb
