/*
 * Checks what LoadBook makes of book bytes in memory, from format versions 10 to 40: which values
 * survive, which are derived, and how damage is reported. Tests write a book with the writer,
 * patch or cut the bytes at known offsets, load the result and inspect the book, its diagnostics
 * or the error. The dividing line they hold is that a cut in the header's fixed elements fails the
 * load, while damage in the flag list or the note area keeps what was read before it and adds a
 * diagnostic with a code and a byte offset.
 */
#include "book/book_loader.h"

#include <gtest/gtest.h>

#include "book/book_format.h"
#include "book/password.h"
#include "book_fixtures.h"

namespace qb {
namespace {

using test::load;
using test::note;

// A book with at least one value in the areas the round-trip test inspects. The header parts are
// filled from version 30 on, and the tree is a notebook with one child, followed by a second
// top-level page. Several tests rely on its exact sizes, such as the three splash bytes, the two
// logo bytes and the five-letter title, so changing them moves the offsets expected there.
Book sampleBook(int version) {
    Book b = test::emptyBook(version);
    b.initialNoteId = 2;
    if (version >= 30) {
        b.hasProperties = true;
        b.properties.Title = "Title";
        b.properties.AllowZoom = 1;
        // A byte with no use of its own still has to come back, so the record's unused areas must
        // be carried through and not cleared.
        b.properties.Unused988[4] = 77;
        b.splashPicture = {1, 2, 3};
        b.logoPicture = {4, 5};
        b.navigatorFont.Name = "Arial";
        b.navigatorFont.Italic = true;
        b.navigatorBackground = {9};
        TBookmarkRecord bm;
        bm.Name = "Mark";
        bm.NoteId = 2;
        bm.LastTopRow = 120;
        b.bookmarks = {bm};
        b.flags = {{5, u"Flag", 3}};
    }
    NoteNode* top = b.notes.append(nullptr);
    top->record = note(1, nkNotebook, u"Top");
    top->record.Expanded = true;
    NoteNode* child = b.notes.append(top);
    child->record = note(2, nkRichText, u"Child é");
    child->record.ContentFormat = kContentRtf;
    child->record.ContentStream = {'{', '}'};
    child->record.changeRare().CaptionFontName = "Tahoma";
    b.notes.append(nullptr)->record = note(3, nkRichText, u"Second");
    return b;
}

// One book goes through all the listed versions, and the expectations branch on what a version
// stores. A field that a version lacks must come back as its default and not as leftover data from
// the record.
TEST(BookLoader, EveryVersionRoundTripsWhatItStores) {
    for (int version : {10, 20, 21, 25, 30, 36, 40}) {
        SCOPED_TRACE(version);
        Result<Book> result = load(writeBookFile(sampleBook(version)));
        ASSERT_TRUE(result.ok()) << result.error().what();
        Book& b = result.value();
        EXPECT_EQ(b.version, version);
        ASSERT_EQ(b.notes.size(), 3u);
        NoteNode* top = b.notes.first();
        // The size is asserted before the first child is taken, since the reference below would be
        // invalid in an empty list.
        ASSERT_EQ(top->children().size(), 1u);
        const TNoteRecord& child = top->children()[0]->record;
        EXPECT_EQ(child.Name, u"Child é");
        EXPECT_TRUE(top->expanded);
        // Notes 2 and 3 are rich text and note 1 is a notebook, giving counts of 2 and 1 in each
        // version.
        EXPECT_EQ(b.RichTextNoteCount, 2);
        EXPECT_EQ(b.OtherNoteCount, 1);
        // Version 10 renumbers notes in file order and drops the initial note.
        EXPECT_EQ(child.NoteId, version == 10 ? 1 : 2);
        // The initial note is 2, the child. Where the version keeps that number, loading must turn
        // it into focus on the node itself.
        EXPECT_EQ(b.notes.focused(), version == 10 ? nullptr : top->children()[0].get());
        // Versions 10 and 20 carry no content.
        EXPECT_EQ(child.ContentStream.size(), version <= 20 ? 0u : 2u);
        EXPECT_EQ(child.rare().CaptionFontName, version <= 20 ? "" : "Tahoma");
        // Versions up to 30 give -1 for this field, while 36 and 40 give the 0 that the record was
        // written with.
        EXPECT_EQ(child.rare().SpareValue3, version <= 30 ? -1 : 0);
        if (version >= 30) {
            EXPECT_EQ(b.properties.Title, "Title");
            EXPECT_TRUE(b.properties.allowZoom());
            EXPECT_EQ(b.properties.Unused988[4], 77);
            EXPECT_EQ(b.splashPicture.size(), 3u);
            EXPECT_EQ(b.logoPicture.size(), 2u);
            EXPECT_EQ(b.navigatorFont.Name, "Arial");
            EXPECT_TRUE(b.navigatorFont.Italic);
            EXPECT_EQ(b.navigatorBackground.size(), 1u);
            ASSERT_EQ(b.bookmarks.size(), 1u);
            EXPECT_EQ(b.bookmarks[0].Name, "Mark");
            EXPECT_EQ(b.bookmarks[0].LastTopRow, 120);
            ASSERT_EQ(b.flags.size(), 1u);
            EXPECT_EQ(b.flags[0].FlagName, u"Flag");
        } else {
            EXPECT_FALSE(b.hasProperties);
            EXPECT_EQ(b.navigatorFont.Name, "Verdana");
            EXPECT_FALSE(b.hasNavigatorBackground);
        }
    }
}

// A round trip would still pass if writer and loader moved a field together, so this test compares
// the written bytes with fixed positions.
TEST(BookLoader, Version40FieldOffsetsArePinned) {
    Book b = sampleBook(40);
    auto bytes = writeBookFile(b);
    // Fixed part: magic, password area, initial note, properties size, properties.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 23), "Karu - Quillbox v4.0 - ");
    int32_t initial;
    std::memcpy(&initial, bytes.data() + 152, 4);
    EXPECT_EQ(initial, 2);
    // The properties start at 160 and the title's length byte is 12 further on, at 172. It reads 5
    // for "Title".
    EXPECT_EQ(bytes[160 + 12], 5) << "Title length byte at properties offset 12";
    int32_t splashSize;
    // The properties record takes 1056 bytes from 160, so the splash picture's size stands at 160
    // + 1056 = 1216.
    std::memcpy(&splashSize, bytes.data() + 1216, 4);
    EXPECT_EQ(splashSize, 3);
}

// The size at byte 156 only answers whether a properties record follows. With 2000 there the
// loader must still step over the real 1056 bytes, or the navigator font after it would be read
// from the wrong place.
TEST(BookLoader, PropertiesSizeDecidesPresenceNotLength) {
    for (int32_t size : {0, 2000}) {
        SCOPED_TRACE(size);
        Book b = sampleBook(40);
        auto bytes = writeBookFile(b);
        std::memcpy(bytes.data() + 156, &size, 4);
        if (size == 0) {  // drop the properties and both pictures
            // A size of 0 means that the pictures are absent too. The erased 1069 bytes are the
            // record (1056), the splash size and data (4 + 3) and the logo size and data (4 + 2),
            // which leaves the navigator font at 160.
            bytes.erase(bytes.begin() + 160, bytes.begin() + 160 + 1056 + 4 + 3 + 4 + 2);
        }
        Result<Book> result = load(bytes);
        ASSERT_TRUE(result.ok()) << result.error().what();
        EXPECT_EQ(result.value().hasProperties, size > 0);
        // The font, bookmarks and notes come after the properties, so reading them correctly shows
        // that the loader continued at the right byte.
        EXPECT_EQ(result.value().navigatorFont.Name, "Arial");
        EXPECT_EQ(result.value().bookmarks.size(), 1u);
        EXPECT_EQ(result.value().notes.size(), 3u);
    }
}

TEST(BookLoader, NotABookIsRefusedQuietly) {
    std::string v25 = "Karu - Quillbox v2.5 - ";
    struct Row {
        std::vector<uint8_t> bytes;
        std::string message;
    };
    // The rows run from no data at all to a valid magic with too little behind it. They share the
    // code NotABook, and only the message tells the cases apart.
    const Row rows[] = {
        {{}, "The data is too short to be a Quillbox book."},
        {std::vector<uint8_t>(26, 'K'), "The data is too short to be a Quillbox book."},
        {std::vector<uint8_t>(500, 0), "No Quillbox book starts at byte 0."},
        // A version 25 magic in a stream too short for its password area.
        {[&] {
             std::vector<uint8_t> v(v25.begin(), v25.end());
             v.resize(155);
             return v;
         }(),
         "The book is too short to hold its password area."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        Result<Book> result = load(row.bytes);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().code(), ErrorCode::NotABook);
        EXPECT_EQ(result.error().what(), row.message);
    }
}

// The two codes let a caller tell "ask for a password" from "ask again": leaving the option unset
// gives NeedsPassword, and a wrong answer gives WrongPassword. The comparison is case-sensitive,
// as "secret" does not open a book locked with "Secret".
TEST(BookLoader, BookPasswordIsAStateTheCallerAnswers) {
    Book b = sampleBook(30);
    b.storedPassword = ScramblePassword("Secret");
    auto bytes = writeBookFile(b);
    EXPECT_EQ(load(bytes).error().code(), ErrorCode::NeedsPassword);
    LoadOptions wrong;
    wrong.password = "secret";
    Result<Book> refused = load(bytes, wrong);
    EXPECT_EQ(refused.error().code(), ErrorCode::WrongPassword);
    EXPECT_STREQ(refused.error().what(), "The password you entered was incorrect.");
    LoadOptions right;
    right.password = "Secret";
    EXPECT_TRUE(load(bytes, right).ok());
    EXPECT_EQ(bookPasswordCaption(30), "Karu eBook Reader - File Password");
    EXPECT_EQ(bookPasswordCaption(25), "Karu eBook Reader - Note Password");
}

TEST(BookLoader, StoredPasswordEndsAtItsFirstZeroByte) {
    auto bytes = writeBookFile(sampleBook(40));
    // The password area follows the 23-byte magic: a length byte at 23, then the characters from
    // 24. The length claims five characters, but the zero after 'x' ends the password at one.
    const uint8_t area[] = {5, 'x', 0, 'y', 'z', 'w'};
    std::memcpy(bytes.data() + 23, area, sizeof area);
    // An empty password is an answer, unlike an unset one, so the result is WrongPassword and not
    // NeedsPassword.
    Result<Book> result = load(bytes, {.password = std::string(), .addIcon = {}});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code(), ErrorCode::WrongPassword);
    // The stored password is the one character "x" (scrambled bytes compared as stored).
    bytes[1 + 23] = static_cast<uint8_t>(ScramblePassword("p")[0]);
    // "p" opens the book although 'y', 'z' and 'w' still stand behind the zero, so the bytes after
    // it take no part in the comparison.
    EXPECT_TRUE(load(bytes, {.password = std::string("p"), .addIcon = {}}).ok());
    // A zero first character means no password at all.
    bytes[1 + 23] = 0;
    EXPECT_TRUE(load(bytes).ok());
}

// The error offset is where the element starts, not where the bytes ran out. A stream of 158 bytes
// ends inside the size field at 156, and the error says 156.
TEST(BookLoader, CutHeaderNamesTheElement) {
    auto bytes = writeBookFile(sampleBook(40));
    struct Row {
        size_t keep;
        int64_t offset;
        std::string message;
    };
    // The starts follow from the sample's sizes: the splash picture at 1216 takes 4 + 3 bytes and
    // the logo 4 + 2, so the navigator font starts at 1229. The length in front of a picture
    // counts as part of it, which is why a cut at 1218 names the splash picture.
    const Row rows[] = {
        {158, 156, "The book properties size is cut short at byte 156."},
        {1000, 160, "The book properties record is cut short at byte 160."},
        {1218, 1216, "The splash picture is cut short at byte 1216."},
        {1240, 1229, "The navigator font record is cut short at byte 1229."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keep);
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + row.keep);
        Result<Book> result = load(cut);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().code(), ErrorCode::Truncated);
        EXPECT_EQ(result.error().offset(), row.offset);
        EXPECT_EQ(result.error().what(), row.message);
    }
}

