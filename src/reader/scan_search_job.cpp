#include "reader/scan_search_job.h"

#include <chrono>

#include "search/scan_search.h"

namespace qb {

// Gathers rows on the searching thread and sends them on: the first row at once, so
// the list fills as soon as something is found, later ones at most every 200 ms. Each
// batch costs the window's thread a relayout and repaint of the list and the progress
// bar, and that thread shares the cores with the two searching threads.
class ScanSearchJob::Observer : public search::ScanObserver {
public:
    Observer(ScanSearchJob& job, unsigned run) : job_(job), run_(run) {}

    bool noteSearched(size_t visited, size_t total, search::SearchRow* row) override {
        if (row) pending_.push_back(std::move(*row));
        const auto now = Clock::now();
        if ((row && !sentRows_) || now - lastSent_ >= kBatchInterval) send(visited, total);
        return !cancelled();
    }
    bool cancelled() const override { return job_.stopRequested(); }
    void send(size_t visited, size_t total) {
        lastSent_ = Clock::now();
        sentRows_ = sentRows_ || !pending_.empty();
        job_.deliver(run_, [&job = job_, rows = std::move(pending_), visited, total]() mutable {
            if (!rows.empty()) job.callbacks_.rowsFound(std::move(rows));
            job.callbacks_.progressed(visited, total);
        });
        pending_.clear();
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kBatchInterval = std::chrono::milliseconds(200);
    ScanSearchJob& job_;
    const unsigned run_;
    std::vector<search::SearchRow> pending_;
    Clock::time_point lastSent_ = Clock::now();
    bool sentRows_ = false;
};

ScanSearchJob::ScanSearchJob(Callbacks callbacks, QObject* parent)
    : ThreadJob(parent), callbacks_(std::move(callbacks)) {}

ScanSearchJob::~ScanSearchJob() {
    cancel();
}

void ScanSearchJob::start(const NoteTree& notes, const NotePasswordGate& passwords,
                          const ReaderFactory& makeReader, std::u16string searchText) {
    auto readers = std::make_shared<std::vector<std::unique_ptr<search::NoteContentReader>>>();
    for (unsigned i = 0; i < kWorkers; ++i) readers->push_back(makeReader());
    launch([this, &notes, passwords, readers, text = std::move(searchText)](unsigned run) {
        Observer observer(*this, run);
        std::vector<search::NoteContentReader*> workers;
        for (const auto& reader : *readers) workers.push_back(reader.get());
        auto result = search::ScanSearch(notes, passwords, workers, text, observer);
        observer.send(notes.size(), notes.size());
        const int32_t count = result.value_or(0);
        const QString failure = result ? QString() : QString::fromStdString(result.error().what());
        deliver(run, [this, count, failure] {
            markDone();
            callbacks_.finished(count, failure);
        });
    });
}

}  // namespace qb
