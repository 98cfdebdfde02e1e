// Rich text as HTML: the structure of the document survives, and its texts stay text.
#include <gtest/gtest.h>

#include "convert/rich_html.h"
#include "convert/xml_check.h"
#include "richtext/control_fixtures.h"
#include "richtext/sample_documents.h"

#include <map>
#include <regex>

namespace qb::convert {
namespace {

using namespace qb::rich;

// The first callback decides which links survive: a target starting with "http" is passed on as it
// stands, and any other gives nullopt, which leaves plain text on the page. Every target asked
// about is also added to the caller's list, which is held by pointer and so must outlive the
// returned callbacks. The other two give fixed paths that the tests look for, such as art/TKaruDTP
// for a control of that class.
RichHtmlLinks linksFor(std::vector<std::string>* targets = nullptr) {
    return {[targets](const std::string& target) -> std::optional<std::string> {
                if (targets) targets->push_back(target);
                if (target.starts_with("http")) return target;
                return std::nullopt;
            },
            [](const Picture&) -> std::optional<std::string> { return "pictures/p.png"; },
            [](const Control& control) -> std::optional<std::string> {
                return "art/" + control.className;
            }};
}

// With startsParagraph false the run continues the paragraph already open, which is how the tests
// put controls and list markers in the middle of a line. The item returned is the one inside the
// document, so callers set its paragraph style, tag or checkpoint afterwards.
Item& text(Document& doc, int style, std::u16string s, bool startsParagraph = true) {
    Item& item = doc.append(TextRun{std::move(s)});
    item.styleNo = style;
    item.startsParagraph = startsParagraph;
    return item;
}

// For tests that look only at the markup: the classes gathered for the style sheet are dropped on
// return.
std::string html(const Document& doc, const StyleSheet& styles) {
    CssClasses classes;
    return richHtml(doc, styles, linksFor(), classes);
}

TEST(RichHtml, TheSampleDocumentIsWellFormedAndKeepsItsStructure) {
    RichPage page = sampleRichPage();
    CssClasses classes;
    std::vector<std::string> targets;
    const std::string out = richHtml(page.document, page.styles, linksFor(&targets), classes);
    EXPECT_EQ(test::xmlFault(out), "");
    // Parts such as colspan and the list tag are cut short on purpose, so that any value or
    // further attribute matches.
    for (const char* part :
         {"<table>", "colspan=\"", "<img src=\"pictures/p.png\"", "<ol", "<hr/>",
          "<section class=\"notes\">", "href=\"#note-1\"", "id=\"note-1\"", "id=\"cp-"}) {
        SCOPED_TRACE(part);
        EXPECT_NE(out.find(part), std::string::npos);
    }
    // Links the site cannot follow stay text: no anchor points at an internal target.
    EXPECT_FALSE(targets.empty());
    // The targets list above shows that links were really asked about; without that check, this
    // one would also pass on a page that had no links at all.
    EXPECT_EQ(out.find("href=\"quillbox"), std::string::npos);
    EXPECT_FALSE(classes.styleSheet().empty());
}

// The control joins the running paragraph, so the output shows whether it stays inline or has to
// break the paragraph in two.
void addControl(Document& doc, Control control) {
    doc.append(std::make_unique<Control>(std::move(control))).startsParagraph = false;
}

// Each id once on the page, however deep the documents inside controls go.
void expectUniqueIds(const std::string& out) {
    std::map<std::string, int> ids;
    const std::regex id(" id=\"([^\"]*)\"");
    // Counts start at zero, so the first sight of an id gives 1 and passes; a second note-1 gives
    // 2 and fails with that id as the message.
    for (std::sregex_iterator it(out.begin(), out.end(), id), end; it != end; ++it)
        EXPECT_EQ(++ids[(*it)[1]], 1) << (*it)[1];
}

TEST(RichHtml, ControlsKeepWhatTheReaderShowsOfThem) {
    // The box holds a footnote of its own, so that two documents on one page both have a first
    // note.
    Document inBox = test::textDocument(u"Inside the box");
    Footnote footnote;
    footnote.label.text = "1";
    footnote.document = std::make_unique<Document>(test::textDocument(u"Boxed footnote."));
    inBox.append(std::move(footnote)).startsParagraph = false;
    Document doc;
    text(doc, 0, u"An annotation ");
    addControl(doc, test::storedControl("TKaruRVAnnotate",
                                        test::annotationProperties(u"Remark", u"The <note>.")));
    text(doc, 0, u" a box ", false);
    // The class name is in lower case here, yet a text box is expected, so names must match
    // whatever their case.
    addControl(doc, test::storedControl("tkarurve",
                                        {{"KaruRVDocument", test::storedDocument(inBox), -1}}));
    text(doc, 0, u" after the box", false);
    // The first two names are expected as pictures from the control callback, the next three as a
    // few words in place of the control, and the last, an unknown class, as its own name in
    // brackets.
    for (const char* name : {"TKaruDTP", "TKaruPaint", "TKaruFlashInner", "TOleContainer",
                             "TRangeBar", "TSomethingElse"}) {
        text(doc, 0, u" next ", false);
        addControl(doc, test::storedControl(name, {{"Width", test::Value::integerValue(20), -1}}));
    }
    // These bytes cannot be read as a control's stream. The page must still be written, with a
    // short message where the control stood.
    Control broken;
    broken.className = "TKaruRVE";
    broken.stream = {'n', 'o', 't', ' ', 'a', ' ', 's', 't', 'r', 'e', 'a', 'm'};
    addControl(doc, std::move(broken));
    // The annotation takes note-1, so this footnote is expected as note-2, while the box counts
    // its own from 1 under the prefix c1-. Without the prefix, note-1 would appear twice and
    // expectUniqueIds would fail.
    Item& footnoteOfPage = doc.append(Footnote{});
    footnoteOfPage.startsParagraph = false;
    const_cast<Note*>(footnoteOfPage.note())->document =
        std::make_unique<Document>(test::textDocument(u"Page footnote."));

    const std::string out = html(doc, StyleSheet::pageDefaults());
    EXPECT_EQ(test::xmlFault(out), "");
    expectUniqueIds(out);
    for (const char* part : {
             // The annotation's note follows the page as a note does, numbered with them.
             "<sup><a class=\"annotation\" id=\"noteref-1\" href=\"#note-1\">Remark</a></sup>",
             "id=\"note-1\"><a href=\"#noteref-1\">Remark</a>",
             "The &lt;note&gt;.",
             "id=\"note-2\"",
             "Page footnote.",
             // The box stands between the paragraph's halves, with its own notes.
             "</p>\n<div class=\"text-box\">\n<p>",
             "Inside the box",
             "href=\"#c1-note-1\"",
             "Boxed footnote.",
             "</div>\n<p",
             "<img class=\"control\" src=\"art/TKaruDTP\"",
             "<img class=\"control\" src=\"art/TKaruPaint\"",
             "<span class=\"control\">Flash movie (not shown here)</span>",
             "<span class=\"control\">OLE object (not shown here)</span>",
             "<span class=\"control\">Range bar</span>",
             "<span class=\"control\">[TSomethingElse]</span>",
             "<span class=\"control\">TKaruRVE (cannot be read)</span>",
         }) {
        SCOPED_TRACE(part);
        EXPECT_NE(out.find(part), std::string::npos) << out;
    }
}

TEST(RichHtml, HostileTextAndNamesStayText) {
    StyleSheet styles = StyleSheet::pageDefaults();
    // The name tries to end the quoted CSS string, then the rule, then the style element.
    styles.textStyles[0].fontName = "Arial\"}</style><script>x()</script>";
    Document doc;
    text(doc, 0, u"<script>alert('x')</script> & \"quoted\"");
    Item& link = text(doc, 4, u"click");
    // The target starts with "http", so linksFor lets it through and its quote reaches the href
    // attribute, where it must not end the value.
    link.setTag("http://x/\"onmouseover=\"evil()");
    link.checkpoint = std::make_unique<Checkpoint>(Checkpoint{"\"><img src=x>"});
    Item& picture = doc.append(Picture{"TPNGObject", {1, 2, 3}});
    picture.setName("\" onerror=\"evil()");
    CssClasses classes;
    const std::string out = richHtml(doc, styles, linksFor(), classes);
    EXPECT_EQ(test::xmlFault(out), "");
    EXPECT_EQ(out.find("<script"), std::string::npos);
    EXPECT_EQ(out.find("\"onmouseover"), std::string::npos);
    EXPECT_EQ(out.find("\" onerror"), std::string::npos);
    EXPECT_NE(out.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;quoted&quot;"),
              std::string::npos);
    const std::string css = classes.styleSheet();
    EXPECT_EQ(css.find('<'), std::string::npos);
    // The first brace after font-family must be the one that closes the first rule at its line's
    // end. A brace let through from the font name would be followed by "<", not a line break, and
    // the two positions would differ.
    EXPECT_EQ(css.find('}', css.find("font-family")), css.find("}\n"));
}

TEST(RichHtml, HeadingsListsAndAlignment) {
    StyleSheet styles = StyleSheet::pageDefaults();
    ParaStyle heading;
    heading.name = "Heading 2";
    // The heading is used below as paragraph style 4, so the defaults must hold exactly four
    // styles before it. Only its name is set, so the h2 can come from nothing else.
    styles.paraStyles.push_back(heading);
    ListStyle bullets;
    bullets.levels.resize(2);
    bullets.levels[1].type = ListType::Decimal;
    styles.listStyles.push_back(bullets);
    Document doc;
    text(doc, 0, u"Title").paraNo = 4;
    text(doc, 0, u"centred").paraNo = 1;
    // A marker opens the paragraph and the text after it continues it, so each pair makes one list
    // item. A paragraph without a marker, like the last one, ends the list.
    auto marker = [&](int level) {
        Item& item = doc.append(ListMarker{0, level});
        item.startsParagraph = true;
    };
    marker(0);
    text(doc, 0, u"one", false);
    marker(1);
    text(doc, 0, u"one.a", false);
    marker(0);
    text(doc, 0, u"two", false);
    text(doc, 0, u"after");
    const std::string out = html(doc, styles);
    EXPECT_EQ(test::xmlFault(out), "");
    EXPECT_NE(out.find("<h2"), std::string::npos);
    EXPECT_NE(out.find("<p class=\"c"), std::string::npos);
    // One bulleted list whose first item holds a numbered one; the list ends before "after".
    const size_t ul = out.find("<ul>"), ol = out.find("<ol>"), olEnd = out.find("</ol>"),
                 two = out.find("two"), ulEnd = out.find("</ul>"), after = out.find("after");
    EXPECT_TRUE(ul < ol && ol < olEnd && olEnd < two && two < ulEnd && ulEnd < after) << out;
    // A second list here would mean that "two" had started a new one instead of going on at the
    // outer level.
    EXPECT_EQ(out.find("<ul>", ul + 1), std::string::npos);
}

TEST(RichHtml, MergedCellsSpanTheirRowsAndColumns) {
    Document doc;
    auto table = std::make_unique<Table>();
    table->rowCount = 2;
    table->columnCount = 2;
    auto cell = [](int row, int column, int colSpan, int rowSpan) {
        TableCell c;
        c.row = row;
        c.column = column;
        c.colSpan = colSpan;
        c.rowSpan = rowSpan;
        // Each cell needs a document, even an empty one, because the text below is added through
        // this pointer.
        c.document = std::make_unique<Document>();
        return c;
    };
    // The first cell covers both columns of row 0, so that row has no other cell and must come out
    // as a single td.
    table->cells.push_back(cell(0, 0, 2, 1));
    table->cells.push_back(cell(1, 0, 1, 1));
    table->cells.push_back(cell(1, 1, 1, 1));
    text(*table->cells[0].document, 0, u"wide");
    doc.append(std::move(table));
    const std::string out = html(doc, StyleSheet::pageDefaults());
    EXPECT_EQ(test::xmlFault(out), "");
    EXPECT_NE(out.find("<tr><td colspan=\"2\"><p"), std::string::npos) << out;
    // Cells that span one row and one column carry no span attributes, and an empty document
    // leaves the td empty.
    EXPECT_NE(out.find("</td></tr>\n<tr><td></td><td></td></tr>"), std::string::npos) << out;
}

}  // namespace
}  // namespace qb::convert
