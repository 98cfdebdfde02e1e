// Words for the index, counts for the document information, plain text for the scan
// search, annotation text and checkpoint look-up.
#include <gtest/gtest.h>

#include "richtext/control_properties.h"
#include "richtext/sample_documents.h"
#include "richtext/text_export.h"

namespace qb::rich {
namespace {

// The tests below pick styles by these numbers. Style 0 delivers its words in windows-1252, 1 in
// windows-1251, 2 has a symbol charset and gives no words, and 3 counts as a link. Adding a style
// anywhere but at the end would shift them.
StyleSheet sheetWithCharsets() {
    StyleSheet s = StyleSheet::hiddenEditorDefaults();
    TextStyle russian = s.textStyles[0];
    russian.charset = 204;
    s.textStyles.push_back(russian);  // 1
    TextStyle symbol = s.textStyles[0];
    symbol.charset = 2;
    s.textStyles.push_back(symbol);  // 2
    TextStyle link = s.textStyles[0];
    link.jump = true;
    s.textStyles.push_back(link);  // 3
    return s;
}

// Returns the appended item so that a caller can set further fields on it, such as startsLine or a
// style.
Item& addText(Document& doc, int style, std::u16string text, bool starts) {
    TextRun run;
    run.unicode = true;
    run.text = std::move(text);
    Item& item = doc.append(std::move(run));
    item.styleNo = style;
    item.startsParagraph = starts;
    return item;
}

std::vector<std::string> wordsOf(const Document& doc, const StyleSheet& styles) {
    std::vector<std::string> words;
    // Returning true asks for the next word; false would end the enumeration.
    enumerateWords(doc, styles, [&](std::string_view w) {
        words.emplace_back(w);
        return true;
    });
    return words;
}

TEST(WordDelivery, SplitsAtTheDelimitersAndKeepsApostrophes) {
    StyleSheet styles = sheetWithCharsets();
    Document doc;
    addText(doc, 0, u"The cat's bath-towel", true);
    // A hyphen, an equals sign, brackets, curly quotes and the no-break space part words, while
    // the straight apostrophe, the underscore and the tab do not, which is why q_r, the tab and z
    // come out as one word.
    addText(doc, 0,
            u"x=1+2*3 (a,b;c:d) {e} \"f\" g/h\\i <j> k! l? [m] \u2018n\u2019 \u201Co\u201D "
            u"p\u00A0q_r\tz",
            true);
    EXPECT_EQ(wordsOf(doc, styles),
              (std::vector<std::string>{
                  "The", "cat's", "bath", "towel", "x", "1", "2", "3", "a", "b", "c", "d",     "e",
                  "f",   "g",     "h",    "i",     "j", "k", "l", "m", "n", "o", "p", "q_r\tz"}));
}

TEST(WordDelivery, ItemsCodePagesSymbolFontsAndTableCells) {
    StyleSheet styles = sheetWithCharsets();
    Document doc;
    addText(doc, 0, u"Hel", true);
    addText(doc, 0, u"lo", false);     // no word across two items
    addText(doc, 1, u"мир", false);    // delivered in windows-1251
    addText(doc, 2, u"alpha", false);  // symbol font: skipped
    addText(doc, 0, u"Grüße", false);  // windows-1252
    // A table of one cell, whose words must arrive between those of the items before and after it.
    auto table = std::make_unique<Table>();
    table->rowCount = table->columnCount = 1;
    TableCell cell;
    cell.document = std::make_unique<Document>();
    addText(*cell.document, 0, u"inside", true);
    // The cell is moved because it owns its document through a unique_ptr.
    table->cells.push_back(std::move(cell));
    doc.append(std::move(table));
    addText(doc, 0, u"after", true);
    // The literal is broken before the e because a hex escape takes every hex digit that follows,
    // and \xDFe would be read as one number.
    EXPECT_EQ(wordsOf(doc, styles), (std::vector<std::string>{"Hel", "lo", "\xEC\xE8\xF0",
                                                              "Gr\xFC\xDF"
                                                              "e",
                                                              "inside", "after"}));
}

TEST(WordDelivery, ItemTextsSplitIntoTheSameWordsAndCanBeSplitForSomeOnly) {
    // The table is indexed by a word's first byte in the item's own code page, so a Cyrillic
    // letter is entered by its windows-1251 byte. Small and capital b are set as two entries.
    std::array<bool, 256> firstBytes{};
    firstBytes['b'] = firstBytes['B'] = firstBytes[0xE1] = true;  // 0xE1: windows-1251's б
    Document doc;
    addText(doc, 0, u"The cat's bath-towel", true);
    addText(doc, 2, u"alpha", false);  // a symbol font's: no text
    addText(doc, 1, u"\u0431\u0430\u043D\u044F, Bay", true);
    const StyleSheet styles = sheetWithCharsets();
    std::vector<std::string> all, some;
    // The callback gets the text of an item already in its code page. Splitting that text in both
    // ways shows that one load can serve the full word list and the filtered one.
    enumerateWordTexts(doc, styles, [&](std::string_view text) {
        splitWords(text, [&](std::string_view w) {
            all.emplace_back(w);
            return true;
        });
        splitWordsStartingWith(text, firstBytes, [&](std::string_view w) {
            some.emplace_back(w);
            return true;
        });
        return true;
    });
    // Enumerating texts and then splitting them must give the same words in the same order as
    // enumerateWords.
    EXPECT_EQ(all, wordsOf(doc, styles));
    // "bath" comes from the middle of "bath-towel", so the first byte is tested for every word and
    // not just at the start of the text.
    EXPECT_EQ(some, (std::vector<std::string>{"bath", "\xE1\xE0\xED\xFF", "Bay"}));
}

TEST(WordDelivery, StopsWhenTheCallbackSaysSo) {
    StyleSheet styles = sheetWithCharsets();
    Document doc;
    addText(doc, 0, u"one two three", true);
    int seen = 0;
    // The callback returns true at the first word and false at the second, so "three" is not
    // delivered.
    enumerateWords(doc, styles, [&](std::string_view) { return ++seen < 2; });
    EXPECT_EQ(seen, 2);
}

// This count follows rules other than the word delivery. A hyphen does not part words here, so
// "it's well-known" is 2, the digit in "3 apples" adds nothing, and the ï in "naïve" breaks the
// word in two. Yet "--" counts as 1.
TEST(CountWords, CountsAsTheDocumentInformationDoes) {
    struct Case {
        std::u16string text;
        int words;
    };
    for (const auto& c :
         {Case{u"it's well-known", 2}, Case{u"3 apples", 1}, Case{u"a b", 2}, Case{u"x", 1},
          Case{u"\\par text", 1}, Case{u"na\u00EFve", 2}, Case{u"", 0}, Case{u"--", 1}}) {
        // Narrowing the characters is good enough for a trace message: the texts here stay below
        // U+0100.
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(CountWords(c.text), c.words);
    }
}

TEST(DocumentCounts, OneParagraphWithALink) {
    StyleSheet styles = sheetWithCharsets();
    Document doc;
    addText(doc, 0, u"Hello", true);
    addText(doc, 0, u" world ", false);
    addText(doc, 3, u"here", false);
    auto counts = countDocument(doc, styles);
    EXPECT_EQ(counts.paragraphs, 1);
    EXPECT_EQ(counts.words, 3);
    // Spaces are left out: 5 for "Hello", 5 for "world" and 4 for "here" make 14, though the items
    // hold 16 characters.
    EXPECT_EQ(counts.characters, 14);
    // The link is recognised by the jump flag of style 3.
    EXPECT_EQ(counts.hyperlinks, 1);
}

TEST(PlainText, ParagraphsLinesTabsAndTables) {
    RichPage page = sampleRichPage();
    std::u16string text = plainText(page.document);
    auto has = [&](std::u16string_view part) { return text.find(part) != std::u16string::npos; };
    // The text begins at once with the first paragraph; the line break comes between paragraphs
    // and not ahead of the first.
    EXPECT_TRUE(text.starts_with(u"Sample page\r\nPlain 8-bit text, marked and Unicode"));
    EXPECT_TRUE(has(u"\r\nПриветabc\r\n"));  // windows-1251 bytes, then a symbol font's bytes
    EXPECT_TRUE(has(u"Boxed paragraph with\ta tab."));
    EXPECT_TRUE(has(u"paragraph.\r\nLinks: "));
    EXPECT_TRUE(
        has(u"Merged heading\r\nTall cell\r\nPlain\r\nWörter im Feld\r\ninner A\r\ninner B"));
    EXPECT_TRUE(has(u"1. Numbered item\r\n2. Numbered item"));
    EXPECT_TRUE(has(u"Label: Label text sequence: Fig. 1 footnote1"));

    // The buffer starts with other text to show that plainTextInto does not append to it.
    std::u16string reused = u"text of the document before";
    plainTextInto(page.document, reused);
    EXPECT_EQ(reused, text) << "the buffer's old text is replaced";
}

TEST(AnnotationText, JoinsItemsBySpaceOrLineBreak) {
    StyleSheet styles = sheetWithCharsets();
    Document doc;
    addText(doc, 0, u"First", true);
    addText(doc, 0, u"run", false);
    // startsLine without startsParagraph is a line break inside a paragraph, which also becomes
    // \r\n.
    addText(doc, 0, u"Second line", false).startsLine = true;
    // The picture has no text but is still joined as an item. The space put before it remains, so
    // the expected text has a blank after "Second line".
    doc.append(Picture{}).startsParagraph = false;
    addText(doc, 0, u"Next paragraph", true);
    EXPECT_EQ(annotationText(doc), u"First run\r\nSecond line \r\nNext paragraph");
}

TEST(FindCheckpoint, FindsNamesAtTopLevelInCellsAndAtTheEnd) {
    RichPage page = sampleRichPage();
    // The search for the table below has no end check: it relies on the sample page having one at
    // the top level.
    auto& items = page.document.items;
    // A checkpoint inside a cell is found at the table that holds it.
    size_t at = 0;
    while (!items[at].table()) ++at;
    // A plain pointer into the page, which goes on owning the table; the test then puts a
    // checkpoint on the first item of its third cell.
    auto* table = std::get<std::unique_ptr<Table>>(items[at].payload).get();
    table->cells[2].document->items[0].checkpoint =
        std::make_unique<Checkpoint>(Checkpoint{"in-cell", "", false, false});
    EXPECT_EQ(findCheckpoint(page.document, "top"), 0u);
    EXPECT_EQ(findCheckpoint(page.document, "in-cell"), at);
    // The checkpoint at the end gives items.size(), one past the last item, so a caller must not
    // index items with the result unchecked.
    EXPECT_EQ(findCheckpoint(page.document, "end"), items.size());
    // Names are compared with case, and an unknown one gives nullopt rather than 0, which is a
    // valid place.
    EXPECT_EQ(findCheckpoint(page.document, "Top"), std::nullopt);
}

TEST(Links, TargetIsTheTagElseTheText) {
    RichPage page = sampleRichPage();
    std::vector<std::string> targets;
    for (const auto& item : page.document.items)
        if (isLink(item, page.styles)) targets.push_back(linkTarget(item));
    // The targets are listed in document order, so a link added to the sample page has to be
    // entered here at its place.
    EXPECT_EQ(targets, (std::vector<std::string>{"https://example.com/", "quillbox://id.2#middle",
                                                 "quillbox://go.Sample", "quillbox://id.1",
                                                 "https://example.org/"}));
}

}  // namespace
}  // namespace qb::rich

namespace qb::rich {
namespace {

TEST(AnnotationText, ComesFromTheControlsOwnDocument) {
    RichPage page = sampleRichPage();
    // The loop keeps the last control it meets. The pointer leads into page, which must therefore
    // outlive it.
    const Control* annotation = nullptr;
    for (const auto& item : page.document.items)
        if (const Control* c = item.control()) annotation = c;
    ASSERT_TRUE(annotation);
    EXPECT_EQ(annotation->width, 10);
    EXPECT_EQ(annotation->height, 16);
    ASSERT_NE(streaming::findProperty(annotation->properties, "TitleCaption"), nullptr);
    RichPage note;
    note.styles = StyleSheet::hiddenEditorDefaults();
    // The control carries a whole RVF document in its properties. It is loaded into a page of its
    // own, so its styles merge into that page's sheet and not into the outer one.
    insertRvf(note, controlDocumentBytes(*annotation, "KaruRVAnnotate"));
    EXPECT_EQ(annotationText(note.document), u"A note that pops up over the page.");
    // A name this control holds no document under gives empty bytes rather than an error.
    EXPECT_TRUE(controlDocumentBytes(*annotation, "KaruRVDocument").empty());
}

}  // namespace
}  // namespace qb::rich
