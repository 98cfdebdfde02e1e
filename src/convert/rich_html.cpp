/*
 * Turns a document's flat run of items into nested HTML, appending to one string in a single
 * forward pass. Items are gathered into paragraphs, each written as a list item, a heading, a
 * plain paragraph or a block that stands alone. Notes and annotations leave a numbered reference
 * in the text and are queued, so their section can be written only once the blocks are done. A
 * control with its own document gets a nested writer with that document's styles and a longer id
 * prefix, while links and CSS classes are shared by both.
 */
#include "convert/rich_html.h"

#include <set>
#include <vector>

#include "convert/markup.h"
#include "core/ascii.h"
#include "core/code_page.h"
#include "richtext/control_properties.h"
#include "richtext/text_export.h"

namespace qb::convert {
namespace {

using namespace qb::rich;

std::string textDeclarations(const TextStyle& style) {
    std::string css;
    if (std::string family = cssFontFamily(style.fontName); !family.empty())
        css += "font-family:\"" + family + "\";";
    // Size 10 and the colour black write no declaration, so text in the plain style adds nothing
    // for them and takes what the page sets.
    if (style.size > 0 && style.size != 10)
        css += "font-size:" + std::to_string(style.size) + "pt;";
    if (style.bold()) css += "font-weight:bold;";
    if (style.italic()) css += "font-style:italic;";
    // The lines are gathered first because text-decoration is one property: a second declaration
    // would replace the first. Underline with strike-out gives " underline line-through", and
    // substr(1) drops the leading space.
    std::string lines;
    if (style.underline()) lines += " underline";
    if (style.strikeOut()) lines += " line-through";
    if (style.overline) lines += " overline";
    if (!lines.empty()) css += "text-decoration:" + lines.substr(1) + ";";
    if (std::string color = cssColor(style.color); !color.empty() && color != "#000000")
        css += "color:" + color + ";";
    if (std::string back = cssColor(style.backColor); !back.empty())
        css += "background-color:" + back + ";";
    if (style.subSuper == SubSuper::Subscript) css += "vertical-align:sub;font-size:smaller;";
    if (style.subSuper == SubSuper::Superscript) css += "vertical-align:super;font-size:smaller;";
    if (style.allCaps) css += "text-transform:uppercase;";
    return css;
}

std::string paraDeclarations(const ParaStyle& style) {
    std::string css;
    switch (style.alignment) {
        case Alignment::Right:
            css += "text-align:right;";
            break;
        case Alignment::Center:
            css += "text-align:center;";
            break;
        case Alignment::Justify:
            css += "text-align:justify;";
            break;
        case Alignment::Left:
            break;
    }
    // Zero is left out, so a style without indents or spacing adds no declarations. Negative
    // values pass, which a hanging first line needs: -20 gives "text-indent:-20px;".
    auto px = [&](const char* property, int value) {
        if (value != 0) css += std::string(property) + ":" + std::to_string(value) + "px;";
    };
    px("margin-left", style.leftIndent);
    px("margin-right", style.rightIndent);
    px("text-indent", style.firstIndent);
    px("margin-top", style.spaceBefore);
    px("margin-bottom", style.spaceAfter);
    if (std::string back = cssColor(style.backColor); !back.empty())
        css += "background-color:" + back + ";";
    // A border that is switched on is always at least one pixel wide and has a colour: width 0
    // with no usable colour gives "border:1px solid #000000;". Border styles other than Double are
    // drawn solid.
    if (style.border.style != ParaBorderStyle::None)
        css += "border:" + std::to_string(std::max(1, style.border.width)) + "px " +
               (style.border.style == ParaBorderStyle::Double ? "double " : "solid ") +
               (cssColor(style.border.color).empty() ? std::string("#000000")
                                                     : cssColor(style.border.color)) +
               ";";
    if (style.noWrap) css += "white-space:nowrap;";
    return css;
}

// "Heading 2" and "Title" paragraph styles, or paragraphs all in the "Heading" or
// "Subheading" text style, are headings of that level; 0 for other paragraphs.
int headingLevel(const std::vector<const Item*>& paragraph, const StyleSheet& styles) {
    // The paragraph must not be empty, as its first item decides the paragraph style for all of
    // it.
    const std::string paraName = asciiLower(styles.paraStyle(paragraph.front()->paraNo).name);
    if (paraName == "title") return 1;
    // The length test allows exactly one digit: "heading 3" has nine characters and gives 3, while
    // "heading 10" has ten and falls through to the text styles.
    if (paraName.size() == 9 && paraName.starts_with("heading ") && paraName[8] >= '1' &&
        paraName[8] <= '6')
        return paraName[8] - '0';
    // Zero means that no item has set a level yet. Each item must be text and agree with those
    // before it, so a single tab, picture or differently styled word makes the paragraph an
    // ordinary one. "heading" starts at 2 because 1 is the title's.
    int level = 0;
    for (const Item* item : paragraph) {
        if (!item->isText()) return 0;
        const std::string name = asciiLower(styles.textStyle(item->styleNo).name);
        const int itemLevel = name == "heading" ? 2 : name == "subheading" ? 3 : 0;
        if (itemLevel == 0 || (level != 0 && itemLevel != level)) return 0;
        level = itemLevel;
    }
    return level;
}

// The unnumbered kinds are listed, so a list type added later counts as ordered until it is named
// here.
bool isOrdered(ListType type) {
    return type != ListType::Bullet && type != ListType::Picture && type != ListType::ImageList &&
           type != ListType::UnicodeBullet;
}

// The document a text box or an annotation keeps, with the styles it is shown in.
std::optional<RichPage> controlPage(const Control& control, ControlKind kind) {
    // The document sits as binary data in a property of the control, under a name that depends on
    // the kind. A missing property or one of another type yields nothing, and the caller then
    // writes no content for the control.
    const char* property = kind == ControlKind::Annotation ? "KaruRVAnnotate" : "KaruRVDocument";
    const auto* value = streaming::findProperty(control.properties, property);
    if (!value || value->type != streaming::ValueType::Binary) return std::nullopt;
    return loadControlPage(value->toBinary());
}

// A text box that cannot be read is not counted as one: it stays inside its paragraph, where
// control() writes a label in its place.
bool isTextBox(const Item& item) {
    const Control* control = item.control();
    return control && controlKindOf(control->className) == ControlKind::TextBox &&
           !controlCannotBeRead(*control);
}

// Holds the state of one pass over one document. The styles, links and classes are kept by
// reference and must outlive the writer. Table cells and footnotes go through the same writer and
// so share its ids and note numbers.
class Writer {
public:
    // `idPrefix` keeps the ids of a control's own document apart from the page's.
    Writer(const StyleSheet& styles, const RichHtmlLinks& links, CssClasses& classes,
           std::string idPrefix = {})
        : styles_(styles), links_(links), classes_(classes), idPrefix_(std::move(idPrefix)) {}

