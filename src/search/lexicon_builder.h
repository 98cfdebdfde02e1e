#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "book/note_tree.h"
#include "book/password.h"
#include "core/result.h"
#include "search/lexicon.h"
#include "search/note_content.h"

namespace qb::search {

// Runs the word delivery over one note and stores its words in the lexicon, numbering
// every delivered word, stored or not, from 1: the words of a rich-text note's content,
// then those of the note's name, which is searched as its content is.
class TLEXWordEnumHelper {
public:
    // The lexicon is not owned; a null lexicon makes EnumerateNote do nothing.
    TLEXWordEnumHelper(int32_t noteId, Lexicon* lexicon, std::function<void()> pump = {});

    void EnumerateNote(NoteContentReader& reader, const TNoteRecord& note);
    // Words delivered by the last EnumerateNote.
    int32_t wordCounter() const { return wordCounter_; }

    // The pump runs after every this many words, so the window can process its events.
    static constexpr int32_t kWordsBetweenPumps = 500;

private:
    void onWord(std::string_view word);

    int32_t noteId_;
    Lexicon* lexicon_;
    std::function<void()> pump_;
    int32_t wordCounter_ = 0;
};

// Adds the words of every note to the lexicon (see TLEXWordEnumHelper), in tree order, in
// one transaction. Notes behind a password other than the remembered one and notes of
// kind nkOther are passed over, as the scan search passes them over. Answers the sizes of the
// tables. An error while a note's content is loaded ends the build and comes back; the words stored
// so far stay.
Result<LexiconSize> buildLexicon(Lexicon& lexicon, const NoteTree& notes,
                                 const NotePasswordGate& passwords, NoteContentReader& reader,
                                 const std::function<void()>& pump = {});

// The switch that asks for a lexicon build.
inline constexpr const char* kBuildLexiconSwitch = "-build_lexicon";

// What LoadOrBuildLexicon needs of the program and its book.
struct LexiconStartup {
    std::string programPath;             // the running program's full path
    std::vector<std::string> arguments;  // the command-line arguments
    const NoteTree* notes = nullptr;
    const NotePasswordGate* passwords = nullptr;
    NoteContentReader* reader = nullptr;
    std::function<void()> pump;  // runs every 500 words of a build
};

struct LexiconStartupOutcome {
    enum State { Empty, Loaded, Built };
    State state = Empty;
    // Built: the logo's hint with the time taken and the table sizes.
    std::string logoHint;
};

// Loads the lexicon from the two files named after the program when both exist, or
// builds it from the book and writes them when the arguments hold "-build_lexicon".
// A lexicon file that fails to load is passed over silently. Errors of the build
// (content that does not load, files that cannot be written) come back as the error.
Result<LexiconStartupOutcome> LoadOrBuildLexicon(Lexicon& lexicon, const LexiconStartup& startup);

}  // namespace qb::search