TEST(BookLoader, EveryCutOfEveryVersionEndsCleanly) {
    for (int version : {10, 21, 40}) {
        auto bytes = writeBookFile(sampleBook(version));
        // Runs from an empty stream up to and including the whole one. A cut may still load,
        // because shortened notes are tolerated, but a failure must carry one of the two codes
        // below.
        for (size_t keep = 0; keep <= bytes.size(); ++keep) {
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + keep);
            Result<Book> result = load(cut);
            if (!result.ok()) {
                EXPECT_TRUE(result.error().code() == ErrorCode::Truncated ||
                            result.error().code() == ErrorCode::NotABook)
                    << version << " cut at " << keep << ": " << result.error().what();
            }
        }
    }
}

// Five pages with content, where each note record starts, and where the last one ends.
struct PagedBook {
    Book book;
    std::vector<int64_t> recordStarts;
};

// The five records differ only in number and content letter, 'b' to 'f'. `recordStarts` gets six
// entries: entry i is where note i + 1 starts, and entry 5 is where the last note ends.
PagedBook pagedBook(int version) {
    PagedBook paged{test::emptyBook(version), {}};
    for (int32_t id = 1; id <= 5; ++id) {
        TNoteRecord page = note(id, nkRichText, u"page with a name");
        page.ContentStream.assign(200, static_cast<uint8_t>('a' + id));
        paged.book.notes.append(nullptr)->record = page;
    }
    paged.recordStarts = test::recordBoundaries(paged.book);
    return paged;
}

