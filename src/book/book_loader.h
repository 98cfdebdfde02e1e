#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "book/book.h"
#include "core/result.h"
#include "core/shared_bytes.h"

namespace qb {

class ByteReader;
class RandomAccessSource;

// Gives a note's own icon (a Windows .ico image) an index in the navigator's image
// list; nullopt when the icon cannot be read.
using AddIconFn = std::function<std::optional<int32_t>(std::span<const uint8_t> icon)>;

struct LoadOptions {
    // The book password as typed (8-bit ANSI text); none given means "not asked yet".
    std::optional<std::string> password;
    // Without it, notes keep their stored icon index.
    AddIconFn addIcon;
};

// The version a stream's first bytes announce; NotABook when they announce none or the
// stream is too short for the version. `in` is positioned at the book's first byte; the
// reader position is kept.
Result<int> DetectBookVersion(ByteReader& in);

// Where the book of a file starts: 0 when one starts there, else the offset the trailer of a
// self-contained book gives. Reads the first bytes, the trailer and the first bytes at that
// offset, never the whole file. Errors: NotABook when neither place holds a book's header;
// Truncated for a trailer offset past the end; Io.
Result<int64_t> FindBookStart(RandomAccessSource& file);

// Reads the book that starts at the first byte of `data`; the notes keep their streams
// as slices of `data`. The note area ends 8 bytes before the end of the data. Errors: NotABook;
// NeedsPassword when the book has a password and options.password is empty; WrongPassword;
// Truncated (with what was cut and where) for a header element up to the flag count that runs past
// the end. A flag list or note area cut short is no error: the book keeps the entries read before
// the cut and a diagnostic says where the data ended. Nor is a note area that turns into zero
// bytes (a run of sixteen records' worth): the notes end there, with a diagnostic.
Result<Book> LoadBook(const SharedBytes& data, const LoadOptions& options = {});

// Loads the book `file` holds, stand-alone or behind a trailer, as LoadBookFile loads a
// file: the notes' contents stay in `file` and are read from it when they are loaded.
Result<Book> LoadBookFrom(std::shared_ptr<RandomAccessSource> file,
                          const LoadOptions& options = {});

// Loads a stand-alone book file. A file that is not a book at its start but ends with the
// self-contained trailer (a book made for Windows as one program) loads the book appended
// to it. Only the header and the note records are read: each note's content stays in the
// file, held open, and is read when it is loaded (ContentHandle::load), after the file is
// checked to be the version the book was read from. Errors as LoadBook, and Io when the
// file cannot be read.
Result<Book> LoadBookFile(const std::string& path, const LoadOptions& options = {});

// True when the file ends with the trailer of a self-contained book; a file that cannot
// be read carries none.
bool HasOwnBook(const std::string& executablePath);
// Loads the book appended to an executable behind its trailer, as LoadBookFile does.
Result<Book> LoadOwnBook(const std::string& executablePath, const LoadOptions& options = {});

// The version of the book in a file, found as LoadBookFile finds the book (at the
// start, else behind the trailer). Errors: NotABook, Io.
Result<int> DetectBookFileVersion(const std::string& path);

// The caption of the book password prompt for a book of this version.
std::string bookPasswordCaption(int version);

}  // namespace qb