    // The order matters: blocks() fills the queue that notes() empties into the output. The result
    // is moved out, so a writer serves for one page.
    std::string page(const Document& document) {
        blocks(document);
        notes();
        return std::move(out_);
    }

private:
    // A list whose tag and latest <li> are still open. `ordered` is remembered so that the closing
    // tag matches the opening one.
    struct OpenList {
        int listNo;
        int level;
        bool ordered;
    };

    const StyleSheet& styles_;
    const RichHtmlLinks& links_;
    CssClasses& classes_;
    std::string idPrefix_;
    std::string out_;
    // Footnotes, endnotes and annotations, in order of reference.
    std::vector<const Item*> notes_;
    // Ids already written by this writer; a nested writer starts with an empty set, and its prefix
    // keeps its ids different.
    std::set<std::string> ids_;
    // Counts the control documents written so far, which gives each its own prefix: "c1-", "c2-"
    // and so on.
    int controlPages_ = 0;

    std::string classAttribute(const std::string& declarations) {
        const std::string name = classes_.classFor(declarations);
        return name.empty() ? std::string() : " class=\"" + name + "\"";
    }

    // Also called for table cells and notes. Each call has its own list stack, so a list in a cell
    // cannot close or continue one around the table.
    void blocks(const Document& document) {
        std::vector<OpenList> lists;
        std::vector<const Item*> paragraph;
        for (const Item& item : document.items) {
            // A table, a line or a text box stands alone: HTML has no paragraph around any.
            const bool alone = item.table() || item.kind() == ItemKind::Break || isTextBox(item);
            // The paragraph gathered so far must be written before this item is added, or the item
            // would end up inside it.
            if ((item.startsParagraph || alone) && !paragraph.empty()) {
                block(paragraph, lists);
                paragraph.clear();
            }
            paragraph.push_back(&item);
            // Written at once, so that text after a table starts a new paragraph even if it is not
            // marked as starting one.
            if (alone) {
                block(paragraph, lists);
                paragraph.clear();
            }
        }
        if (!paragraph.empty()) block(paragraph, lists);
        // Level -1 is below any real level, so all lists still open are closed, and the checkpoint
        // at the end lands outside them.
        closeLists(lists, -1);
        if (document.endCheckpoint) checkpoint(*document.endCheckpoint);
    }

