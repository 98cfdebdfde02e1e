#include "search/cached_word_index.h"

#include "book/password.h"
#include "search/lexicon_builder.h"

namespace qb::search {

Result<CachedWordIndex> loadOrBuildCachedWordIndex(const NoteTree& notes, NoteContentReader& reader,
                                                   WordIndexCache& cache, bool store,
                                                   const std::function<void()>& pump) {
    CachedWordIndex index;
    index.lexicon = std::make_unique<Lexicon>();
    // The key reads every note's content: a book that changed on disk ends here.
    Result<std::string> key =
        catchError([&] { return wordIndexKey(notes, index.lexicon->codePage()); });
    if (!key) return key.error();
    index.key = std::move(key).value();
    if (store && cache.load(*index.lexicon, index.key)) {
        index.source = CachedWordIndex::FromCache;
        return index;
    }
    // A missing or rejected entry may have left part of a table behind.
    index.lexicon = std::make_unique<Lexicon>();
    // A gate that remembers no password opens only the notes that have none.
    const NotePasswordGate noProtectedNotes;
    auto built = buildLexicon(*index.lexicon, notes, noProtectedNotes, reader, pump);
    if (!built) return built.error();
    if (store) {
        auto stored = cache.store(*index.lexicon, index.key);
        if (!stored) index.notStored = stored.error().what();
    }
    return index;
}

uint64_t richTextContentBytes(const NoteTree& notes) {
    uint64_t bytes = 0;
    notes.forEach([&](const NoteNode& node) {
        if (node.record.Kind == nkRichText) bytes += node.record.ContentStream.size();
    });
    return bytes;
}

}  // namespace qb::search
