// The contents of a large book are written in pieces, and the pieces make the same list
// as the contents made whole.
#include <gtest/gtest.h>

#include "convert/contents_tree.h"
#include "convert/memory_output.h"

namespace qb::convert {
namespace {

TEST(ContentsTree, WholeContentsWrittenInPiecesMatchTheWholeList) {
    // Deep enough and long enough to be cut into several pieces, some inside nested lists.
    Book book;
    NoteNode* chapter = nullptr;
    NoteNode* section = nullptr;
    for (int i = 0; i < 6000; ++i) {
        NoteNode* node = book.notes.append(i % 500 == 0  ? nullptr
                                           : i % 50 == 0 ? chapter
                                                         : section);
        if (i % 500 == 0)
            chapter = section = node;
        else if (i % 50 == 0)
            section = node;
        node->record.NoteId = i;
        node->record.Name = u"Note <" + std::u16string(1, char16_t(u'a' + i % 26)) + u">";
    }
    const SitePlan plan(book, ".html", [](const NoteNode& n) { return n.record.NoteId % 7 != 3; });
    test::MemoryOutput output;
    std::unique_ptr<FileStream> page = output.create("index.html");
    writeWholeContents(book, plan, *page);
    page->close();
    const std::string whole = contentsTree(book, plan, nullptr, true);
    EXPECT_GT(whole.size(), 3u * 64 * 1024);
    EXPECT_EQ(output.files["index.html"], whole);
}

}  // namespace
}  // namespace qb::convert