    void block(const std::vector<const Item*>& paragraph, std::vector<OpenList>& lists) {
        const Item& first = *paragraph.front();
        // The list marker is itself an item and comes first in its paragraph; the rest of the
        // paragraph is the text of the list item.
        if (const auto* marker = std::get_if<ListMarker>(&first.payload)) {
            listItem(paragraph, *marker, lists);
            return;
        }
        // A paragraph without a marker ends all open lists, so a list that resumes after it is
        // opened anew.
        closeLists(lists, -1);
        if (paragraph.size() == 1 && (first.table() || first.kind() == ItemKind::Break)) {
            // Tables, lines and text boxes bypass inlineItem(), which writes the checkpoints of
            // other items, so theirs are written here.
            if (first.checkpoint) checkpoint(*first.checkpoint);
            if (const Table* table = first.table())
                this->table(*table);
            else
                out_ += "<hr/>\n";
            return;
        }
        if (paragraph.size() == 1 && isTextBox(first)) {
            if (first.checkpoint) checkpoint(*first.checkpoint);
            textBox(*first.control());
            return;
        }
        const int level = headingLevel(paragraph, styles_);
        const std::string tag = level ? "h" + std::to_string(level) : "p";
        out_ += "<" + tag + classAttribute(paraDeclarations(styles_.paraStyle(first.paraNo))) + ">";
        inlines(paragraph, 0);
        out_ += "</" + tag + ">\n";
    }

    void listItem(const std::vector<const Item*>& paragraph, const ListMarker& marker,
                  std::vector<OpenList>& lists) {
        // Afterwards the innermost list is either shallower than the marker or is the marker's own
        // list at the same level. The test below relies on this.
        closeLists(lists, marker.level, marker.listNo);
        if (!lists.empty() && lists.back().level == marker.level) {
            out_ += "</li>\n<li>";
        } else {
            // A new list opens inside the <li> still open in the shallower one, which is what
            // nests it. For items at levels 0, 1, 0 the second opens an inner list; the third
            // closes that list and then, with "</li>", the first item. A jump from level 0 to 2
            // opens one list, not two. A marker without a known level gets bullets.
            const ListLevel* level = listLevel(marker);
            const bool ordered = level && isOrdered(level->type);
            out_ += ordered ? "<ol" : "<ul";
            // Only the marker that opens the list sets the start; for later items the browser
            // counts on.
            if (ordered && marker.startFrom != 1)
                out_ += " start=\"" + std::to_string(marker.startFrom) + "\"";
            out_ += ">\n<li>";
            lists.push_back({marker.listNo, marker.level, ordered});
        }
        // Starts at 1 to skip the marker, as the browser draws the bullet or number itself.
        inlines(paragraph, 1);
    }

    // Closes lists deeper than `level`, and one of the same level that is another list.
    void closeLists(std::vector<OpenList>& lists, int level, int listNo = -1) {
        // Lists are popped innermost first, so tags close in the reverse order of opening. The
        // last <li> of each list is still open and is closed with it.
        while (!lists.empty() && (lists.back().level > level ||
                                  (lists.back().level == level && lists.back().listNo != listNo))) {
            out_ += lists.back().ordered ? "</li>\n</ol>\n" : "</li>\n</ul>\n";
            lists.pop_back();
        }
    }

    const ListLevel* listLevel(const ListMarker& marker) const {
        // Negative numbers are tested before the cast, which would turn them into huge indexes.
        // The pointer returned points into the style sheet.
        if (marker.listNo < 0 || static_cast<size_t>(marker.listNo) >= styles_.listStyles.size())
            return nullptr;
        const auto& levels = styles_.listStyles[static_cast<size_t>(marker.listNo)].levels;
        if (marker.level < 0 || static_cast<size_t>(marker.level) >= levels.size()) return nullptr;
        return &levels[static_cast<size_t>(marker.level)];
    }

