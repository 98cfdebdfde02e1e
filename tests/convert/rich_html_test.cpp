// Rich text as HTML: the structure of the document survives, and its texts stay text.
#include <gtest/gtest.h>

#include "convert/rich_html.h"
#include "convert/xml_check.h"
#include "richtext/sample_documents.h"

namespace qb::convert {
namespace {

using namespace qb::rich;

RichHtmlLinks linksFor(std::vector<std::string>* targets = nullptr) {
    return {[targets](const std::string& target) -> std::optional<std::string> {
                if (targets) targets->push_back(target);
                if (target.starts_with("http")) return target;
                return std::nullopt;
            },
            [](const Picture&) -> std::optional<std::string> { return "pictures/p.png"; }};
}

Item& text(Document& doc, int style, std::u16string s, bool startsParagraph = true) {
    Item& item = doc.append(TextRun{std::move(s)});
    item.styleNo = style;
    item.startsParagraph = startsParagraph;
    return item;
}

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
    for (const char* part :
         {"<table>", "colspan=\"", "<img src=\"pictures/p.png\"", "<ol", "<hr/>",
          "<section class=\"notes\">", "href=\"#note-1\"", "id=\"note-1\"", "id=\"cp-"}) {
        SCOPED_TRACE(part);
        EXPECT_NE(out.find(part), std::string::npos);
    }
    // Links the site cannot follow stay text: no anchor points at an internal target.
    EXPECT_FALSE(targets.empty());
    EXPECT_EQ(out.find("href=\"quillbox"), std::string::npos);
    EXPECT_FALSE(classes.styleSheet().empty());
}

TEST(RichHtml, HostileTextAndNamesStayText) {
    StyleSheet styles = StyleSheet::pageDefaults();
    styles.textStyles[0].fontName = "Arial\"}</style><script>x()</script>";
    Document doc;
    text(doc, 0, u"<script>alert('x')</script> & \"quoted\"");
    Item& link = text(doc, 4, u"click");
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
    EXPECT_EQ(css.find('}', css.find("font-family")), css.find("}\n"));
}

TEST(RichHtml, HeadingsListsAndAlignment) {
    StyleSheet styles = StyleSheet::pageDefaults();
    ParaStyle heading;
    heading.name = "Heading 2";
    styles.paraStyles.push_back(heading);
    ListStyle bullets;
    bullets.levels.resize(2);
    bullets.levels[1].type = ListType::Decimal;
    styles.listStyles.push_back(bullets);
    Document doc;
    text(doc, 0, u"Title").paraNo = 4;
    text(doc, 0, u"centred").paraNo = 1;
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
        c.document = std::make_unique<Document>();
        return c;
    };
    table->cells.push_back(cell(0, 0, 2, 1));
    table->cells.push_back(cell(1, 0, 1, 1));
    table->cells.push_back(cell(1, 1, 1, 1));
    text(*table->cells[0].document, 0, u"wide");
    doc.append(std::move(table));
    const std::string out = html(doc, StyleSheet::pageDefaults());
    EXPECT_EQ(test::xmlFault(out), "");
    EXPECT_NE(out.find("<tr><td colspan=\"2\"><p"), std::string::npos) << out;
    EXPECT_NE(out.find("</td></tr>\n<tr><td></td><td></td></tr>"), std::string::npos) << out;
}

}  // namespace
}  // namespace qb::convert
