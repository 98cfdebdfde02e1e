#pragma once

#include <cstdint>
#include <string>

#include "book/note_tree.h"
#include "core/result.h"
#include "search/lexicon.h"
#include "search/lexicon_files.h"

namespace qb::search {

// The key a book's word index is cached under: a hash of everything the index is built
// from (in tree order, each note's id, kind, whether it is protected, its name and, for
// rich text, its content format and content) and of the code page words are cased in. A
// book whose indexed text changed gets another key; one whose title changed keeps its
// index. The contents are read one at a time, in tree order, as the worker that needs the
// key goes; one that cannot be read throws qb::Error.
std::string wordIndexKey(const NoteTree& notes, int codePage);

// Word indexes of books kept in one folder of the user's cache, each entry three files
// named after its key: the two lexicon files and a check file written last, which holds
// the size and hash of each. An entry without its check file is half-written; one whose
// files do not match it is damaged. Neither is ever loaded. The folder is kept at most
// `maxBytes` large by deleting the entries used least recently.
class WordIndexCache {
public:
    WordIndexCache(std::string folder, uint64_t maxBytes);

    const std::string& folder() const { return folder_; }
    uint64_t maxBytes() const { return maxBytes_; }
    LexiconFiles filesFor(const std::string& key) const;
    std::string checkFileFor(const std::string& key) const;

    // Loads the entry into `lexicon`, which must be empty, and marks it as just used.
    // A missing entry gives Io (a table left alone by a store cut short is deleted); a
    // half-written or damaged one gives Inconsistent (or the error loadLexiconFiles()
    // gives) and is deleted. On error the lexicon may hold a
    // part of the entry: throw it away.
    Result<LexiconSize> load(Lexicon& lexicon, const std::string& key);
    // Writes the lexicon as the entry, then evicts other entries over the bound. Errors:
    // Io when the folder or a file cannot be written (nothing of the entry stays).
    Result<LexiconSize> store(Lexicon& lexicon, const std::string& key);
    // Deletes entries, least recently used first, until the folder holds at most
    // maxBytes; the entry `keep` stays even when it alone is larger.
    void evict(const std::string& keep = {});
    // Bytes the entries take on disk.
    uint64_t bytesUsed() const;
    // Deletes every file of the entry.
    void remove(const std::string& key);

private:
    std::string folder_;
    uint64_t maxBytes_;
};

}  // namespace qb::search
