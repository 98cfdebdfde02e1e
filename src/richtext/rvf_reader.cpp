/*
 * Reads a stream of records, each a header line followed by as many lines as its kind needs, and
 * builds a document of items. read() parses the header, record() picks the method for its type,
 * and that method consumes the lines and calls place(), which appends the item and settles its
 * paragraph. Cells and notes hold whole documents, read by further readers that share the content
 * and so its style tables and diagnostics. Version and style records affect how later records are
 * read, so the order of the stream matters.
 */
#include "richtext/rvf_reader.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "core/code_page.h"
#include "core/error.h"
#include "core/limits.h"
#include "richtext/control_properties.h"
#include "richtext/hex.h"
#include "richtext/rvf_lexer.h"
#include "richtext/rvf_table.h"
#include "richtext/style_collections.h"

namespace qb::rich {

namespace {

constexpr int32_t kMaxInt = 2147483647;

// Types of zero and above, and quoted ones, are text records whose type is the text style; so the
// other records use negative numbers.
enum RecordType : int32_t {
    kBreak = -1,
    kCheckpoint = -2,
    kPicture = -3,
    kHotspot = -4,
    kControl = -5,
    kBullet = -6,
    kBackground = -7,
    kVersion = -8,
    kDocProperty = -9,
    kHotPicture = -10,
    kListMarker = -11,
    kTab = -12,
    kTable = -60,
    kLabel = -200,
    kSequence = -202,
    kFootnote = -203,
    kEndnote = -204,
    kNoteReference = -205,
};

enum OptionBits : int32_t { kPageBreak = 2, kNewLine = 4, kUnicode = 8 };

ObjectVAlign objectVAlign(const RvfHeader& h) {
    return enumOfNumber(h.tailInt(0, 0), ObjectVAlign::Right, ObjectVAlign::Baseline);
}

// These items take a line to themselves, so place() starts a paragraph at them and at the item
// after them.
bool isFullLine(ItemKind kind) {
    return kind == ItemKind::Break || kind == ItemKind::Table;
}

// Reads the first token of the line, so spaces around the number do no harm; a quoted or malformed
// token gives the fallback.
int toInt(std::string_view text, int fallback) {
    auto tokens = tokenizeHeader(text);
    if (!tokens || tokens->empty() || !(*tokens)[0].number) return fallback;
    return *(*tokens)[0].number;
}

// Copies the bytes as they lie, which takes UTF-16LE data on a little-endian machine. An odd last
// byte would be ignored, so text() refuses odd lengths first.
std::u16string utf16FromBytes(const std::vector<uint8_t>& bytes) {
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return text;
}

// Version 0 is a full layout; version 1 holds only fragment information, which a
// reader of whole documents has no use for.
std::optional<Layout> readLayout(std::span<const uint8_t> block) {
    ByteReader r(block);
    int32_t version = r.i32("the layout version");
    // The size is not used, but it has to be read to reach the margins.
    r.i32("the layout size");
    if (version != 0) return std::nullopt;
    Layout l;
    l.leftMargin = r.i32("the left margin");
    l.rightMargin = r.i32("the right margin");
    l.topMargin = r.i32("the top margin");
    l.bottomMargin = r.i32("the bottom margin");
    l.minTextWidth = r.i32("the minimum text width");
    l.maxTextWidth = r.i32("the maximum text width");
    l.biDiMode = r.u8("the reading direction");
    return l;
}

// One reader handles one document. The paragraph, version flags and waiting checkpoint belong to
// it alone, while content_ is shared with the readers of nested documents.
class DocumentReader {
public:
    DocumentReader(std::span<const uint8_t> bytes, RvfContent& content,
                   const RvfReadOptions& options, int depth)
        : in_(bytes), lex_(in_), content_(content), options_(options), depth_(depth) {}