TEST(BookLoader, BookCutShortKeepsTheWholeNotesAndSaysWhereTheyEnd) {
    for (int version : {10, 21, 40}) {
        PagedBook paged = pagedBook(version);
        const auto& starts = paged.recordStarts;
        auto bytes = writeBookFile(paged.book);
        struct Row {
            const char* name;
            int64_t keep;  // bytes kept of the file
            size_t notes;
        };
        // The loader leaves the last 8 bytes out of the note area, so a row adds 8 to the place
        // where the area should end. For example, starts[2] + 8 + 10 ends it 10 bytes into the
        // third record, and starts[5] + 4 ends it 4 bytes before the fifth is complete. A count of
        // 0 means that no fixed number is expected.
        const Row rows[] = {
            {"cut in half", static_cast<int64_t>(bytes.size()) / 2, 0},
            {"cut near the third record's start", starts[2] + 8 + 10, 2},
            {"cut inside the third record (its name in version 40)", starts[2] + 8 + 205, 2},
            {"cut inside the third record's content", starts[3] + 8 - 5, 2},
            {"last record reaching into the trailer area", starts[5] + 4, 4},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(std::to_string(version) + ", " + row.name);
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + row.keep);
            // The notes that end before the note area does, 8 bytes before the end.
            size_t whole = 0;
            while (whole < 5 && starts[whole + 1] <= row.keep - format::kTrailerSize) ++whole;
            // Compares the computed count with the row's hand-written one, so a mistake in the
            // loop above cannot quietly set the wrong expectation.
            if (row.notes) {
                EXPECT_EQ(whole, row.notes);
            }
            Result<Book> result = load(cut);
            ASSERT_TRUE(result.ok()) << result.error().what();
            const Book& b = result.value();
            EXPECT_EQ(b.notes.size(), whole);
            // The header-level count must follow the notes that were kept, not the five that were
            // written.
            EXPECT_EQ(b.RichTextNoteCount, static_cast<int32_t>(whole));
            ASSERT_EQ(b.diagnostics.size(), 1u);
            EXPECT_EQ(b.diagnostics[0].code, ErrorCode::Truncated);
            // `whole` is also the index of the first incomplete record, so its start is the offset
            // to report. With two whole notes this is starts[2].
            EXPECT_EQ(b.diagnostics[0].offset, starts[whole]);
            EXPECT_EQ(b.diagnostics[0].describe(),
                      "The note area ends early: the book shows the " + std::to_string(whole) +
                          " notes before a note record cut short at byte " +
                          std::to_string(starts[whole]) + ".");
            // The notes that remain must be complete, with name and content. Version 10 stores no
            // content, hence the size 0 there.
            b.notes.forEach([&](const NoteNode& n) {
                EXPECT_EQ(n.record.Name, u"page with a name");
                EXPECT_EQ(n.record.ContentStream.size(), version <= 20 ? 0u : 200u);
            });
        }
    }
}

