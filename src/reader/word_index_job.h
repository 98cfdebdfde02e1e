#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "book/note_tree.h"
#include "reader/thread_job.h"
#include "search/lexicon.h"
#include "search/note_content.h"
#include "search/word_index_cache.h"

namespace qb {

// Loads a book's word index from the cache, or builds and caches it, on a thread of its
// own, so that the window and the scan search go on meanwhile. Progress and the
// outcome reach the window's thread through the callbacks, only for the latest start.
class WordIndexJob : public ThreadJob {
public:
    struct Callbacks {
        // Words read so far by a build: the first 500 at once, then at most every 50 ms.
        std::function<void(int64_t words)> progressed;
        // The index is ready (`lexicon`), or could not be built (`failure`). `note`
        // says when it came from the cache or why it was not kept there.
        std::function<void(std::unique_ptr<search::Lexicon> lexicon, const QString& note,
                           const QString& failure)>
            finished;
    };

    explicit WordIndexJob(Callbacks callbacks, QObject* parent = nullptr);
    // Stops a running build and waits for its thread.
    ~WordIndexJob() override;

    // Cancels any running build and starts one. The notes must stay until it finishes
    // or is cancelled; the window meanwhile writes only what the build does not read.
    // `store` false keeps the index in memory only.
    void start(const NoteTree& notes, std::unique_ptr<search::NoteContentReader> reader,
               search::WordIndexCache cache, bool store);

private:
    Callbacks callbacks_;
};

}  // namespace qb
