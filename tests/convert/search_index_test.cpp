// The site's search index is written page by page into one script, and reads back as the
// words each page holds.
#include <gtest/gtest.h>

#include "convert/memory_output.h"
#include "convert/search_index.h"

namespace qb::convert {
namespace {

using test::MemoryOutput;

TEST(SearchIndex, EveryPageListsItsWordsOnceLowerCasedAndSorted) {
    MemoryOutput output;
    SearchIndex index(output.create("search-index.js"));
    index.addPage("a.html", u"T\u00edtulo </script>", u"Zoom the READER, the x \u00c4pfel 42 b2");
    index.addPage("b.html", u"\"Quoted\"", u"\u2014 ... a");
    EXPECT_TRUE(output.files.empty()) << "written before the stream was closed";
    index.finish();
    EXPECT_EQ(output.files["search-index.js"],
              "var qbSearchIndex = {\"pages\":[\n"
              "[\"a.html\",\"T\u00edtulo \\u003C/script\\u003E\","
              "[\"42\",\"b2\",\"reader\",\"the\",\"zoom\",\"\u00c4pfel\"]],\n"
              "[\"b.html\",\"\\\"Quoted\\\"\",[]]\n"
              "]};\n");
}

TEST(SearchIndex, ASiteWithoutPagesHasAnEmptyIndex) {
    MemoryOutput output;
    SearchIndex index(output.create("search-index.js"));
    index.finish();
    EXPECT_EQ(output.files["search-index.js"], "var qbSearchIndex = {\"pages\":[\n]};\n");
}

}  // namespace
}  // namespace qb::convert
