/*
 * Keeps word indexes in a folder under a key hashed from the notes, so that a change in what is
 * hashed leads to another entry. An entry is two table files and a check file with their sizes and
 * hashes. Storing writes the tables, reads them back for the check, writes the check last and then
 * evicts old entries. Loading compares the check before it fills the lexicon, then marks the entry
 * as used. A load or store that fails removes the entry's files.
 */
#include "search/word_index_cache.h"

#include <xxhash.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>
#include <vector>

#include "core/code_page.h"
#include "core/safe_save.h"

namespace qb::search {

namespace fs = std::filesystem;

namespace {

// Changes whenever what the builder stores changes, so that older entries are not used.
constexpr const char* kKeyPrefix = "w2-";
constexpr const char* kCheckMagic = "qb-word-index 1";
constexpr const char* kCheckExtension = ".check";

// A running 128-bit XXH3 hash. Only the bytes and their order count, not how the add() calls
// divide them, so data of varying length needs its length in front.
class Hasher {
public:
    Hasher() : state_(XXH3_createState(), &XXH3_freeState) {
        if (!state_) throw Error(ErrorCode::LimitExceeded, -1, "No memory to hash the book.");
        XXH3_128bits_reset(state_.get());
    }
    void add(const void* data, size_t size) { XXH3_128bits_update(state_.get(), data, size); }
    // Little-endian, so that a key does not depend on the machine.
    void addInt(int64_t value) {
        std::array<uint8_t, 8> bytes{};
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
        add(bytes.data(), bytes.size());
    }
    std::string hex() const {
        const XXH128_hash_t hash = XXH3_128bits_digest(state_.get());
        // Two halves of 16 hex digits and the closing NUL: 16 + 16 + 1 = 33.
        char text[33];
        std::snprintf(text, sizeof text, "%016llx%016llx",
                      static_cast<unsigned long long>(hash.high64),
                      static_cast<unsigned long long>(hash.low64));
        return text;
    }

private:
    std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> state_;
};

struct FileCheck {
    uint64_t size = 0;
    std::string hash;

    bool operator==(const FileCheck&) const = default;
};

// Size and hash of a file's bytes; nothing when it cannot be read.
std::optional<FileCheck> checkOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Hasher hasher;
    std::vector<char> chunk(1 << 20);
    FileCheck check;
    // The last read usually comes up short and fails the stream, but gcount() still tells what it
    // got, so those bytes are hashed before the loop ends.
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<size_t>(in.gcount());
        hasher.add(chunk.data(), got);
        check.size += got;
    }
    // Reaching the end sets the eof and fail bits but not bad, which stands for a real read error.
    if (in.bad()) return std::nullopt;
    check.hash = hasher.hex();
    return check;
}

// store() writes this text and load() builds it anew to compare it whole, so both must pass the
// tables in the same order.
std::string checkText(const FileCheck& words, const FileCheck& occurrences) {
    std::ostringstream text;
    text << kCheckMagic << '\n'
         << words.size << ' ' << words.hash << '\n'
         << occurrences.size << ' ' << occurrences.hash << '\n';
    return text.str();
}

std::string readSmallFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Longer than any check text, which takes at most 16 + 2 * 54 = 124 bytes, so a file with
    // bytes added at its end still differs. A missing file gives an empty text, which equals no
    // check text.
    std::string text(256, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

// The key of a file of the folder: its name up to the first dot.
std::string keyOfFile(const fs::path& file) {
    const std::string name = file.filename().string();
    return name.substr(0, name.find('.'));
}

struct Entry {
    uint64_t bytes = 0;
    fs::file_time_type lastUse = fs::file_time_type::min();
    bool checked = false;
};

// The entries of the folder by key. An entry's last use is the time of its check file,
// or of its newest file while it has none.
std::map<std::string, Entry> entriesIn(const std::string& folder) {
    std::map<std::string, Entry> entries;
    std::error_code error;
    for (const auto& file : fs::directory_iterator(folder, error)) {
        if (!file.is_regular_file(error)) continue;
        Entry& entry = entries[keyOfFile(file.path())];
        entry.bytes += file.file_size(error);
        const auto time = file.last_write_time(error);
        const bool isCheck = file.path().extension() == kCheckExtension;
        // The check file's time wins in whatever order the folder lists the files: it replaces the
        // time of tables seen before it, and tables seen after it are passed over.
        if (isCheck || (!entry.checked && time > entry.lastUse)) entry.lastUse = time;
        entry.checked = entry.checked || isCheck;
    }
    return entries;
}

}  // namespace

// Notes are hashed in tree order but without their depth, so a note that changes level without
// changing that order leaves the key as it was. Content counts for rich text notes only.
std::string wordIndexKey(const NoteTree& notes, int codePage) {
    Hasher hasher;
    hasher.addInt(codePage);
    notes.forEach([&](const NoteNode& node) {
        const TNoteRecord& note = node.record;
        hasher.addInt(note.NoteId);
        hasher.addInt(note.Kind);
        hasher.addInt(note.hasPassword() ? 1 : 0);
        const std::string name = utf16ToUtf8(note.Name);
        // The length keeps neighboring fields apart: without it, bytes moved from the end of a
        // name to the start of the content could give the same key.
        hasher.addInt(static_cast<int64_t>(name.size()));
        hasher.add(name.data(), name.size());
        if (note.Kind != nkRichText) return;
        hasher.addInt(note.ContentFormat);
        const SharedBytes content = note.ContentStream.load();
        hasher.addInt(static_cast<int64_t>(content.size()));
        hasher.add(content.data(), content.size());
    });
    return kKeyPrefix + hasher.hex();
}

