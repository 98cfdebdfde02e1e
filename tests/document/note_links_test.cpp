/*
 * Takes a link to a note apart into note and anchor, then reads the note part as an id.
 */
#include "document/note_links.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(NoteLinks, SplitAtTheFirstHash) {
    // Outer blanks and the prefix's case do not matter.
    InternalLink l = splitInternalLink("  QUILLBOX://ID.12#intro#2 ", kLinkPrefixId);
    EXPECT_EQ(l.note, "12");
    EXPECT_EQ(l.anchor, "intro#2");
    EXPECT_EQ(linkNoteId(l.note), 12);
    l = splitInternalLink("quillbox://id.12#", kLinkPrefixId);
    EXPECT_EQ(l.anchor, "");
    EXPECT_EQ(linkNoteId("abc"), std::nullopt);
    EXPECT_EQ(linkNoteId("-3"), std::nullopt);
}

}  // namespace
}  // namespace qb
