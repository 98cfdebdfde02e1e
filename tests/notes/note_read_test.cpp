// The Qt-free readers of notes: every kind follows one rule for what "cannot be read"
// means, and keeps what it read of a damaged note.
#include <gtest/gtest.h>

#include <string>

#include "core/format_codes.h"
#include "notes/drawing_note.h"
#include "notes/note_read.h"
#include "notes/rich_text_note.h"

namespace qb::notes {
namespace {

constexpr int32_t kNoteId = 7;

// When nothing was read, the first fault becomes the failure and leaves the problem list, so two
// faults give one failure and one problem. When part was read, both stay problems and there is no
// failure. With no faults there is no failure either, even if nothing was read.
TEST(NoteRead, NothingReadMakesTheFirstFaultTheFailure) {
    const Diagnostics found{{ErrorCode::Truncated, "first", 12},
                            {ErrorCode::Inconsistent, "second", 30}};
    struct Case {
        const char* name;
        Diagnostics found;
        bool nothingRead;
        const char* failure;  // nullptr: none
        size_t problems;
    } cases[] = {
        {"nothing read", found, true, "first", 1},
        {"read in part", found, false, nullptr, 2},
        {"nothing to read", {}, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadProblems judged = judgeProblems(c.found, c.nothingRead, kNoteId);
        ASSERT_EQ(judged.failure.has_value(), c.failure != nullptr);
        if (c.failure) {
            EXPECT_EQ(judged.failure->message, c.failure);
        }
        EXPECT_EQ(judged.problems.size(), c.problems);
        // all() puts the failure back in front of the remaining problems, which restores the order
        // in which the faults were met.
        const Diagnostics all = judged.all();
        ASSERT_EQ(all.size(), c.found.size()) << "the failure is reported with the rest";
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i].message, c.found[i].message) << "in the order met";
            // None of the faults was built with this id, so the judging step must have stamped it
            // on each.
            EXPECT_EQ(all[i].noteId, kNoteId);
        }
    }
}

// Owns a book with one note and keeps a reference to that note's record. The book must be declared
// first, because the reference is bound from it during construction. A copy would still refer to
// the record in the original's book.
struct Note {
    Book book;
    TNoteRecord& note;

    Note(int32_t kind, int32_t format, const std::string& content)
        : note(book.notes.append(nullptr)->record) {
        note.NoteId = kNoteId;
        note.Kind = kind;
        note.ContentFormat = format;
        note.ContentStream.assign(content.begin(), content.end());
    }
};

// Wraps the given blocks in the text form of a drawing, as children of its root.
std::string drawingText(const std::string& blocks) {
    return "object BlockDocument: BlockDocument\n  object Root\n" + blocks + "  end\nend\n";
}

// The number of blocks kept decides how a fault is reported. The unknown class after a Rect leaves
// one block and one problem, while the same class alone leaves no blocks, so its fault becomes the
// failure and the problem count is 0.
TEST(NoteRead, DrawingsKeepTheBlocksReadBeforeAFault) {
    const std::string rect = "object R: Rect\nend\n";
    const std::string circle = "object C: Circle\nend\n";  // no such block class
    struct Case {
        const char* name;
        std::string content;
        size_t blocks;
        bool failure;
        size_t problems;
    } cases[] = {
        {"no content: an empty drawing", "", 0, false, 0},
        {"a sound drawing", drawingText(rect), 1, false, 0},
        {"a fault after a block", drawingText(rect + circle), 1, false, 1},
        {"a fault before any block", drawingText(circle), 0, true, 0},
        {"neither form", "\xFF\x01garbage", 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Note n(nkDrawing, 0, c.content);
        const NoteRead<std::unique_ptr<drawing::BlockDocument>> read =
            readDrawingNote(n.book, n.note);
        // Even a note that failed to read hands back a model, here an empty drawing, so callers
        // can use it without a null check.
        ASSERT_NE(read.model, nullptr);
        EXPECT_EQ(read.model->root().children().size(), c.blocks);
        EXPECT_EQ(read.failure.has_value(), c.failure);
        EXPECT_EQ(read.problems.size(), c.problems);
    }
}

TEST(NoteRead, PagesKeepTheTextReadBeforeAFault) {
    // The braces balance, so depth is the one thing wrong with this text. The word before them has
    // already been read when the limit is met, which makes the fault a problem and not a failure.
    const std::string deep =
        "{\\rtf1 kept " + std::string(5000, '{') + "x" + std::string(5000, '}') + "}";
    struct Case {
        const char* name;
        int32_t format;
        std::string content;
        bool items;
        bool failure;
        bool problems;
    } cases[] = {
        {"no content: an empty page", kContentRtf, "", false, false, false},
        {"a sound page", kContentRtf, "{\\rtf1 Hello\\par}", true, false, false},
        {"nesting past the limit after text", kContentRtf, deep, true, false, true},
        {"bytes that are no page", 0, "\xFF\x01\x13\x37\xFE", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Note n(nkRichText, c.format, c.content);
        const NoteRead<rich::RichPage> read = readRichTextNote(n.book, n.note);
        EXPECT_EQ(!read.model.document.items.empty(), c.items);
        EXPECT_EQ(read.failure.has_value(), c.failure);
        EXPECT_EQ(!read.problems.empty(), c.problems);
        // The failure and the problems together must account for each diagnostic the page
        // recorded, so moving one out of the list loses nothing.
        EXPECT_EQ(read.all().size(), read.model.diagnostics.size())
            << "the page keeps what it met as read";
    }
}

}  // namespace
}  // namespace qb::notes