// Note numbers need not be unique in a file. With two notes numbered 7, the later match replaces
// the earlier one as the focused note.
TEST(BookLoader, InitialNoteSharedByTwoNotesFocusesTheLater) {
    Book b = test::emptyBook(40);
    b.initialNoteId = 7;
    b.notes.append(nullptr)->record = note(7, nkRichText, u"first");
    b.notes.append(nullptr)->record = note(7, nkRichText, u"second");
    Result<Book> result = load(writeBookFile(b));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value().notes.focused()->record.Name, u"second");
}

TEST(BookLoader, Version40KeepsShortTextsTo64AndGivesOwnIcons) {
    Book b = test::emptyBook(40);
    TNoteRecord n = note(1, nkRichText, u"n");
    // Sixteen characters over the limit: the loader must cut the text to 64 and still find the
    // fields after it, as the icon checks below show.
    n.changeRare().Password = std::string(80, 'p');
    n.changeRare().IconStream = {0, 0, 1, 0};
    n.ImageIndex = 3;
    b.notes.append(nullptr)->record = n;
    LoadOptions options;
    // Stands in for the caller's icon list: it accepts icons of four bytes and answers with index
    // 187. That index replaces the stored 3, while the icon's bytes stay in the record.
    options.addIcon = [](std::span<const uint8_t> icon) -> std::optional<int32_t> {
        return icon.size() == 4 ? std::optional<int32_t>(187) : std::nullopt;
    };
    Result<Book> result = load(writeBookFile(b), options);
    ASSERT_TRUE(result.ok());
    const TNoteRecord& r = result.value().notes.first()->record;
    EXPECT_EQ(r.rare().Password.size(), 64u);
    EXPECT_EQ(r.ImageIndex, 187);
    EXPECT_EQ(r.rare().IconStream.size(), 4u);
}

