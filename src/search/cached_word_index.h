#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "book/note_tree.h"
#include "core/result.h"
#include "search/lexicon.h"
#include "search/note_content.h"
#include "search/word_index_cache.h"

namespace qb::search {

// A book's word index as the cache gave it or as it was just built.
struct CachedWordIndex {
    enum Source { FromCache, Built };
    std::unique_ptr<Lexicon> lexicon;
    Source source = Built;
    std::string key;
    // Built but not kept: why (the cache folder could not be written); empty otherwise.
    std::string notStored;
};

// Loads the book's word index from the cache, or builds it and stores it there (unless
// `store` is false: books behind a book password keep no copy of their words on disk).
// The index built here leaves out every note with a password, whatever password the
// reader remembers, so that no cache file holds the text of a protected note. A
// half-written or damaged entry is deleted and built again. `pump` runs every 500 words
// of a build and may throw to stop it. Errors: those of the build (content that does not
// load); a cache that cannot be written is reported in `notStored`.
Result<CachedWordIndex> loadOrBuildCachedWordIndex(const NoteTree& notes, NoteContentReader& reader,
                                                   WordIndexCache& cache, bool store,
                                                   const std::function<void()>& pump = {});

// Bytes of rich-text content the book holds: what the index build reads.
uint64_t richTextContentBytes(const NoteTree& notes);

}  // namespace qb::search