    void inlines(const std::vector<const Item*>& paragraph, size_t from) {
        // Reached by a list item that has a marker and nothing else; the break gives the empty
        // item a line of its own.
        if (from >= paragraph.size()) {
            out_ += "<br/>";
            return;
        }
        for (size_t i = from; i < paragraph.size(); ++i) {
            // The first item is left out because the enclosing tag already starts a line.
            if (i > from && paragraph[i]->startsLine) out_ += "<br/>";
            inlineItem(*paragraph[i]);
        }
    }

    void inlineItem(const Item& item) {
        // The checkpoint comes before the link opens: it is an <a> as well, and HTML does not
        // allow one inside another.
        if (item.checkpoint) checkpoint(*item.checkpoint);
        std::optional<std::string> href;
        // Without an href the content is still written, so a link that leads nowhere in the site
        // keeps its text.
        if (isLink(item, styles_)) href = links_.href(linkTarget(item));
        if (href) out_ += "<a href=\"" + escaped(*href) + "\">";
        content(item);
        if (href) out_ += "</a>";
    }

    void content(const Item& item) {
        if (item.isText()) {
            out_ += "<span" + classAttribute(textDeclarations(styles_.textStyle(item.styleNo))) +
                    ">" + escaped(item.text().text) + "</span>";
        } else if (const Picture* picture = item.picture()) {
            if (auto src = links_.pictureSrc(*picture))
                out_ += "<img src=\"" + escaped(*src) + "\" alt=\"" + escaped(item.name()) + "\"/>";
        } else if (item.kind() == ItemKind::Tab) {
            out_ += "<span class=\"tab\">\t</span>";
        } else if (const Note* note = item.note()) {
            // Queued first, so the size is this note's number, counted from 1. notes() derives the
            // same number from the position in the queue, which makes "noteref-3" and "note-3"
            // point at each other.
            notes_.push_back(&item);
            const std::string n = std::to_string(notes_.size());
            out_ += "<sup><a id=\"" + idPrefix_ + "noteref-" + n + "\" href=\"#" + idPrefix_ +
                    "note-" + n + "\">" + escaped(note->label.text) + "</a></sup>";
        } else if (const Label* label = item.label()) {
            // A label names its own text style, which is used here instead of the item's.
            out_ += "<span" +
                    classAttribute(textDeclarations(styles_.textStyle(label->textStyle))) + ">" +
                    escaped(label->text) + "</span>";
        } else if (const Control* control = item.control()) {
            this->control(item, *control);
        }
    }

    void control(const Item& item, const Control& control) {
        const ControlKind kind = controlKindOf(control.className);
        // Tested before the kind, since the branches below read properties of the control. A
        // readable text box does not get here: blocks() sets it apart and block() writes it.
        if (controlCannotBeRead(control)) {
            label(control.className + " (cannot be read)");
        } else if (kind == ControlKind::Annotation) {
            // Annotations share the queue and numbering of footnotes, so a footnote after one
            // annotation gets the number 2.
            notes_.push_back(&item);
            const std::string n = std::to_string(notes_.size());
            out_ += "<sup><a class=\"annotation\" id=\"" + idPrefix_ + "noteref-" + n +
                    "\" href=\"#" + idPrefix_ + "note-" + n + "\">" +
                    escaped(annotationCaption(control)) + "</a></sup>";
        } else if (kind == ControlKind::Drawing || kind == ControlKind::Doodle) {
            // This callback may be unset, and calling an empty std::function throws. `href` and
            // `pictureSrc` are called without such a test, so the caller must set both.
            if (auto src = links_.controlSrc ? links_.controlSrc(control) : std::nullopt)
                out_ += "<img class=\"control\" src=\"" + escaped(*src) + "\" alt=\"" +
                        escaped(item.name()) + "\"/>";
        } else if (kind == ControlKind::Movie || kind == ControlKind::OleObject) {
            label(kind == ControlKind::Movie ? "Flash movie (not shown here)"
                                             : "OLE object (not shown here)");
        } else if (kind == ControlKind::RangeBar) {
            label("Range bar");
        } else {
            label("[" + control.className + "]");
        }
    }

    void label(const std::string& text) {
        out_ += "<span class=\"control\">" + escaped(text) + "</span>";
    }

    static std::string annotationCaption(const Control& control) {
        // A caption that is missing, not a string or empty becomes "Note", so that the link always
        // has text to click.
        const auto* caption = streaming::findProperty(control.properties, "TitleCaption");
        if (caption && caption->isString() && !caption->toText().empty())
            return utf16ToUtf8(caption->toText());
        return "Note";
    }

