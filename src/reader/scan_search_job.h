#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "book/note_tree.h"
#include "book/password.h"
#include "reader/thread_job.h"
#include "search/note_content.h"
#include "search/search_hit.h"

namespace qb {

// Runs one scan search at a time on a thread of its own, so that typing goes on while
// a large book is read. What it finds reaches the window's thread in batches, through
// the callbacks, and only for the search still running: once cancel() or start()
// returns, nothing more arrives from an earlier search.
class ScanSearchJob : public ThreadJob {
public:
    struct Callbacks {
        // Rows found since the last call.
        std::function<void(std::vector<search::SearchRow> rows)> rowsFound;
        std::function<void(size_t visited, size_t total)> progressed;
        // The search ended: the result count, or the sentence of what stopped it.
        std::function<void(int32_t resultCount, const QString& failure)> finished;
    };

    using ReaderFactory = std::function<std::unique_ptr<search::NoteContentReader>()>;

    explicit ScanSearchJob(Callbacks callbacks, QObject* parent = nullptr);
    // Stops a running search and waits for its thread.
    ~ScanSearchJob() override;

    // Cancels any running search and starts one for `searchText`, reading notes on two
    // threads with a reader of its own each. The notes must stay until the search
    // finishes or is cancelled; the gate is copied. Meanwhile the window writes only
    // what the search does not read (a note's last-viewed time, expansion).
    void start(const NoteTree& notes, const NotePasswordGate& passwords,
               const ReaderFactory& makeReader, std::u16string searchText);

private:
    class Observer;

    // The machines the reader runs on have two cores or more; the window's thread needs
    // little while a search runs.
    static constexpr unsigned kWorkers = 2;
    Callbacks callbacks_;
};

}  // namespace qb
