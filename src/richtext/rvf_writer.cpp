/*
 * Serialises a document as a run of records, each a header line followed by body lines and, for
 * some kinds, a payload. RvfWriter::write emits the version line, the root-only records and then
 * the items in order. The item method picks the record by kind, and header() states how many body
 * lines follow, so that count and the lines written after it must change together. Output gathers
 * in one ByteWriter, so the order of calls is the order of bytes. Cells and notes go through a
 * fresh writer whose bytes end up in the outer payload.
 */
#include "richtext/rvf_writer.h"

#include <string>

#include "core/byte_writer.h"
#include "core/code_page.h"
#include "richtext/hex.h"
#include "richtext/rvf_table.h"
#include "richtext/style_collections.h"

namespace qb::rich {

namespace {

// Doubles inner quotes so that the closing one can be told apart: a"b becomes "a""b". Line ends
// pass through, so callers run special() first to keep a header on one line.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += "\"\"";
        else
            out.push_back(c);
    }
    return out + "\"";
}

// Special strings: CR and LF travel as bytes 01 and 02.
std::string special(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\r')
            c = '\x01';
        else if (c == '\n')
            c = '\x02';
    }
    return out;
}

template <typename Enum>
std::string number(Enum value) {
    return std::to_string(static_cast<int>(value));
}

// Raw lines can hold neither line ends nor NUL.
std::string rawLine(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    return out;
}

class RvfWriter {
public:
    // `styles` give the charsets 8-bit texts are encoded in, and are stored in a root
    // document when the options say so.
    RvfWriter(const RvfWriteOptions& options, const StyleSheet* styles)
        : options_(options), styles_(styles) {}

    std::vector<uint8_t> write(const Document& doc, bool root);

private:
    void line(std::string_view text) {
        out_.string(text);
        out_.string("\r\n");
    }
    // Goes in the Mode field of records that carry a payload and must agree with the branch
    // payload() takes: 2 for a length and raw bytes, 0 for a hex line.
    int mode() const { return options_.binary ? 2 : 0; }
    void payload(std::span<const uint8_t> bytes);
    void header(int type, size_t count, const Item& item, int mode, std::string tail = {});
    void extras(const Item& item);
    void checkpoint(const Checkpoint& cp);
    void documentRecords(const Document& doc);
    void collection(int kind, const std::vector<uint8_t>& bytes);
    void item(const Item& item);
    void text(const Item& item);
    void labelLines(const Label& l);

    const RvfWriteOptions& options_;
    const StyleSheet* styles_;
    ByteWriter out_;
};

// Takes the bytes out of out_ at the end, so the callers here make a new writer for each document.
// Nested documents get the version line too, but not the document-wide records that root adds.
std::vector<uint8_t> RvfWriter::write(const Document& doc, bool root) {
    line("-8 1 3 1");
    if (root) documentRecords(doc);
    for (const auto& it : doc.items) {
        if (it.checkpoint) checkpoint(*it.checkpoint);
        item(it);
    }
    if (doc.endCheckpoint) checkpoint(*doc.endCheckpoint);
    return out_.take();
}

void RvfWriter::payload(std::span<const uint8_t> bytes) {
    if (options_.binary) {
        // The length tells where the raw bytes stop, as they may contain CR LF themselves. No line
        // end follows them, so the next record begins at the very next byte.
        out_.i32(static_cast<int32_t>(bytes.size()));
        out_.bytes(bytes);
    } else {
        line(encodeHex(bytes));
    }
}

void RvfWriter::collection(int kind, const std::vector<uint8_t>& bytes) {
    line("-9 2 0 0 " + std::to_string(mode()) + " 0 " + std::to_string(kind));
    line("RVStyle1");
    payload(bytes);
}