TEST(BookLoader, ToleratedDamageIsReportedWithCodeAndOffset) {
    Book b = test::emptyBook(40);
    b.flags = {{5, u"first", 0}, {6, u"second", 1}};
    TNoteRecord withIcon = note(1, nkRichText, u"icon");
    withIcon.changeRare().IconStream = {1, 2, 3};
    b.notes.append(nullptr)->record = withIcon;
    const std::vector<uint8_t> header = BookWriter(b).stream();
    // Counts back from the header's end, where the flag list is last. An entry has three 4-byte
    // fields and a name of two bytes a character, 10 for "first" and 12 for "second", and the
    // count before the entries takes 4.
    const auto flagCountAt = static_cast<int64_t>(header.size()) - 2 * (4 + 4 + 4) - 10 - 12 - 4;
    LoadOptions options;
    options.addIcon = [](std::span<const uint8_t>) -> std::optional<int32_t> {
        return std::nullopt;
    };

    // The icon cannot be read: the note keeps its stored icon index.
    Result<Book> unreadableIcon = load(writeBookFile(b), options);
    ASSERT_TRUE(unreadableIcon.ok());
    ASSERT_EQ(unreadableIcon.value().diagnostics.size(), 1u);
    const Diagnostic& icon = unreadableIcon.value().diagnostics[0];
    EXPECT_EQ(icon.code, ErrorCode::Inconsistent);
    // The header ends where the first note record begins, so this offset points to the record that
    // holds the icon.
    EXPECT_EQ(icon.offset, static_cast<int64_t>(header.size()));
    EXPECT_EQ(icon.noteId, 1);

    // The second flag entry is cut: the first stays, the notes are gone with the cut.
    std::vector<uint8_t> cutFlags(header.begin(), header.end() - 8);
    Result<Book> shortFlags = load(cutFlags);
    ASSERT_TRUE(shortFlags.ok()) << shortFlags.error().what();
    ASSERT_EQ(shortFlags.value().flags.size(), 1u);
    EXPECT_EQ(shortFlags.value().flags[0].FlagName, u"first");
    ASSERT_EQ(shortFlags.value().diagnostics.size(), 1u);
    EXPECT_EQ(shortFlags.value().diagnostics[0].code, ErrorCode::Truncated);
    // Steps over the count (4) and the first entry (12 + 10) to the start of the second. That
    // entry is 24 bytes long, and the cut leaves 16 of them.
    EXPECT_EQ(shortFlags.value().diagnostics[0].offset, flagCountAt + 4 + 4 + 4 + 4 + 10);
}

