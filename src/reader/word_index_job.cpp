/*
 * Runs the index build on the job's thread and reports back through the callbacks. The build calls
 * a pump at intervals, which both notices a stop request and sends the word count; the outcome
 * follows as one last delivery. A cancelled build leaves by exception and reports nothing, not
 * even that it finished.
 */
#include "reader/word_index_job.h"

#include <chrono>

#include "search/cached_word_index.h"
#include "search/lexicon_builder.h"

namespace qb {
namespace {

// Thrown by the pump to end a build that was cancelled.
struct BuildStopped {};

}  // namespace

WordIndexJob::WordIndexJob(Callbacks callbacks, QObject* parent)
    : ThreadJob(parent), callbacks_(std::move(callbacks)) {}

WordIndexJob::~WordIndexJob() {
    cancel();
}

void WordIndexJob::start(const NoteTree& notes, std::unique_ptr<search::NoteContentReader> reader,
                         search::WordIndexCache cache, bool store) {
    // std::function needs a callable that can be copied, so the move-only reader is held by a
    // shared_ptr.
    launch([this, &notes, reader = std::shared_ptr(std::move(reader)), cache,
            store](unsigned run) mutable {
        using Clock = std::chrono::steady_clock;
        // The first count goes at once: it shows that a build runs.
        Clock::time_point lastSent{};
        int64_t words = 0;
        const auto pump = [&] {
            // The exception unwinds through the index builder to the handler below, inside the
            // thread's function; escaping from there would end the program.
            if (stopRequested()) throw BuildStopped{};
            words += search::TLEXWordEnumHelper::kWordsBetweenPumps;
            if (Clock::now() - lastSent < std::chrono::milliseconds(50)) return;
            lastSent = Clock::now();
            // The count is captured by value, since the build goes on changing `words` before the
            // window's thread runs this.
            deliver(run, [this, words] { callbacks_.progressed(words); });
        };
        try {
            auto index = search::loadOrBuildCachedWordIndex(notes, *reader, cache, store, pump);
            QString note, failure;
            if (!index)
                failure = QString::fromStdString(index.error().what());
            else if (index.value().source == search::CachedWordIndex::FromCache)
                note = "The word index was taken from the cache.";
            else
                note = QString::fromStdString(index.value().notStored);
            // The window's thread owns the index from here on.
            auto lexicon = std::make_shared<std::unique_ptr<search::Lexicon>>(
                index ? std::move(index.value().lexicon) : nullptr);
            // The shared holder lets a copyable callable carry the move-only lexicon. markDone
            // comes first, so running() is already false inside `finished`, and the lexicon is
            // moved out, so this may run only once.
            deliver(run, [this, lexicon, note, failure] {
                markDone();
                callbacks_.finished(std::move(*lexicon), note, failure);
            });
        } catch (const BuildStopped&) {
        }
    });
}

}  // namespace qb