// The header lines are spelled out by hand but keep the field order of header(): type, count,
// paragraph, options, mode, tag, then the tail. For the -9 records the tail is a number telling
// their content, such as 1, 2 and 4 for text, paragraph and list styles.
void RvfWriter::documentRecords(const Document& doc) {
    if (options_.saveBackground && doc.background) {
        const Background& b = *doc.background;
        std::string tail =
            std::to_string(static_cast<int>(b.style)) + " " + std::to_string(b.color);
        if (b.picture.empty()) {
            line("-7 0 -1 0 0 0 " + tail);
        } else {
            line("-7 2 0 0 " + std::to_string(mode()) + " 0 " + tail);
            line(rawLine(b.className));
            payload(b.picture);
        }
    }
    if (options_.saveStyles && styles_) {
        collection(1, writeTextStyles(styles_->textStyles));
        collection(2, writeParaStyles(styles_->paraStyles));
        collection(4, writeListStyles(styles_->listStyles));
    }
    if (!doc.properties.empty()) {
        line("-9 " + std::to_string(doc.properties.size()) + " 0 0 0 0 5");
        for (const auto& p : doc.properties) line(special(p));
    }
    // Written even without parameters, with a count of 0, while an empty property list gets no
    // record.
    line("-9 " + std::to_string(doc.parameters.size()) + " 0 0 0 0 7");
    for (const auto& p : doc.parameters) line(rawLine(p.key + "=" + p.value));
    if (options_.saveLayout && doc.layout) {
        const Layout& l = *doc.layout;
        ByteWriter block;
        block.i32(0);
        // Equals the number of bytes that follow in the block: six 4-byte integers and one byte, 6
        // * 4 + 1 = 25. A further field would change it.
        block.i32(25);
        for (int v : {l.leftMargin, l.rightMargin, l.topMargin, l.bottomMargin, l.minTextWidth,
                      l.maxTextWidth})
            block.i32(v);
        block.u8(static_cast<uint8_t>(l.biDiMode));
        line("-9 2 0 0 " + std::to_string(mode()) + " 0 3");
        // Stands where other payload records have a class name, and is the first of the two body
        // lines counted in the header.
        line("");
        payload(block.data());
    }
}

void RvfWriter::checkpoint(const Checkpoint& cp) {
    std::string tag = cp.tag.empty() ? "0" : quoted(special(cp.tag));
    line("-2 1 0 0 0 " + tag + " " + (cp.raiseEvent ? "1" : "0") + " " +
         (cp.persistent ? "1" : "0"));
    // special() has to run first: it keeps line ends as 01 and 02 and leaves rawLine() just NUL to
    // blank. The other way round they would turn into spaces.
    line(rawLine(special(cp.name)));
}

// Type Count Para Options Mode Tag [tail]: the paragraph fields follow the item's flags.
void RvfWriter::header(int type, size_t count, const Item& item, int itemMode, std::string tail) {
    // An item that continues the current line gets -1, whatever its paraNo holds.
    int para = item.startsParagraph || item.startsLine ? item.paraNo : -1;
    int optionBits = (item.startsParagraph || item.startsLine ? 0 : 1) |
                     (item.pageBreakBefore ? 2 : 0) |
                     (item.startsLine && !item.startsParagraph ? 4 : 0);
    if (item.isText() && item.text().unicode) optionBits |= 8;
    std::string tag = item.tag().empty() ? "0" : quoted(special(item.tag()));
    std::string h = std::to_string(type) + " " + std::to_string(count) + " " +
                    std::to_string(para) + " " + std::to_string(optionBits) + " " +
                    std::to_string(itemMode) + " " + tag;
    if (!tail.empty()) h += " " + tail;
    line(h);
}

void RvfWriter::extras(const Item& item) {
    // Gives one line per extra, which is the k that item() adds to its counts. Line ends in a
    // value survive as 01 and 02, those in a key become spaces.
    for (const auto& e : item.extras()) line(rawLine(e.key + "=" + special(e.value)));
}

void RvfWriter::labelLines(const Label& l) {
    line(std::to_string(l.textStyle));
    line(std::to_string(l.minWidth));
    line(number(l.alignment));
    line(l.protect ? "protect" : "no-protect");
}

// The style number goes in the type field, where the other kinds have fixed negative numbers. The
// body takes one of three forms: code-page bytes on a line, hex on a line with mode 3, or raw
// UTF-16 units in binary files.
void RvfWriter::text(const Item& item) {
    const TextRun& run = item.text();
    std::string hint = run.hint.empty() ? "" : quoted(special(run.hint));
    if (!run.unicode) {
        int charset = styles_ ? styles_->textStyle(item.styleNo).charset : TextStyle{}.charset;
        header(item.styleNo, 1, item, 0, hint);
        line(rawLine(encodeCodePage(run.text, codePageOfCharset(charset))));
        return;
    }
    if (!options_.binary) {
        header(item.styleNo, 1, item, 3, hint);
        std::vector<uint8_t> bytes;
        // Low byte first, so U+0416 gives the bytes 16 04.
        for (char16_t u : run.text) {
            bytes.push_back(static_cast<uint8_t>(u & 0xFF));
            bytes.push_back(static_cast<uint8_t>(u >> 8));
        }
        line(encodeHex(bytes));
        return;
    }
    header(item.styleNo, 1, item, 0, hint);
    // U+2029 ends raw text in place of CR LF, so one inside the run would cut it short.
    for (char16_t u : run.text) out_.u16(u == 0x2029 || u == 0 ? u' ' : u);
    out_.u16(0x2029);
}

