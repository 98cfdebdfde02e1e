/*
 * Writes a style sheet or a document as plain text, one line for each item or style. The document
 * walk calls itself for page margins, table cells and note texts, passing a depth that becomes the
 * indentation. An item's line is built in a fixed order, from how it starts through its kind and
 * payload to its extras, and nested content follows once that line is closed. The pieces gather in
 * one stream that is read out at the end.
 */
#include "richtext/rich_dump.h"

#include <sstream>

#include "core/code_page.h"

namespace qb::rich {

namespace {

const char* kindName(ItemKind kind) {
    switch (kind) {
        case ItemKind::Text:
            return "text";
        case ItemKind::Break:
            return "break";
        case ItemKind::Picture:
            return "picture";
        case ItemKind::HotPicture:
            return "hot-picture";
        case ItemKind::Hotspot:
            return "hotspot";
        case ItemKind::Bullet:
            return "bullet";
        case ItemKind::Control:
            return "control";
        case ItemKind::ListMarker:
            return "list-marker";
        case ItemKind::Tab:
            return "tab";
        case ItemKind::Table:
            return "table";
        case ItemKind::Label:
            return "label";
        case ItemKind::Sequence:
            return "sequence";
        case ItemKind::Footnote:
            return "footnote";
        case ItemKind::Endnote:
            return "endnote";
        case ItemKind::NoteReference:
            return "note-reference";
    }
    // Reached only by a value outside the cases above. With no default in the switch, a compiler
    // can warn about a kind that lacks one.
    return "?";
}

// Escapes quotes, backslashes and line ends, so a value stays on one line and its end can be
// found. Working by bytes is fine for UTF-8, where the bytes of longer characters never equal
// these. Other control characters, tabs among them, pass unchanged.
std::string quote(const std::string& utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"' || c == '\\') out.push_back('\\');
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out.push_back(c);
    }
    return out + "\"";
}

const char* pagesName(PageSelection pages) {
    switch (pages) {
        case PageSelection::Left:
            return "left";
        case PageSelection::Right:
            return "right";
        case PageSelection::First:
            return "first";
        default:
            return "all";
    }
}

class Dumper {
public:
    explicit Dumper(const StyleSheet& styles) : styles_(styles) {}

    // Items come first, then the end checkpoint, then headers and footers, whose content is one
    // level deeper.
    void document(const Document& doc, int depth) {
        std::string indent(static_cast<size_t>(depth) * 4, ' ');
        for (const auto& item : doc.items) {
            // After the indent, "P3: " opens a paragraph of style 3, "L: " a new line in the same
            // paragraph, and blanks mark an item that continues the line.
            out_ << indent;
            if (item.startsParagraph)
                out_ << "P" << item.paraNo << ": ";
            else if (item.startsLine)
                out_ << "L: ";
            else
                out_ << "  ";
            // The loop variable hides the method of the same name, so `this->` is needed.
            this->item(item, depth);
        }
        if (doc.endCheckpoint)
            out_ << indent << "end checkpoint " << quote(doc.endCheckpoint->name) << "\n";
        for (const auto& margin : doc.pageMargins) {
            out_ << indent << (margin.kind == PageMarginKind::Header ? "header" : "footer")
                 << " pages=" << pagesName(margin.pages) << "\n";
            document(*margin.document, depth + 1);
        }
    }

    std::string text() const { return out_.str(); }

private:
    void item(const Item& item, int depth) {
        if (item.checkpoint) {
            out_ << "[checkpoint " << quote(item.checkpoint->name);
            if (item.checkpoint->raiseEvent) out_ << " raise";
            out_ << "] ";
        }
        if (item.pageBreakBefore) out_ << "[page break] ";
        out_ << kindName(item.kind());
        // Only these two kinds show the item's own style number; labels print their text style
        // with the payload.
        if (item.kind() == ItemKind::Text || item.kind() == ItemKind::Tab)
            out_ << " s" << item.styleNo;
        if (!item.tag().empty()) out_ << " tag=" << quote(item.tag());
        if (!item.name().empty()) out_ << " name=" << quote(item.name());
        // The payload's type picks the overload. A new payload type needs one of its own, or this
        // does not compile.
        std::visit([&](const auto& payload) { this->payload(payload, depth); }, item.payload);
        if (item.isText()) out_ << " " << quote(utf16ToUtf8(item.text().text));
        for (const auto& e : item.extras()) out_ << " " << e.key << "=" << quote(e.value);
        out_ << "\n";
        // The item's line is closed by now, so cells and note texts start on lines of their own.
        if (auto* table = item.table()) this->table(*table, depth);
        if (const Note* note = item.note(); note && note->document)
            document(*note->document, depth + 1);
    }