WordIndexCache::WordIndexCache(std::string folder, uint64_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {}

LexiconFiles WordIndexCache::filesFor(const std::string& key) const {
    return LexiconFiles::beside((fs::path(folder_) / (key + ".index")).string());
}

std::string WordIndexCache::checkFileFor(const std::string& key) const {
    // A key must hold no dot, since keyOfFile() cuts file names at the first one; the prefix and
    // hex digits of wordIndexKey() hold none.
    return (fs::path(folder_) / (key + kCheckExtension)).string();
}

Result<LexiconSize> WordIndexCache::load(Lexicon& lexicon, const std::string& key) {
    const LexiconFiles files = filesFor(key);
    const std::string checkFile = checkFileFor(key);
    std::error_code error;
    // Only an entry that lacks its check file and at least one table counts as not cached. Two
    // tables without a check go on to the comparison below and are reported as Inconsistent.
    if (!fs::exists(checkFile, error) && !files.bothExist()) {
        // A store cut short after its first table leaves that table alone.
        remove(key);
        return Error(ErrorCode::Io, -1, "No word index is cached for this book.");
    }
    auto loaded = catchError([&] {
        const auto words = checkOf(files.words);
        const auto occurrences = checkOf(files.occurrences);
        // Both tables are hashed before the lexicon is touched, so files that do not fit their
        // check never reach it.
        if (!words || !occurrences || readSmallFile(checkFile) != checkText(*words, *occurrences))
            throw Error(ErrorCode::Inconsistent, -1,
                        "The cached word index " + key + " is incomplete or damaged.");
        auto size = loadLexiconFiles(lexicon, files);
        if (!size) throw size.error();
        return size.value();
    });
    if (!loaded) {
        remove(key);
        return loaded.error();
    }
    // evict() takes this time for the entry's last use. A failure to set it is ignored, as the
    // index is already loaded.
    fs::last_write_time(checkFile, fs::file_time_type::clock::now(), error);
    return loaded;
}

Result<LexiconSize> WordIndexCache::store(Lexicon& lexicon, const std::string& key) {
    auto stored = catchError([&] {
        if (auto made = makePrivateFolders(folder_); !made)
            throw Error(
                ErrorCode::Io, -1,
                "The cache folder " + folder_ + " cannot be made: " + made.error().detail() + ".");
        const LexiconFiles files = filesFor(key);
        // A reader that finds the check file finds both tables complete: it comes last.
        remove(key);
        auto size = saveLexiconFiles(lexicon, files);
        if (!size) throw size.error();
        // Hashed from the files as they read back, not from the lexicon, so the check describes
        // the bytes load() will see.
        const auto words = checkOf(files.words);
        const auto occurrences = checkOf(files.occurrences);
        const std::string checkFile = checkFileFor(key);
        if (!words || !occurrences)
            throw Error(ErrorCode::Io, -1, "The cache files of " + key + " cannot be read back.");
        SafeSave out(checkFile);
        out.write(checkText(*words, *occurrences));
        if (auto saved = out.commit(); !saved)
            throw Error(ErrorCode::Io, -1,
                        "The cache file " + checkFile +
                            " cannot be written: " + saved.error().detail() + ".");
        return size.value();
    });
    if (!stored) {
        remove(key);
        return stored.error();
    }
    evict(key);
    return stored;
}

// Removes the entries unused for longest until the folder fits maxBytes_. The entry `keep` counts
// in the total but is not removed, so it may exceed the limit alone. With a limit of 100, a kept
// entry of 50 and others of 40 (older) and 30, the total of 120 falls to 80 and the 30 stay.
void WordIndexCache::evict(const std::string& keep) {
    const auto entries = entriesIn(folder_);
    uint64_t total = 0;
    std::vector<std::pair<fs::file_time_type, std::string>> byAge;
    for (const auto& [key, entry] : entries) {
        total += entry.bytes;
        if (key != keep) byAge.emplace_back(entry.lastUse, key);
    }
    // Pairs compare by time first; the key settles equal times.
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [lastUse, key] : byAge) {
        if (total <= maxBytes_) break;
        remove(key);
        total -= entries.at(key).bytes;
    }
}

uint64_t WordIndexCache::bytesUsed() const {
    uint64_t total = 0;
    for (const auto& [key, entry] : entriesIn(folder_)) total += entry.bytes;
    return total;
}

void WordIndexCache::remove(const std::string& key) {
    std::error_code error;
    // Comparing keys rather than listing names also catches what an unfinished store left. A
    // folder that cannot be opened gives an empty range, so store() may call this even when making
    // the folder failed.
    for (const auto& file : fs::directory_iterator(folder_, error))
        if (keyOfFile(file.path()) == key) fs::remove(file.path(), error);
}

}  // namespace qb::search
