#pragma once

#include <memory>
#include <string>
#include <string_view>

// Where a converted book goes: a folder of files, or the entries of an archive.
namespace qb::convert {

// What a writer of a large file gathers before handing it on: big enough that appending
// costs little per call, small enough that no file is held whole.
inline constexpr size_t kStreamPiece = 64 * 1024;

// A file written piece by piece, for what would be too big to hold until the end.
class FileStream {
public:
    virtual ~FileStream() = default;
    // Both throw Error when the file cannot be written; the file is complete once closed.
    virtual void append(std::string_view bytes) = 0;
    virtual void close() = 0;
};

class SiteOutput {
public:
    virtual ~SiteOutput() = default;
    // Writes one file; `path` is relative, with '/' between folders, and made by the
    // converter from safe names only. Throws Error when the file cannot be written.
    virtual void write(const std::string& path, std::string_view bytes) = 0;
    // Starts a file written in pieces, with a path as for write(). Unless an output says
    // otherwise, the pieces are gathered and written at once when the stream is closed.
    virtual std::unique_ptr<FileStream> create(const std::string& path);
};

}  // namespace qb::convert
