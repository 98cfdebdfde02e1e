/*
 * Builds two pages in code, one showing many item kinds and one of a requested size. The helpers
 * text() and wide() append a run and set its style and paragraph start, and the page functions
 * string such calls together in reading order. Items name their styles by position, so the order
 * in which sampleStyles() adds them matters. The annotation shows nesting at its deepest: a
 * document written as RVF, wrapped in a control stream and placed in the page as an item.
 */
#include "richtext/sample_documents.h"

#include "core/byte_writer.h"
#include "core/code_page.h"
#include "richtext/control_properties.h"
#include "richtext/rvf_table.h"
#include "richtext/rvf_writer.h"

namespace qb::rich {

namespace {

// 8-bit text in the code page of its style's charset, as a file stores it.
Item& text(RichPage& page, int style, std::string_view bytes, bool startsParagraph) {
    TextRun run;
    // The page's styles must be set before this is called, as the charset comes from them. The RVF
    // writer looks up the same style to turn the text back into bytes.
    run.text = decodeCodePage(bytes, codePageOfCharset(page.styles.textStyle(style).charset));
    Item& item = page.document.append(std::move(run));
    item.styleNo = style;
    item.startsParagraph = startsParagraph;
    return item;
}

// A run flagged as Unicode is written as UTF-16 whatever the charset of its style. The paragraph
// number reaches the file for runs that start a paragraph or a soft line, since the writer gives
// the others -1.
Item& wide(Document& doc, int style, std::u16string text, bool startsParagraph, int para = 0) {
    TextRun run;
    run.unicode = true;
    run.text = std::move(text);
    Item& item = doc.append(std::move(run));
    item.styleNo = style;
    item.startsParagraph = startsParagraph;
    item.paraNo = para;
    return item;
}

std::unique_ptr<Document> cellDocument(const std::u16string& content) {
    auto doc = std::make_unique<Document>();
    wide(*doc, 0, content, true);
    return doc;
}

TableCell cell(int row, int column, const std::u16string& content, int colSpan = 1,
               int rowSpan = 1) {
    TableCell c;
    c.row = row;
    c.column = column;
    c.colSpan = colSpan;
    c.rowSpan = rowSpan;
    c.document = cellDocument(content);
    return c;
}

std::unique_ptr<Table> innerTable() {
    auto t = std::make_unique<Table>();
    t->rowCount = 1;
    t->columnCount = 2;
    t->borderWidth = 1;
    t->cellBorderWidth = 1;
    t->cells.push_back(cell(0, 0, u"inner A"));
    t->cells.push_back(cell(0, 1, u"inner B"));
    return t;
}

// Fills a 3 by 3 grid without gaps or overlaps: the heading takes the three places of row 0, the
// tall cell column 0 of rows 1 and 2, two single cells the rest of row 1, and the nested cell
// columns 1 and 2 of row 2, so 3 + 2 + 2 + 2 = 9.
std::unique_ptr<Table> sampleTable() {
    auto t = std::make_unique<Table>();
    t->rowCount = 3;
    t->columnCount = 3;
    t->borderWidth = 2;
    t->cellBorderWidth = 1;
    t->color = kColorNone;
    t->borderColor = 0x404040;
    t->cells.push_back(cell(0, 0, u"Merged heading", 3));
    t->cells.push_back(cell(1, 0, u"Tall cell", 1, 2));
    t->cells.push_back(cell(1, 1, u"Plain"));
    t->cells.back().color = 0xCCFFFF;
    t->cells.push_back(cell(1, 2, u"Wörter im Feld"));
    // Built by hand because cell() fills a cell with text, while this one holds a table.
    TableCell nested;
    nested.row = 2;
    nested.column = 1;
    nested.colSpan = 2;
    nested.document = std::make_unique<Document>();
    Item& item = nested.document->append(innerTable());
    item.startsParagraph = true;
    t->cells.push_back(std::move(nested));
    return t;
}

// The note is written as RVF and stored in a binary property behind its own 4-byte length. Null
// styles keep the style collections out of it.
std::vector<uint8_t> annotationControl() {
    Document note;
    wide(note, 0, u"A note that pops up over the page.", true);
    std::vector<uint8_t> rvf = writeRvf(note, nullptr);
    ByteWriter property;
    property.i32(static_cast<int32_t>(rvf.size()));
    property.bytes(rvf);
    using streaming::Value;
    return writeControlStream("TKaruRVAnnotate",
                              {{"Width", Value::integerValue(10), -1},
                               {"Height", Value::integerValue(16), -1},
                               {"TitleCaption", Value::ansiText("Remark"), -1},
                               {"KaruRVAnnotate", Value::binary(property.data()), -1}});
}

StyleSheet sampleStyles() {
    // The page defaults take text styles 0 to 5 and paragraph styles 0 to 3, so the trailing
    // numbers below are the positions of the added ones. Adding a style anywhere but at the end
    // would shift the numbers used in sampleRichPage().
    StyleSheet s = StyleSheet::pageDefaults();
    TextStyle heading = s.textStyles[0];
    heading.name = "Big heading";
    heading.size = 16;
    heading.fontStyle = kBold;
    heading.color = 0x800000;
    s.textStyles.push_back(heading);  // 6
    TextStyle marked = s.textStyles[0];
    marked.name = "Marked";
    marked.backColor = 0x00FFFF;
    marked.fontStyle = kItalic | kStrikeOut;
    marked.subSuper = SubSuper::Superscript;
    marked.unicode = false;
    s.textStyles.push_back(marked);  // 7
    TextStyle russian = s.textStyles[0];
    russian.name = "Cyrillic 8-bit";
    russian.charset = 204;
    russian.unicode = false;
    s.textStyles.push_back(russian);  // 8
    TextStyle symbol = s.textStyles[0];
    symbol.name = "Symbol";
    symbol.fontName = "Symbol";
    symbol.charset = 2;
    symbol.unicode = false;
    s.textStyles.push_back(symbol);  // 9
    ParaStyle boxed;
    boxed.name = "Boxed";
    boxed.leftIndent = 20;
    boxed.firstIndent = 10;
    boxed.spaceBefore = 6;
    boxed.spaceAfter = 6;
    boxed.border.style = ParaBorderStyle::Single;
    boxed.border.color = 0x0000FF;
    boxed.backColor = 0xF0F0F0;
    boxed.tabs = {{100, TabAlign::Left, ""}, {200, TabAlign::Right, "."}};
    s.paraStyles.push_back(boxed);  // 4
    // Becomes list 0, which the markers of the sample page refer to: level 0 counts in decimals
    // and level 1 shows a bullet.
    ListStyle numbered;
    numbered.name = "Numbered";
    ListLevel level;
    level.type = ListType::Decimal;
    level.formatString = u"%0:s.";
    level.leftIndent = 24;
    numbered.levels.push_back(level);
    ListLevel bullet;
    bullet.formatString = u"\u2022";
    bullet.leftIndent = 48;
    numbered.levels.push_back(bullet);
    s.listStyles.push_back(numbered);
    return s;
}

}  // namespace

std::vector<uint8_t> samplePng() {
    return {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49,
            0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x02,
            0x00, 0x00, 0x00, 0x26, 0x93, 0x09, 0x29, 0x00, 0x00, 0x00, 0x13, 0x49, 0x44,
            0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x44, 0x60, 0xE2, 0x3F,
            0x03, 0x71, 0x1C, 0x00, 0x9E, 0xA3, 0x0F, 0xF1, 0x7F, 0x19, 0x95, 0x8B, 0x00,
            0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
}

RichPage sampleRichPage() {
    RichPage page;
    page.styles = sampleStyles();
    Document& doc = page.document;
    // Each reference returned by an append is finished with before the next one, so nothing here
    // depends on references surviving the growth of the item list.
    Item& title = wide(doc, 6, u"Sample page", true, 1);
    title.checkpoint = std::make_unique<Checkpoint>(Checkpoint{"top", "", false, false});
    text(page, 0, "Plain 8-bit text, ", true);
    text(page, 7, "marked", false);
    wide(doc, 0, u" and Unicode: Grüße, мир, 日本語.", false);
    Item& soft = wide(doc, 0, u"A second line in the same paragraph.", false);
    // A line start that is no paragraph start: the writer gives it option bit 4 and its paragraph
    // number instead of bit 1 and -1.
    soft.startsLine = true;
    wide(doc, 0, u"Links: ", true);
    wide(doc, 4, u"the web", false).setTag("https://example.com/");
    wide(doc, 0, u", ", false);
    wide(doc, 5, u"another note", false).setTag("quillbox://id.2#middle");
    wide(doc, 0, u" and ", false);
    wide(doc, 4, u"quillbox://go.Sample", false);
    text(page, 8, "\xCF\xF0\xE8\xE2\xE5\xF2", true);  // "Привет" in windows-1251
    text(page, 9, "abc", false);
    wide(doc, 0, u"Boxed paragraph with", true, 4);
    Item& tab = doc.append(Tab{});
    tab.startsParagraph = false;
    tab.paraNo = 4;
    wide(doc, 0, u"a tab.", false, 4);
    Item& line = doc.append(BreakLine{0x0000FF, BreakStyle::Line, 2});
    line.startsParagraph = true;
    Picture png{"TPngImage", samplePng(), true, ObjectVAlign::Baseline};
    wide(doc, 0, u"A picture ", true);
    doc.append(png).startsParagraph = false;
    wide(doc, 0, u" and a hot picture ", false);
    Item& hot = doc.append(HotPicture{png});
    hot.startsParagraph = false;
    hot.setTag("quillbox://id.1");
    wide(doc, 0, u"Bullet ", true);
    doc.append(Bullet{{0, 1, 1}}).startsParagraph = false;
    wide(doc, 0, u" hotspot ", false);
    Item& spot = doc.append(Hotspot{{0, 2, 3}});
    spot.startsParagraph = false;
    spot.setTag("https://example.org/");
    wide(doc, 0, u"An annotation: ", true);
    Control annotation{
        "TKaruRVAnnotate", annotationControl(), true, ObjectVAlign::Baseline, 0, 0, {}};
    // Has to come before the next statement, which moves the control into the document.
    readControlProperties(annotation);
    doc.append(std::make_unique<Control>(std::move(annotation))).startsParagraph = false;
    // Gives markers at levels 0, 0 and 1, with the reset flag on the first alone. Each marker
    // starts the paragraph and its text continues it.
    for (int i = 0; i < 3; ++i) {
        Item& marker = doc.append(ListMarker{0, i == 2 ? 1 : 0, 1, i == 0});
        marker.startsParagraph = true;
        wide(doc, 0, i == 2 ? u"Nested bullet" : u"Numbered item", false);
    }
    Item& middle = doc.append(sampleTable());
    middle.startsParagraph = true;
    middle.checkpoint = std::make_unique<Checkpoint>(Checkpoint{"middle", "", false, false});
    Label label{"Label text", 6, 80, Alignment::Center, false, ObjectVAlign::Baseline};
    wide(doc, 0, u"Label: ", true);
    doc.append(label).startsParagraph = false;
    Sequence figure{{}, "Figure", NumberType::Decimal, false, 1, "Fig. %s"};
    wide(doc, 0, u" sequence: ", false);
    doc.append(std::make_unique<Sequence>(figure)).startsParagraph = false;
    wide(doc, 0, u" footnote", false);
    Footnote footnote;
    footnote.label.textStyle = 0;
    footnote.document = std::make_unique<Document>();
    footnote.document->append(NoteReference{});
    wide(*footnote.document, 0, u" The footnote's own text.", false);
    doc.append(std::move(footnote)).startsParagraph = false;
    Item& after = wide(doc, 0, u"A page break comes before this paragraph.", true);
    after.pageBreakBefore = true;
    doc.endCheckpoint = Checkpoint{"end", "", true, false};
    doc.background = Background{BackgroundStyle::Color, 0xF8FFFF, "", {}};
    doc.layout = Layout{12, 12, 6, 6, 0, 0, 0};
    // Comes last because it works on the finished document and its styles: a marker, sequence or
    // note appended later would miss this pass.
    computeNumbering(doc, page.styles);
    return page;
}

RichPage largeRichPage(size_t bytes) {
    RichPage page;
    page.styles = sampleStyles();
    static const char* kWords[] = {"reader", "note",  "chapter", "the",      "book",  "words",
                                   "index",  "quiet", "river",   "mountain", "paper", "light"};
    // An estimate of the written size: text length plus 16 for each paragraph. Paragraph 0 has 264
    // characters and counts as 280, so a request for 280 bytes gives one paragraph and 281 gives
    // two. Zero gives a page with styles and no items.
    size_t total = 0;
    for (size_t n = 0; total < bytes; ++n) {
        std::string paragraph;
        for (size_t w = 0; w < 40; ++w) {
            // Steps of 3 through 12 words repeat after four, and n * 7 shifts the start: paragraph
            // 0 draws on entries 0, 3, 6 and 9, paragraph 1 on 7, 10, 1 and 4. The text is
            // therefore the same on each run.
            paragraph += kWords[(n * 7 + w * 3) % 12];
            paragraph += w % 9 == 8 ? ". " : " ";
        }
        total += paragraph.size() + 16;
        text(page, static_cast<int>(n % 3 == 0 ? 6 : 0), paragraph, true);
        // Paragraphs 1, 6, 11 and so on end in a link, whose length is not added to the total.
        if (n % 5 == 1) {
            std::u16string linked = u"link to note ";
            Item& link = wide(page.document, 4, linked, false);
            link.setTag("quillbox://id.1");
        }
    }
    return page;
}

}  // namespace qb::rich