    // The blocks of a control's own document, written by a writer of its own styles.
    void controlDocument(const Control& control, ControlKind kind) {
        std::optional<RichPage> page = controlPage(control, kind);
        if (!page) return;
        // The inner writer queues pointers into `page` and writes its notes before it returns, so
        // `page` has to live only until then. Its note numbers start at 1 again, and prefixes add
        // up: the first control inside the page's second one writes "c2-c1-note-1".
        Writer inner(page->styles, links_, classes_,
                     idPrefix_ + "c" + std::to_string(++controlPages_) + "-");
        out_ += inner.page(page->document);
    }

    void textBox(const Control& control) {
        out_ += "<div class=\"text-box\">\n";
        controlDocument(control, ControlKind::TextBox);
        out_ += "</div>\n";
    }

    void checkpoint(const Checkpoint& point) {
        // The prefix is part of the id compared, so a checkpoint in a text box may carry the same
        // name as one in the page.
        const std::string id = idPrefix_ + anchorId(point.name);
        // The reader goes to the first checkpoint of a name; ids must be unique.
        if (ids_.insert(id).second) out_ += "<a id=\"" + escaped(id) + "\"></a>";
    }

    void table(const Table& table) {
        out_ += "<table>\n";
        // Moves through the cells once, across all rows, so the cells must be sorted by row. A
        // cell that starts at or beyond rowCount is not written.
        size_t next = 0;
        for (int row = 0; row < table.rowCount; ++row) {
            // A row in which no cell starts still gets its <tr>, because the rowspans of cells
            // above count it.
            out_ += "<tr>";
            for (; next < table.cells.size() && table.cells[next].row <= row; ++next)
                cell(table.cells[next], row < table.headingRowCount);
            out_ += "</tr>\n";
        }
        out_ += "</table>\n";
    }

    void cell(const TableCell& cell, bool heading) {
        const char* tag = heading ? "th" : "td";
        out_ += std::string("<") + tag;
        // One is what HTML assumes without the attribute.
        if (cell.colSpan > 1) out_ += " colspan=\"" + std::to_string(cell.colSpan) + "\"";
        if (cell.rowSpan > 1) out_ += " rowspan=\"" + std::to_string(cell.rowSpan) + "\"";
        std::string css;
        if (std::string back = cssColor(cell.color); !back.empty())
            css += "background-color:" + back + ";";
        if (cell.vAlign == CellVAlign::Middle) css += "vertical-align:middle;";
        if (cell.vAlign == CellVAlign::Bottom) css += "vertical-align:bottom;";
        out_ += classAttribute(css) + ">";
        // Each cell must have a document. Its notes join the page's queue and are written after
        // the text, not in the cell.
        blocks(*cell.document);
        out_ += std::string("</") + tag + ">";
    }

    void notes() {
        if (notes_.empty()) return;
        out_ += "<section class=\"notes\">\n";
        // Notes inside notes are appended while the list is walked.
        for (size_t i = 0; i < notes_.size(); ++i) {
            // The queue is walked by index because writing a note can append to it, and a growing
            // vector may move its elements, which would invalidate an iterator.
            const std::string n = std::to_string(i + 1);
            out_ += "<div class=\"note\" id=\"" + idPrefix_ + "note-" + n + "\"><a href=\"#" +
                    idPrefix_ + "noteref-" + n + "\">";
            if (const Note* note = notes_[i]->note()) {
                out_ += escaped(note->label.text) + "</a>\n";
                if (note->document) blocks(*note->document);
            } else {
                // What is queued is either a note or an annotation control, so an item without a
                // note has a control.
                const Control& annotation = *notes_[i]->control();
                out_ += escaped(annotationCaption(annotation)) + "</a>\n";
                // Notes within the annotation belong to the inner writer and so form a section
                // inside this <div>, whereas those within a footnote join the end of this queue.
                controlDocument(annotation, ControlKind::Annotation);
            }
            out_ += "</div>\n";
        }
        out_ += "</section>\n";
    }
};

}  // namespace

// Each call uses a new writer with an empty id prefix, so the result is meant to be the one such
// body on its page.
std::string richHtml(const Document& document, const StyleSheet& styles, const RichHtmlLinks& links,
                     CssClasses& classes) {
    return Writer(styles, links, classes).page(document);
}

}  // namespace qb::convert