// Version 10 files get numbers, icons and page numbers from the loader. The first two notes share
// the number 7 and the third is written without a date, so the test also covers values that cannot
// be taken over as stored.
TEST(BookLoader, DerivedValuesOfOldBooks) {
    Book b = test::emptyBook(10);
    TNoteRecord book1 = note(7, nkNotebook, u"a");
    book1.ImageIndex = 12;
    TNoteRecord page = note(7, nkRichText, u"b");
    page.ImageIndex = 40;
    TNoteRecord other = note(9, nkDoodle, u"c");
    other.ImageIndex = 5;
    other.Created = 0;
    auto bytes = test::bookWithLevels(b, {{book1, 0}, {page, 1}, {other, 0}});
    Result<Book> result = load(bytes);
    ASSERT_TRUE(result.ok());
    std::vector<std::tuple<int32_t, int32_t, int32_t>> seen;  // id, icon, page
    result.value().notes.forEach([&](NoteNode& node) {
        seen.emplace_back(node.record.NoteId, node.record.ImageIndex, node.record.PageNumber);
        // The doodle was written with the date 0, so a value above 1 means that the loader filled
        // one in.
        EXPECT_GT(node.record.Created, 1.0);
    });
    // Numbers run 0, 1, 2 in file order. The icons 12, 40 and 5 become 0, 16 and 5. The notebook
    // has page 0, its child has page 1, and the doodle at the top level has page 1 again and not
    // 2, so pages are not numbered straight through the file.
    std::vector<std::tuple<int32_t, int32_t, int32_t>> expected = {
        {0, 0, 0}, {1, 16, 1}, {2, 5, 1}};
    EXPECT_EQ(seen, expected);

    // Version 20 keeps identifiers and icons.
    Result<Book> v20 = load(test::bookWithLevels(test::emptyBook(20), {{book1, 0}}));
    ASSERT_TRUE(v20.ok());
    EXPECT_EQ(v20.value().notes.first()->record.ImageIndex, 12);
    EXPECT_EQ(v20.value().notes.first()->record.NoteId, 7);
}

TEST(BookLoader, VeryDeepTreeStopsAtTheDepthLimit) {
    Book b = test::emptyBook(40);
    std::vector<std::pair<TNoteRecord, int32_t>> notes;
    // Note i sits at level i, one chain with a single note on each level, so a note's number is
    // also its depth.
    for (int32_t i = 0; i < 20000; ++i) notes.push_back({note(i, nkRichText, u"n"), i});
    Result<Book> result = load(test::bookWithLevels(b, notes));
    ASSERT_TRUE(result.ok());
    const Book& loaded = result.value();
    EXPECT_EQ(loaded.notes.size(), 4096u) << "deeper notes are refused, not recursed into";
    // Levels 0 to 4095 are placed. The other 15904 notes get one diagnostic each and are not moved
    // up to a shallower parent, which would raise the note count.
    ASSERT_EQ(loaded.diagnostics.size(), 20000u - 4096u);
    EXPECT_EQ(loaded.diagnostics[0].code, ErrorCode::Inconsistent);
    EXPECT_EQ(loaded.diagnostics[0].noteId, 4096);
    // Writing only the placed notes and taking off the trailer area gives the byte where the first
    // refused record starts in the full file.
    const std::vector<std::pair<TNoteRecord, int32_t>> placed(notes.begin(), notes.begin() + 4096);
    EXPECT_EQ(loaded.diagnostics[0].offset,
              static_cast<int64_t>(test::bookWithLevels(b, placed).size()) - format::kTrailerSize);
}

}  // namespace
}  // namespace qb
