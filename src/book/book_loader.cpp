#include "book/book_loader.h"

#include <algorithm>
#include <cstring>

#include "book/book_format.h"
#include "book/book_texts.h"
#include "book/note_record_reader.h"
#include "book/note_tree_builder.h"
#include "book/password.h"
#include "core/byte_reader.h"
#include "core/delphi_date_time.h"
#include "core/error.h"

// How strict: the header up to the notes is strict (a cut element is an error that
// names it), as are icon and thumbnail blobs. Inside version 40 note records the
// format reads fields without checks, so what is missing reads as zero; a content
// blob reaching into the trailer area ends the note list and keeps what was read.

namespace qb {

namespace {

[[noreturn]] void notABook(int64_t offset, const char* why) {
    throw Error(ErrorCode::NotABook, offset, why);
}

std::string readBookPasswordArea(ByteReader& in) {
    std::string area = in.string(format::kPasswordAreaSize, "the book password area");
    size_t length = std::min<size_t>(static_cast<uint8_t>(area[0]), format::kPasswordAreaSize - 1);
    std::string stored = area.substr(1, length);
    // Compared as text: a zero byte ends it.
    return stored.substr(0, stored.find('\0'));
}

void checkBookPassword(const std::string& stored, const LoadOptions& options, int64_t offset) {
    if (stored.empty()) return;
    if (!options.password)
        throw Error(ErrorCode::NeedsPassword, offset, "the book is protected by a password");
    if (!PasswordMatches(*options.password, stored))
        throw Error(ErrorCode::WrongPassword, offset, "The password you entered was incorrect.");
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

    int32_t flagCount = in.i32("the flag count");
    // Flag fields read as zero past the end; stopping there keeps a made-up count
    // from spinning through billions of empty entries.
    for (int32_t i = 0; i < flagCount; ++i) {
        if (in.atEnd()) {
            book.diagnostics.push_back(
                {ErrorCode::Truncated, "the flag list ends early", in.position()});
            break;
        }
        TvFlags flag;
        flag.FlagKey = in.i32OrZero();
        flag.FlagIndex = in.i32OrZero();
        flag.FlagName = readWideTextUnchecked(in);
        book.flags.push_back(std::move(flag));
    }
}

NoteReadOutcome readOneNote(ByteReader& in, int version, int64_t endOfNotes, TNoteRecord& note) {
    if (version >= 40) return readNoteRecord40(in, endOfNotes, note);
    if (version >= 21) return readNoteRecord320(in, version, note);
    return readNoteRecord124(in, version, note);
}

void setDerivedValues(Book& book, int32_t& version10Counter, double loadTime, TNoteRecord& note) {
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

void giveOwnIcon(Book& book, const LoadOptions& options, int64_t offset, TNoteRecord& note) {
    if (note.IconStream.empty() || !options.addIcon) return;
    if (std::optional<int32_t> index = options.addIcon(note.IconStream))
        note.ImageIndex = *index;
    else
        book.diagnostics.push_back(
            {ErrorCode::Inconsistent, "a note's icon is not a readable icon", offset, note.NoteId});
}

void readNotes(ByteReader& in, const LoadOptions& options, Book& book) {
    const int64_t endOfNotes = in.size() - format::kTrailerSize;
    NoteTreeBuilder builder(book.notes);
    int32_t version10Counter = 0;
    const double loadTime = delphiNow();
    for (bool first = true; first ? !in.atEnd() : in.position() < endOfNotes; first = false) {
        int64_t start = in.position();
        TNoteRecord note;
        NoteReadOutcome outcome = readOneNote(in, book.version, endOfNotes, note);
        NoteNode* node = builder.place(outcome.level);
        if (!node) {
            book.diagnostics.push_back(
                {ErrorCode::Inconsistent,
                 "a note is deeper than its place in the tree allows; skipped", start});
            continue;
        }
        node->record = std::move(note);
        if (!outcome.contentFits) {
            book.diagnostics.push_back({ErrorCode::Truncated,
                                        "a note's content runs past the end of the book",
                                        in.position(), node->record.NoteId});
            break;
        }
        if (book.version >= 40) giveOwnIcon(book, options, start, node->record);
        setDerivedValues(book, version10Counter, loadTime, node->record);
    }
}

void restoreExpansionAndFocus(Book& book) {
    book.notes.forEach([&](NoteNode& node) {
        node.expanded = node.record.Expanded;
        if (book.initialNoteId != -1 && node.record.NoteId == book.initialNoteId)
            book.notes.setFocused(&node);
    });
}

Book loadBook(ByteReader& in, const LoadOptions& options) {
    const int64_t bookStart = in.position();
    std::optional<int> version = DetectBookVersion(in);
    if (!version) notABook(bookStart, "this is not a Quillbox book");
    Book book;
    book.version = *version;
    in.seek(bookStart + format::kMagicSize, "the book header");
    if (book.version >= 25) {
        book.storedPassword = readBookPasswordArea(in);
        checkBookPassword(book.storedPassword, options, bookStart + format::kMagicSize);
    }
    int32_t initialNote = in.i32OrZero();
    if (book.version != 10) book.initialNoteId = initialNote;
    if (book.version >= 30) readHeaderOf30(in, book);
    readNotes(in, options, book);
    restoreExpansionAndFocus(book);
    return book;
}

int32_t readInt32At(RandomAccessSource& source, int64_t pos) {
    int32_t v = 0;
    source.readAt(pos, reinterpret_cast<uint8_t*>(&v), sizeof v);
    return v;
}

bool isTrailerTag(int32_t tag) {
    return tag == format::kTrailerTag || tag == format::kTrailerTagAlternative;
}

bool hasTrailer(RandomAccessSource& source) {
    return source.size() >= format::kTrailerSize &&
           isTrailerTag(readInt32At(source, source.size() - 4));
}

// A reader positioned at the book appended behind the trailer.
ByteReader appendedBook(RandomAccessSource& source) {
    int32_t offset = readInt32At(source, source.size() - 8);
    ByteReader in(source);
    in.seek(offset, "the appended book");
    return in;
}

Result<Book> loadAppended(RandomAccessSource& source, const LoadOptions& options) {
    return catchError([&] {
        ByteReader in = appendedBook(source);
        return loadBook(in, options);
    });
}

}  // namespace

std::optional<int> DetectBookVersion(ByteReader& in) {
    const int64_t start = in.position();
    if (in.size() < format::kMinBookSize || in.remaining() < format::kMagicSize)
        return std::nullopt;
    char magic[format::kMagicSize];
    in.read(magic, sizeof magic, "the book magic");
    in.seek(start, "the book magic");
    for (const auto& candidate : format::kVersionMagics) {
        if (std::memcmp(magic, candidate.magic.data(), sizeof magic) != 0) continue;
        if (candidate.version >= 25 && in.size() < format::kMinBookSizeWithPasswordArea)
            return std::nullopt;
        return candidate.version;
    }
    return std::nullopt;
}

Result<Book> LoadBook(ByteReader& in, const LoadOptions& options) {
    return catchError([&] { return loadBook(in, options); });
}

Result<Book> LoadBookFile(const std::string& path, const LoadOptions& options) {
    try {
        FileSource source(path);
        ByteReader in(source);
        if (!DetectBookVersion(in) && hasTrailer(source)) return loadAppended(source, options);
        return LoadBook(in, options);
    } catch (const Error& e) {
        return e;
    }
}

std::optional<int> DetectBookFileVersion(const std::string& path) {
    try {
        FileSource source(path);
        ByteReader in(source);
        if (std::optional<int> version = DetectBookVersion(in)) return version;
        if (!hasTrailer(source)) return std::nullopt;
        ByteReader appended = appendedBook(source);
        return DetectBookVersion(appended);
    } catch (const Error&) {
        return std::nullopt;
    }
}

bool HasOwnBook(const std::string& executablePath) {
    try {
        FileSource source(executablePath);
        return hasTrailer(source);
    } catch (const Error&) {
        return false;
    }
}

Result<Book> LoadOwnBook(const std::string& executablePath, const LoadOptions& options) {
    try {
        FileSource source(executablePath);
        if (!hasTrailer(source))
            return Error(ErrorCode::NotABook, -1, "the program carries no book of its own");
        return loadAppended(source, options);
    } catch (const Error& e) {
        return e;
    }
}

std::string bookPasswordCaption(int version) {
    return version >= 30 ? "Karu eBook Reader - File Password"
                         : "Karu eBook Reader - Note Password";
}

}  // namespace qb