    void payload(const TextRun& run, int) {
        if (run.unicode) out_ << " unicode";
        if (!run.hint.empty()) out_ << " hint=" << quote(run.hint);
    }
    void payload(const BreakLine& b, int) {
        out_ << " color=" << b.color << " style=" << static_cast<int>(b.style)
             << " width=" << b.width;
    }
    void payload(const Picture& p, int) {
        // Only the size of the data is shown, so pictures that differ in content but not in length
        // read the same.
        out_ << " class=" << p.className << " bytes=" << p.data.size()
             << " valign=" << static_cast<int>(p.vAlign);
        if (!p.bodySaved) out_ << " body-not-saved";
    }
    void payload(const ImageListImage& i, int) {
        out_ << " list=" << i.imageListTag << " image=" << i.imageIndex
             << " hot=" << i.hotImageIndex;
    }
    void payload(const Control& c, int) {
        out_ << " class=" << c.className << " bytes=" << c.stream.size() << " size=" << c.width
             << "x" << c.height;
    }
    void payload(const ListMarker& m, int) {
        out_ << " list=" << m.listNo << " level=" << m.level << " start=" << m.startFrom
             << (m.reset ? " reset" : "") << " text=" << quote(utf16ToUtf8(m.text));
    }
    void payload(const Tab&, int) {}
    // Preferred over the template below, which would unwrap the table and find no overload for it.
    void payload(const std::unique_ptr<Table>& t, int) {
        out_ << " " << t->rowCount << "x" << t->columnCount << " border=" << t->borderWidth
             << " cell-border=" << t->cellBorderWidth;
    }
    void payload(const Label& l, int) { out_ << " s" << l.textStyle << " " << quote(l.text); }
    // Unwraps a boxed payload and calls the overload for what is inside.
    template <typename Boxed>
    void payload(const std::unique_ptr<Boxed>& boxed, int depth) {
        payload(*boxed, depth);
    }
    // The name of the sequence, then the same fields as a plain label.
    void payload(const Sequence& s, int depth) {
        out_ << " " << quote(s.sequenceName);
        payload(s.label, depth);
    }
    void payload(const Note& n, int depth) {
        payload(n.label, depth);
        if (n.customMark) out_ << " custom-mark";
    }

    // Cells are one level below the table's item and their content two: for a table at depth 0
    // that is 4 and 8 spaces.
    void table(const Table& t, int depth) {
        std::string indent(static_cast<size_t>(depth + 1) * 4, ' ');
        for (const auto& cell : t.cells) {
            out_ << indent << "cell(" << cell.row << "," << cell.column << ")";
            // Columns come before rows here, while the table's own size is written rows first. A
            // cell over 3 columns and 1 row reads "span=3x1".
            if (cell.colSpan > 1 || cell.rowSpan > 1)
                out_ << " span=" << cell.colSpan << "x" << cell.rowSpan;
            if (isColorSet(cell.color)) out_ << " color=" << cell.color;
            // Printed as stored, so a width given as a percentage keeps its minus sign.
            if (cell.bestWidth) out_ << " width=" << cell.bestWidth;
            out_ << "\n";
            document(*cell.document, depth + 2);
        }
    }

    const StyleSheet& styles_;
    std::ostringstream out_;
};

}  // namespace

// The running numbers are positions in the sheet, the same ones that "s" and "P" refer to in a
// document's dump.
std::string dumpStyles(const StyleSheet& styles) {
    std::ostringstream out;
    for (size_t i = 0; i < styles.textStyles.size(); ++i) {
        const auto& s = styles.textStyles[i];
        out << "text " << i << " " << quote(s.name) << " " << s.fontName << " " << s.size
            << " color=" << s.color;
        // From here on a property is written only when it is set or departs from the value tested,
        // so a missing word has a meaning too.
        if (s.bold()) out << " bold";
        if (s.italic()) out << " italic";
        if (s.underline()) out << " underline";
        if (s.strikeOut()) out << " strike";
        if (s.jump) out << " jump";
        if (s.unicode) out << " unicode";
        if (s.charset != 1) out << " charset=" << s.charset;
        if (isColorSet(s.backColor)) out << " back=" << s.backColor;
        if (s.subSuper != SubSuper::Normal) out << " subsuper=" << static_cast<int>(s.subSuper);
        out << "\n";
    }
    for (size_t i = 0; i < styles.paraStyles.size(); ++i) {
        const auto& p = styles.paraStyles[i];
        // The alignment appears as its enum number, so reordering that enum changes the dump. Of
        // the tab stops only the count is given.
        out << "para " << i << " " << quote(p.name) << " align=" << static_cast<int>(p.alignment)
            << " indents=" << p.firstIndent << "," << p.leftIndent << "," << p.rightIndent
            << " space=" << p.spaceBefore << "," << p.spaceAfter << " tabs=" << p.tabs.size()
            << "\n";
    }
    for (size_t i = 0; i < styles.listStyles.size(); ++i)
        out << "list " << i << " " << quote(styles.listStyles[i].name)
            << " levels=" << styles.listStyles[i].levels.size() << "\n";
    return out.str();
}

// Starts at depth 0, so the items of the document itself are not indented.
std::string dumpDocument(const Document& document, const StyleSheet& styles) {
    Dumper dumper(styles);
    dumper.document(document, 0);
    return dumper.text();
}

}  // namespace qb::rich