    void read(Document& doc);

private:
    // --- lines ---
    void warn(ErrorCode code, int64_t at, std::string message) {
        content_.diagnostics.push_back({code, std::move(message), at});
    }
    std::string special(std::string raw) const;
    std::string specialLine(const char* what) { return special(lex_.textLine(what)); }
    void requireCrLf(const char* what);
    std::vector<uint8_t> payload(int32_t mode, const char* what);
    std::vector<ExtraProperty> extras(int n);
    void skipLines(const RvfHeader& h);

    // --- records ---
    void record(const RvfHeader& h, int64_t at);
    void version(const std::vector<HeaderToken>& tokens);
    void text(const RvfHeader& h);
    void checkpoint(const RvfHeader& h);
    void breakLine(const RvfHeader& h);
    void picture(const RvfHeader& h, bool hot);
    void control(const RvfHeader& h);
    template <typename Image>
    void imageListItem(const RvfHeader& h);
    void tab(const RvfHeader& h);
    void listMarker(const RvfHeader& h);
    void table(const RvfHeader& h);
    void label(const RvfHeader& h);
    void sequence(const RvfHeader& h);
    template <typename NoteKind>
    void note(const RvfHeader& h);
    void noteReference(const RvfHeader& h);
    void background(const RvfHeader& h);
    void docProperty(const RvfHeader& h);

    // --- building ---
    Item& place(ItemPayload payload, const RvfHeader& h, int32_t options);
    int resolveTextStyle(const HeaderToken& token, int para) const;
    int resolveParaStyle(const HeaderToken& token) const;
    std::string tagOf(const HeaderToken& token) const;
    void labelFields(Label& l);
    void finishItem(ItemPayload payload, const RvfHeader& h, std::string name, int extraLines);
    std::u16string decodedText(const std::string& bytes, int style) const;
    std::unique_ptr<Document> nested(std::span<const uint8_t> bytes);
    void repair();

