/*
 * Checks that a copied or assigned TNoteRecord has rare fields of its own, and that a record built
 * from stored() has them again.
 */
#include "book/note_record.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(NoteRecord, RareFieldsAreTheRecordsOwnAndSurviveTheStoredForm) {
    TNoteRecord plain;
    EXPECT_EQ(plain.rare(), NoteRareFields{});
    EXPECT_FALSE(plain.hasPassword());

    TNoteRecord original;
    original.Name = u"Cell";
    original.changeRare().CellWidth = 240;
    original.changeRare().Password = "x";
    TNoteRecord copy = original;
    copy.changeRare().CellWidth = 10;
    // Assignment gives plain the width 10 and the password of copy. Clearing it in plain must then
    // leave copy's password in place.
    plain = copy;
    plain.changeRare().Password.clear();
    EXPECT_EQ(original.rare().CellWidth, 240) << "a copy changes only itself";
    EXPECT_EQ(copy.rare().CellWidth, 10);
    EXPECT_TRUE(copy.hasPassword());
    EXPECT_FALSE(plain.hasPassword());

    const TNoteRecord back(original.stored());
    EXPECT_EQ(back.Name, u"Cell");
    EXPECT_EQ(back.rare(), original.rare());
    EXPECT_TRUE(back.hasPassword());
}

}  // namespace
}  // namespace qb
