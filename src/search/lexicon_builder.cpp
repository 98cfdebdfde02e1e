#include "search/lexicon_builder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "core/ascii.h"
#include "core/reader_file_name.h"
#include "search/lexicon_files.h"
#include "search/search_query.h"

namespace qb::search {

namespace {

// Whole seconds of a steady clock, as the tick count divided by 1000.
int64_t wholeSeconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
               .count() /
           1000;
}

bool isReaderItself(const std::string& programPath) {
    return asciiLower(std::filesystem::path(programPath).filename().string()) == kReaderFileName;
}

// The notes the scan search reads: their names are searched as their contents are.
bool isIndexed(const NoteNode& node, const NotePasswordGate& passwords) {
    return passwords.isOpen(node) && node.record.Kind != nkOther;
}

std::string buildHint(int64_t seconds, const Lexicon& lexicon) {
    return "(" + std::to_string(seconds) + " second/s)" +
           " Words: " + std::to_string(lexicon.wordCount()) + " " +
           " Lexicon Entries: " + std::to_string(lexicon.occurrenceCount()) + " ";
}

}  // namespace

TLEXWordEnumHelper::TLEXWordEnumHelper(int32_t noteId, Lexicon* lexicon, std::function<void()> pump)
    : noteId_(noteId), lexicon_(lexicon), pump_(std::move(pump)) {}

void TLEXWordEnumHelper::EnumerateNote(NoteContentReader& reader, const TNoteRecord& note) {
    if (!lexicon_) return;
    wordCounter_ = 0;
    const auto onWord = [this](std::string_view word) { this->onWord(word); };
    if (note.Kind == nkRichText && !note.ContentStream.empty()) reader.enumerateWords(note, onWord);
    // After the content, so that its words keep the positions they always had.
    forEachNameWord(note.Name, lexicon_->codePage(), onWord);
}

void TLEXWordEnumHelper::onWord(std::string_view word) {
    lexicon_->AddWordOccurrence(noteId_, ++wordCounter_, word);
    if (pump_ && wordCounter_ % kWordsBetweenPumps == 0) pump_();
}

Result<LexiconSize> buildLexicon(Lexicon& lexicon, const NoteTree& notes,
                                 const NotePasswordGate& passwords, NoteContentReader& reader,
                                 const std::function<void()>& pump) {
    return catchError([&] {
        Lexicon::BulkLoad bulk(lexicon);
        auto enumerated = catchError([&] {
            notes.forEach([&](const NoteNode& node) {
                if (!isIndexed(node, passwords)) return;
                TLEXWordEnumHelper helper(node.record.NoteId, &lexicon, pump);
                helper.EnumerateNote(reader, node.record);
            });
            return true;
        });
        // The words of the notes before the failing one stay, as the reader keeps them.
        bulk.finish();
        if (!enumerated) throw enumerated.error();
        return lexicon.size();
    });
}

Result<LexiconStartupOutcome> LoadOrBuildLexicon(Lexicon& lexicon, const LexiconStartup& startup) {
    return catchError([&]() -> LexiconStartupOutcome {
        LexiconStartupOutcome outcome;
        if (isReaderItself(startup.programPath)) return outcome;
        const auto files = LexiconFiles::beside(startup.programPath);
        const auto& args = startup.arguments;
        const bool build = std::find(args.begin(), args.end(), kBuildLexiconSwitch) != args.end();
        if (files.bothExist()) {
            // A lexicon that does not load is passed over without a word, as the reader does.
            if (!loadLexiconFiles(lexicon, files)) return outcome;
            if (lexicon.holdsNoteNames()) {
                outcome.state = LexiconStartupOutcome::Loaded;
                return outcome;
            }
            // Files an earlier version wrote: a search through them would miss the notes
            // found by their names alone, which the scan finds. They serve no search, and
            // are written again when a build is asked for.
            lexicon.resetTable(LexiconTable::Words);
            lexicon.resetTable(LexiconTable::Occurrences);
        }
        if (!build) return outcome;
        const int64_t start = wholeSeconds();
        if (startup.notes && startup.passwords && startup.reader) {
            auto built = buildLexicon(lexicon, *startup.notes, *startup.passwords, *startup.reader,
                                      startup.pump);
            if (!built) throw built.error();
        }
        auto saved = saveLexiconFiles(lexicon, files);
        if (!saved) throw saved.error();
        outcome.state = LexiconStartupOutcome::Built;
        outcome.logoHint = buildHint(wholeSeconds() - start, lexicon);
        return outcome;
    });
}

}  // namespace qb::search