    ByteReader in_;
    // Reads through a reference to in_, so a seek on in_, as in extras(), also moves the lexer.
    RvfLexer lex_;
    RvfContent& content_;
    const RvfReadOptions& options_;
    // 0 for the main document, the only one that may set a background or a layout.
    int depth_;
    // Null until read() sets it; the record methods rely on it.
    Document* doc_ = nullptr;
    bool hasOptions_ = false;  // no version record: RVF 1.0, whose headers lack Options
    bool utf8_ = false;
    // The style of the paragraph last started; items that continue the paragraph take it over.
    int currentPara_ = 0;
    // A checkpoint stands before its item, so it waits here until place() attaches it, or until
    // read() makes it the end checkpoint.
    std::unique_ptr<Checkpoint> pending_;
};

// Reads records until the data ends or one fails. A failure stops this document only: the items
// read so far stay, and an enclosing reader goes on after the nested data, because the error is
// caught here.
void DocumentReader::read(Document& doc) {
    doc_ = &doc;
    while (!lex_.atEnd()) {
        int64_t at = lex_.position();
        try {
            std::string line = lex_.textLine("a record header");
            if (line.empty() && lex_.atEnd()) break;
            auto tokens = tokenizeHeader(line);
            // The version record is recognised before parseHeader(), because it has fewer fields
            // than other headers and decides whether they contain Options.
            if (tokens && !tokens->empty() && !(*tokens)[0].quoted &&
                (*tokens)[0].number == kVersion) {
                version(*tokens);
                continue;
            }
            auto header = parseHeader(line, hasOptions_);
            if (!header) throw Error(ErrorCode::Inconsistent, at, "not a record header");
            record(*header, at);
        } catch (const Error& e) {
            warn(e.code(), e.offset() >= 0 ? e.offset() : at,
                 "record at " + std::to_string(at) + ": " + e.detail() + "; reading stopped");
            break;
        }
    }
    // A checkpoint that no item followed marks the end of the document.
    if (pending_) doc.endCheckpoint = std::move(*pending_);
    repair();
}

void DocumentReader::version(const std::vector<HeaderToken>& tokens) {
    int major = tokens.size() > 1 ? tokens[1].number.value_or(1) : 1;
    int minor = tokens.size() > 2 ? tokens[2].number.value_or(0) : 0;
    int sub = tokens.size() > 3 ? tokens[3].number.value_or(0) : 0;
    // Options come with 1.2 and UTF-8 with 1.3.1. The record "-8 1 3 1" turns on both, while "-8 1
    // 3" has a third number of 0 and turns on only Options.
    hasOptions_ = major > 1 || minor >= 2;
    utf8_ = major > 1 || minor > 3 || (minor == 3 && sub >= 1);
}

std::string DocumentReader::special(std::string raw) const {
    std::string text = utf8_ ? std::move(raw) : ansiToUtf8(raw);
    // Bytes 1 and 2 stand for line breaks, which could not appear in a text line without ending
    // it. Replacing them after the conversion is sound, as neither value occurs inside a
    // multi-byte UTF-8 character.
    for (char& c : text) {
        if (c == '\x01')
            c = '\r';
        else if (c == '\x02')
            c = '\n';
    }
    return text;
}

// A wrong line end is only reported; the data is read all the same.
void DocumentReader::requireCrLf(const char* what) {
    if (!lex_.lastLineEndedWithCrLf())
        warn(ErrorCode::Inconsistent, lex_.position(),
             std::string(what) + " follows a line that does not end in CR LF");
}

std::vector<uint8_t> DocumentReader::payload(int32_t mode, const char* what) {
    // Mode 2 is length-prefixed binary; the other modes that get here are read as one line of
    // hexadecimal digits.
    if (mode == 2) {
        requireCrLf(what);
        return lex_.binaryLine(what);
    }
    int64_t at = lex_.position();
    auto bytes = decodeHex(lex_.textLine(what));
    if (!bytes) throw Error(ErrorCode::Inconsistent, at, std::string(what) + " is not hexadecimal");
    return std::move(*bytes);
}

// Reads up to n key=value lines. A line that is a complete header instead is left for
// the record loop: a known writer declares one line more than it writes for bullets.
std::vector<ExtraProperty> DocumentReader::extras(int n) {
    std::vector<ExtraProperty> out;
    // Callers pass the declared count minus the lines they read themselves, so `n` can be
    // negative; then nothing is read.
    for (int i = 0; i < n && !lex_.atEnd(); ++i) {
        int64_t at = lex_.position();
        std::string line = lex_.textLine("an extra property");
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            // A line without '=' that does not parse as a header is passed over but still counts
            // towards `n`.
            if (parseHeader(line, hasOptions_)) {
                warn(ErrorCode::Truncated, at, "an item declares more lines than it has");
                // Going back to the start of the line lets read() take it as the next record.
                in_.seek(at, "a record header");
                break;
            }
            continue;
        }
        std::string key = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        bool isSpecial = key == "hint" || key == "alt" || key == "filename";
        out.push_back({key, isSpecial ? special(value) : value});
    }
    return out;
}

void DocumentReader::skipLines(const RvfHeader& h) {
    for (int32_t i = 0; i < h.count; ++i) {
        // In mode 2 the last declared line is binary. Reading it as text would stop at the first
        // line-end byte inside the data and lose the record boundaries.
        if (h.mode == 2 && i == h.count - 1) {
            lex_.binaryLine("a skipped record's data");
        } else {
            lex_.textLine("a skipped record's line");
        }
    }
}

void DocumentReader::record(const RvfHeader& h, int64_t at) {
    if (h.isTextRecord()) return text(h);
    switch (h.typeCode()) {
        case kCheckpoint:
            return checkpoint(h);
        case kBreak:
            return breakLine(h);
        case kPicture:
            return picture(h, false);
        case kHotPicture:
            return picture(h, true);
        case kControl:
            return control(h);
        case kBullet:
            return imageListItem<Bullet>(h);
        case kHotspot:
            return imageListItem<Hotspot>(h);
        case kTab:
            return tab(h);
        case kListMarker:
            return listMarker(h);
        case kTable:
            return table(h);
        case kLabel:
            return label(h);
        case kSequence:
            return sequence(h);
        case kFootnote:
            return note<Footnote>(h);
        case kEndnote:
            return note<Endnote>(h);
        case kNoteReference:
            return noteReference(h);
        case kBackground:
            return background(h);
        case kDocProperty:
            return docProperty(h);
        default:
            warn(ErrorCode::Unsupported, at,
                 "record type " + std::to_string(h.typeCode()) + " is not known; skipped");
            // The checkpoint waiting for this record goes with it; otherwise it would attach to
            // the next item.
            pending_.reset();
            skipLines(h);
    }
}

std::string DocumentReader::tagOf(const HeaderToken& token) const {
    if (token.quoted) return special(token.text);
    // An unquoted 0 means no tag; other unquoted tokens keep their digits as text.
    return token.text == "0" ? std::string() : token.text;
}

// 8-bit text is decoded once, here, with the code page of its style's charset in the
// style numbering of the file being read.
std::u16string DocumentReader::decodedText(const std::string& bytes, int style) const {
    // Styles read from the file win over the caller's sheet. A style number outside the table
    // falls back to the default charset.
    const auto* texts = content_.textStyles ? &*content_.textStyles
                        : options_.sheet    ? &options_.sheet->textStyles
                                            : nullptr;
    int charset = texts && style >= 0 && static_cast<size_t>(style) < texts->size()
                      ? (*texts)[static_cast<size_t>(style)].charset
                      : TextStyle{}.charset;
    return decodeCodePage(bytes, codePageOfCharset(charset));
}

// A quoted token is a style name, and the first style of that name wins; an unknown name gives
// style 0. A number is passed on without a range check.
int DocumentReader::resolveParaStyle(const HeaderToken& token) const {
    if (!token.quoted) return token.number.value_or(0);
    const auto* styles = content_.paraStyles ? &*content_.paraStyles
                         : options_.sheet    ? &options_.sheet->paraStyles
                                             : nullptr;
    if (styles)
        for (size_t i = 0; i < styles->size(); ++i)
            if ((*styles)[i].name == token.text) return static_cast<int>(i);
    return 0;
}

int DocumentReader::resolveTextStyle(const HeaderToken& token, int para) const {
    const auto* texts = content_.textStyles ? &*content_.textStyles
                        : options_.sheet    ? &options_.sheet->textStyles
                                            : nullptr;
    if (token.quoted) {
        if (texts)
            for (size_t i = 0; i < texts->size(); ++i)
                if ((*texts)[i].name == token.text) return static_cast<int>(i);
        return 0;
    }
    int32_t number = token.number.value_or(0);
    // The largest 32-bit integer is a marker, not an index. It leads to the default text style of
    // `para`, or to 0 when there is no such paragraph style or its default is negative.
    if (number != kMaxInt) return number;
    // "The paragraph's default text style".
    const auto* paras = content_.paraStyles ? &*content_.paraStyles
                        : options_.sheet    ? &options_.sheet->paraStyles
                                            : nullptr;
    if (paras && para >= 0 && static_cast<size_t>(para) < paras->size())
        return std::max((*paras)[static_cast<size_t>(para)].defStyleNo, 0);
    return 0;
}

// Appends an item and decides where it stands: the component continues a paragraph on
// Para -1 alone, except at the start of a document and after a full-line item.
Item& DocumentReader::place(ItemPayload payload, const RvfHeader& h, int32_t options) {
    if (doc_->items.size() >= limits::kMaxRichTextItems)
        throw Error(ErrorCode::LimitExceeded, lex_.position(), "too many items in one document");
    bool first = doc_->items.empty();
    // Must be worked out before append(), which makes the new item the last one.
    bool afterFullLine = !first && isFullLine(doc_->items.back().kind());
    int para = h.para.quoted ? resolveParaStyle(h.para) : h.para.number.value_or(-1);
    Item& item = doc_->append(std::move(payload));
    ItemKind kind = item.kind();
    item.pageBreakBefore = options & kPageBreak;
    // With Para 3, an item starts a paragraph; if kNewLine is set too, it only starts a line, and
    // currentPara_ does not become 3. With Para -1 it does neither.
    bool starts = para >= 0 && !(options & kNewLine);
    bool newLine = para >= 0 && (options & kNewLine);
    // These cases override the header: a paragraph starts whatever Para says. For a first item
    // with Para -1, currentPara_ becomes 0.
    if (first || afterFullLine || isFullLine(kind) || kind == ItemKind::ListMarker ||
        item.pageBreakBefore) {
        starts = true;
        newLine = false;
    }
    item.startsParagraph = starts;
    item.startsLine = newLine;
    if (starts) currentPara_ = std::max(para, 0);
    item.paraNo = currentPara_;
    item.setTag(tagOf(h.tag));
    if (pending_) {
        item.checkpoint = std::move(pending_);
        pending_.reset();
    }
    return item;
}

void DocumentReader::text(const RvfHeader& h) {
    bool unicode = h.options & kUnicode;
    int para = h.para.quoted ? resolveParaStyle(h.para) : h.para.number.value_or(-1);
    // The style may depend on the paragraph, which place() has not set yet, so a new paragraph's
    // number is taken from the header.
    int style = resolveTextStyle(h.type, para >= 0 ? para : currentPara_);
    std::string hint = !h.tail.empty() && h.tail[0].quoted ? special(h.tail[0].text) : "";
    // A count of 0 still makes one item, but the check on h.count below keeps it from reading a
    // line.
    int strings = std::max(h.count, 1);  // no strings: one empty item
    for (int i = 0; i < strings; ++i) {
        TextRun run;
        run.unicode = unicode;
        run.hint = hint;
        if (i < h.count) {
            if (!unicode) {
                run.text = decodedText(lex_.textLine("a text item"), style);
            } else if (h.mode == 3) {
                int64_t at = lex_.position();
                auto bytes = decodeHex(lex_.textLine("a Unicode text item"));
                if (!bytes || bytes->size() % 2 != 0)
                    warn(ErrorCode::Inconsistent, at,
                         "a Unicode text item is not valid hex; dropped");
                else
                    run.text = utf16FromBytes(*bytes);
            } else {
                // Only the first string can follow a wrong line end, since unicodeLine() itself
                // leaves the line state valid for the next.
                if (i == 0) requireCrLf("Unicode text");
                run.text = lex_.unicodeLine("a Unicode text item");
            }
        }
        // Strings after the first each start a paragraph (or a line) of their own.
        int32_t options = i == 0 ? h.options : (h.options & kNewLine);
        Item& item = place(std::move(run), h, options);
        item.styleNo = style;
    }
}

void DocumentReader::checkpoint(const RvfHeader& h) {
    Checkpoint cp;
    cp.tag = tagOf(h.tag);
    cp.raiseEvent = h.tailInt(0, 0) != 0;
    cp.persistent = h.tailInt(1, 0) != 0;
    if (h.count > 0) cp.name = specialLine("a checkpoint name");
    // The declared lines are consumed even if the checkpoint is then ignored, so the next header
    // is found.
    for (int32_t i = 1; i < h.count; ++i) lex_.textLine("a checkpoint line");
    // A second checkpoint before an item is ignored, as the component does.
    if (!pending_) pending_ = std::make_unique<Checkpoint>(std::move(cp));
}

void DocumentReader::breakLine(const RvfHeader& h) {
    BreakLine b;
    b.color = h.tailInt(0, kColorNone);
    b.style = enumOfNumber(h.tailInt(1, 0), BreakStyle::Dashed, BreakStyle::Line);
    b.width = h.tailInt(2, 1);
    // The lines are read before the item is placed, here and in the other record methods, so a
    // read error leaves no half-filled item in the document.
    auto ex = extras(h.count);
    Item& item = place(b, h, h.options);
    item.setExtras(std::move(ex));
}

void DocumentReader::picture(const RvfHeader& h, bool hot) {
    Picture p;
    p.vAlign = objectVAlign(h);
    std::string name = lex_.textLine("a picture name");
    std::vector<ExtraProperty> ex;
    // Mode 1 stores the name without class or data, so one line is taken from the count; otherwise
    // name, class and data take three. A count of 5 then leaves two extra properties.
    if (h.mode == 1) {
        p.bodySaved = false;
        ex = extras(h.count - 1);
    } else {
        p.className = lex_.textLine("a picture class");
        ex = extras(h.count - 3);
        p.data = payload(h.mode, "picture data");
    }
    Item& item = place(hot ? ItemPayload(HotPicture{std::move(p)}) : ItemPayload(std::move(p)), h,
                       h.options);
    item.setName(std::move(name));
    item.setExtras(std::move(ex));
}

void DocumentReader::control(const RvfHeader& h) {
    Control c;
    c.vAlign = objectVAlign(h);
    std::string name = lex_.textLine("a control name");
    std::vector<ExtraProperty> ex;
    if (h.mode == 1) {
        c.bodySaved = false;
        ex = extras(h.count - 1);
    } else {
        c.className = lex_.textLine("a control class");
        ex = extras(h.count - 3);
        c.stream = payload(h.mode, "control data");
        // A stream that cannot be interpreted does not lose the control: it is placed with the raw
        // bytes.
        if (!readControlProperties(c))
            warn(ErrorCode::Inconsistent, lex_.position(),
                 "a control's stream cannot be read; kept as bytes");
    }
    Item& item = place(std::make_unique<Control>(std::move(c)), h, h.options);
    item.setName(std::move(name));
    item.setExtras(std::move(ex));
}

template <typename Image>
void DocumentReader::imageListItem(const RvfHeader& h) {
    Image image;
    image.imageListTag = h.tailInt(0, 0);
    image.imageIndex = h.tailInt(1, 0);
    // Only a hotspot has an index of its own for the hot image; without one in the header it uses
    // the normal image.
    image.hotImageIndex =
        std::is_same_v<Image, Hotspot> ? h.tailInt(2, image.imageIndex) : image.imageIndex;
    std::string name = h.count > 0 ? lex_.textLine("an image name") : "";
    auto ex = extras(h.count - 1);
    Item& item = place(image, h, h.options);
    item.setName(std::move(name));
    item.setExtras(std::move(ex));
}

void DocumentReader::tab(const RvfHeader& h) {
    int style = h.tail.empty() ? 0 : resolveTextStyle(h.tail[0], currentPara_);
    // A tab keeps none of its lines, but they must be consumed.
    skipLines(h);
    Item& item = place(Tab{}, h, h.options);
    item.styleNo = style;
}

void DocumentReader::listMarker(const RvfHeader& h) {
    ListMarker m;
    if (!h.tail.empty() && h.tail[0].quoted) {
        const auto* lists = content_.listStyles ? &*content_.listStyles
                            : options_.sheet    ? &options_.sheet->listStyles
                                                : nullptr;
        for (size_t i = 0; lists && i < lists->size(); ++i)
            if ((*lists)[i].name == h.tail[0].text) m.listNo = static_cast<int>(i);
    } else {
        m.listNo = h.tailInt(0, 0);
    }
    m.level = h.tailInt(1, 0);
    m.startFrom = h.tailInt(2, 1);
    m.reset = h.tailInt(3, 0) != 0;
    auto ex = extras(h.count);
    Item& item = place(m, h, h.options);
    item.setExtras(std::move(ex));
}

std::unique_ptr<Document> DocumentReader::nested(std::span<const uint8_t> bytes) {
    // Cells and notes can contain tables and notes again, so the recursion is bounded here. The
    // error ends the document that holds the offending record, while those around it continue.
    if (depth_ + 1 > limits::kMaxTableNesting)
        throw Error(ErrorCode::LimitExceeded, lex_.position(), "documents nest too deeply");
    auto doc = std::make_unique<Document>();
    DocumentReader reader(bytes, content_, options_, depth_ + 1);
    reader.read(*doc);
    return doc;
}

void DocumentReader::table(const RvfHeader& h) {
    std::string name = lex_.textLine("a table name");
    // The three other lines are the name, the stream version and the stream; the extra properties
    // stand between the name and the version.
    auto ex = extras(h.count - 3);
    lex_.textLine("the table stream version");
    // Taken before the payload is read, so that it marks where the stream starts.
    int64_t at = lex_.position();
    auto stream = payload(h.mode, "the table stream");
    // Each cell's bytes go back through nested(), so a cell is a complete document with its own
    // version record.
    auto readCell = [this](std::span<const uint8_t> bytes) { return nested(bytes); };
    auto t = readTableStream(stream, readCell, content_.diagnostics, at);
    Item& item = place(std::move(t), h, h.options);
    item.setName(std::move(name));
    item.setExtras(std::move(ex));
}

// Text style, minimum width, alignment and protection: the lines labels, sequences,
// notes and note references share.
void DocumentReader::labelFields(Label& l) {
    auto style = tokenizeHeader(lex_.textLine("a label style"));
    if (style && !style->empty()) l.textStyle = resolveTextStyle((*style)[0], currentPara_);
    l.minWidth = toInt(lex_.textLine("a label width"), 0);
    l.alignment = enumOfNumber(toInt(lex_.textLine("a label alignment"), 0), Alignment::Center,
                               Alignment::Left);
    l.protect = lex_.textLine("a label protection") == "protect";
}

void DocumentReader::finishItem(ItemPayload payload, const RvfHeader& h, std::string name,
                                int extraLines) {
    auto ex = extras(extraLines);
    Item& item = place(std::move(payload), h, h.options);
    item.setName(std::move(name));
    item.setExtras(std::move(ex));
}

void DocumentReader::label(const RvfHeader& h) {
    Label l;
    l.vAlign = objectVAlign(h);
    l.text = specialLine("a label text");
    labelFields(l);
    std::string name = lex_.textLine("a label name");
    // Six lines are used up by now: the text, the four label fields and the name.
    finishItem(std::move(l), h, std::move(name), h.count - 6);
}

void DocumentReader::sequence(const RvfHeader& h) {
    Sequence s;
    s.label.vAlign = objectVAlign(h);
    s.sequenceName = specialLine("a sequence name");
    s.numberType = enumOfNumber(toInt(lex_.textLine("a sequence number type"), 0),
                                NumberType::UpperRoman, NumberType::Decimal);
    s.reset = toInt(lex_.textLine("a sequence reset"), 0) != 0;
    s.startFrom = toInt(lex_.textLine("a sequence start"), 1);
    labelFields(s.label);
    std::string name = lex_.textLine("a sequence item name");
    s.format = specialLine("a sequence format");
    // Ten lines: four for the sequence itself, four label fields, the item name and the format.
    finishItem(std::make_unique<Sequence>(std::move(s)), h, std::move(name), h.count - 10);
}

template <typename NoteKind>
void DocumentReader::note(const RvfHeader& h) {
    NoteKind n;
    n.label.vAlign = objectVAlign(h);
    labelFields(n.label);
    n.reset = toInt(lex_.textLine("a note reset"), 0) != 0;
    n.startFrom = toInt(lex_.textLine("a note start"), 1);
    std::string name = lex_.textLine("a note name");
    // Eight lines: four label fields, reset, start, name and the document, which comes after the
    // extra properties.
    auto ex = extras(h.count - 8);
    n.document = nested(payload(h.mode, "a note document"));
    Item& item = place(std::move(n), h, h.options);
    item.setName(std::move(name));
    item.setExtras(std::move(ex));
}

void DocumentReader::noteReference(const RvfHeader& h) {
    NoteReference l;
    l.vAlign = objectVAlign(h);
    labelFields(l);
    std::string name = lex_.textLine("a note reference name");
    // The four label fields and the name make five lines.
    finishItem(std::move(l), h, std::move(name), h.count - 5);
}

void DocumentReader::background(const RvfHeader& h) {
    Background b;
    b.style = enumOfNumber(h.tailInt(0, 0), BackgroundStyle::BottomRight, BackgroundStyle::Color);
    b.color = h.tailInt(1, kColorNone);
    if (h.count >= 2) {
        b.className = lex_.textLine("a background class");
        b.picture = payload(h.mode, "the background picture");
        for (int32_t i = 2; i < h.count; ++i) lex_.textLine("a background line");
    } else {
        skipLines(h);
    }
    // A nested document's background is read to keep the position right, then discarded.
    if (depth_ == 0) doc_->background = std::move(b);
}

void DocumentReader::docProperty(const RvfHeader& h) {
    // A tag number other than 0 gives kind 0, whose lines the default case skips.
    int32_t kind = h.tag.number.value_or(0) == 0 ? h.tailInt(0, 0) : 0;
    if (h.count == 0) pending_.reset();
    // The style tables share one shape, a name line and then the payload. The name must be
    // consumed although it is not kept.
    auto collection = [&](const char* what) {
        lex_.textLine("a style sheet name");
        return payload(h.mode, what);
    };
    switch (kind) {
        case 1:
            content_.textStyles = readTextStyles(collection("text styles"));
            break;
        case 2:
            content_.paraStyles = readParaStyles(collection("paragraph styles"));
            break;
        case 4:
            content_.listStyles = readListStyles(collection("list styles"));
            break;
        case 3: {
            lex_.textLine("a layout name");
            auto block = payload(h.mode, "the layout");
            // The block has been consumed either way; only the main document interprets it.
            if (depth_ == 0) doc_->layout = readLayout(block);
            break;
        }
        case 5:
            for (int32_t i = 0; i < h.count; ++i)
                doc_->properties.push_back(specialLine("a document property"));
            break;
        case 7:
            // A later parameter record replaces the earlier list, whereas document properties add
            // up across records.
            doc_->parameters.clear();
            for (int32_t i = 0; i < h.count; ++i) {
                std::string line = lex_.textLine("a document parameter");
                size_t eq = line.find('=');
                if (eq != std::string::npos)
                    doc_->parameters.push_back({line.substr(0, eq), line.substr(eq + 1)});
            }
            break;
        default:
            skipLines(h);
    }
}

// The component repairs what its documents must hold: an item after a trailing list
// marker, and at least one item in a nested document.
void DocumentReader::repair() {
    // Also runs after a read error, so a nested document that failed at once still has an item. An
    // empty main document stays empty.
    bool needsText =
        doc_->items.empty() ? depth_ > 0 : doc_->items.back().kind() == ItemKind::ListMarker;
    if (!needsText) return;
    Item& item = doc_->append(TextRun{});
    // After a list marker the added text continues the marker's paragraph; it starts one only when
    // it is the sole item.
    item.startsParagraph = doc_->items.size() == 1;
    item.paraNo = currentPara_;
}

}  // namespace

RvfContent readRvf(std::span<const uint8_t> bytes, const RvfReadOptions& options) {
    RvfContent content;
    // The reader keeps a reference to `content` and fills it in place, so the result is complete
    // only after read() returns.
    DocumentReader reader(bytes, content, options, 0);
    reader.read(content.document);
    return content;
}

}  // namespace qb::rich