void RvfWriter::item(const Item& item) {
    const size_t k = item.extras().size();
    switch (item.kind()) {
        case ItemKind::Text:
            return text(item);
        case ItemKind::Break: {
            const auto& b = std::get<BreakLine>(item.payload);
            header(-1, k, item, 0,
                   std::to_string(b.color) + " " + number(b.style) + " " + std::to_string(b.width));
            return extras(item);
        }
        case ItemKind::Picture:
        case ItemKind::HotPicture: {
            const Picture& p = *item.picture();
            int type = item.kind() == ItemKind::Picture ? -3 : -10;
            // A picture stored without its body has mode 1 and neither class name nor payload, so
            // the count falls from 3 to 1.
            if (!p.bodySaved) {
                header(type, 1 + k, item, 1, number(p.vAlign));
                line(rawLine(item.name()));
                return extras(item);
            }
            header(type, 3 + k, item, mode(), number(p.vAlign));
            line(rawLine(item.name()));
            line(rawLine(p.className));
            extras(item);
            return payload(p.data);
        }
        case ItemKind::Control: {
            const Control& c = *item.control();
            header(-5, 3 + k, item, mode(), number(c.vAlign));
            line(rawLine(item.name()));
            line(rawLine(c.className));
            extras(item);
            return payload(c.stream);
        }
        case ItemKind::Bullet:
        case ItemKind::Hotspot: {
            const ImageListImage& image = *item.image();
            std::string tail =
                std::to_string(image.imageListTag) + " " + std::to_string(image.imageIndex);
            bool hotspot = item.kind() == ItemKind::Hotspot;
            if (hotspot) tail += " " + std::to_string(image.hotImageIndex);
            header(hotspot ? -4 : -6, 1 + k, item, 0, tail);
            line(rawLine(item.name()));
            return extras(item);
        }
        case ItemKind::Tab:
            // The type field holds -12, so the style number moves to the tail.
            return header(-12, 0, item, 0, std::to_string(item.styleNo));
        case ItemKind::ListMarker: {
            const auto& m = std::get<ListMarker>(item.payload);
            header(-11, k, item, 0,
                   std::to_string(m.listNo) + " " + std::to_string(m.level) + " " +
                       std::to_string(m.startFrom) + " " + (m.reset ? "1" : "0"));
            return extras(item);
        }
        case ItemKind::Table: {
            // Lets writeTableStream serialise cells without knowing this class. Cells share the
            // options and styles of the outer document, and a table inside a cell comes back
            // through here recursively.
            auto writeCell = [this](const Document& cell) {
                return RvfWriter(options_, styles_).write(cell, false);
            };
            header(-60, 3 + k, item, mode());
            line(rawLine(item.name()));
            extras(item);
            line("1");
            return payload(writeTableStream(*item.table(), writeCell));
        }
        case ItemKind::Label: {
            const auto& l = std::get<Label>(item.payload);
            header(-200, 6 + k, item, 0, number(l.vAlign));
            line(rawLine(special(l.text)));
            labelLines(l);
            line(rawLine(item.name()));
            return extras(item);
        }
        case ItemKind::Sequence: {
            const Sequence& s = *item.sequence();
            // Ten lines: sequence name, number type, reset, start, the four of labelLines(), item
            // name and format.
            header(-202, 10 + k, item, 0, number(s.label.vAlign));
            line(rawLine(special(s.sequenceName)));
            line(number(s.numberType));
            line(s.reset ? "1" : "0");
            line(std::to_string(s.startFrom));
            labelLines(s.label);
            line(rawLine(item.name()));
            line(rawLine(special(s.format)));
            return extras(item);
        }
        case ItemKind::Footnote:
        case ItemKind::Endnote: {
            const Note& n = *item.note();
            header(item.kind() == ItemKind::Footnote ? -203 : -204, 8 + k, item, mode(),
                   number(n.label.vAlign));
            labelLines(n.label);
            line(n.reset ? "1" : "0");
            line(std::to_string(n.startFrom));
            line(rawLine(item.name()));
            extras(item);
            // A note without a document is written as an empty one, so the payload is still there
            // and the count of 8 holds.
            Document empty;
            return payload(
                RvfWriter(options_, styles_).write(n.document ? *n.document : empty, false));
        }
        case ItemKind::NoteReference: {
            const Label& l = std::get<NoteReference>(item.payload);
            header(-205, 5 + k, item, 0, number(l.vAlign));
            labelLines(l);
            line(rawLine(item.name()));
            return extras(item);
        }
    }
}

}  // namespace

std::vector<uint8_t> writeRvf(const Document& document, const StyleSheet* styles,
                              const RvfWriteOptions& options) {
    return RvfWriter(options, styles).write(document, true);
}

}  // namespace qb::rich
