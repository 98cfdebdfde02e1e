/*
 * Turns a stream of RTF tokens into items at the end of a page's document. readTokens hands each
 * token on; words change the state st_, which groups save on stack_ and restore, and st_.dest
 * decides where text goes. Shown text collects in a run that flushRun makes into an item once its
 * style or link changes or another item must follow. Paragraph formatting is applied to a
 * paragraph's items when it ends, so every path that closes text has to flush first.
 */
#include "richtext/rtf_reader.h"

#include <algorithm>
#include <string_view>

#include "core/code_page.h"
#include "core/error.h"
#include "core/limits.h"
#include "richtext/rtf_reader_impl.h"

namespace qb::rich {

namespace {

// The character a word stands for; 0 for other words.
char16_t specialCharacter(RtfWord word) {
    switch (word) {
        case RtfWord::emdash:
            return u'\u2014';
        case RtfWord::endash:
            return u'\u2013';
        case RtfWord::emspace:
            return u'\u2003';
        case RtfWord::enspace:
            return u'\u2002';
        case RtfWord::qmspace:
            return u'\u2005';
        case RtfWord::bullet:
            return u'\u2022';
        case RtfWord::lquote:
            return u'\u2018';
        case RtfWord::rquote:
            return u'\u2019';
        case RtfWord::ldblquote:
            return u'\u201C';
        case RtfWord::rdblquote:
            return u'\u201D';
        case RtfWord::zwj:
            return u'\u200D';
        case RtfWord::zwnj:
            return u'\u200C';
        case RtfWord::zwbo:
            return u'\u200B';
        case RtfWord::ltrmark:
            return u'\u200E';
        case RtfWord::rtlmark:
            return u'\u200F';
        default:
            return 0;
    }
}

}  // namespace

// An error stops the token loop but not the reading as a whole: the text, flows and paragraph
// still open are finished below, so what came before the error is kept.
void RtfReader::read() {
    try {
        readTokens();
    } catch (const Error& e) {
        page_.diagnostics.push_back({e.code(), e.detail() + "; reading stopped", e.offset()});
    }
    if (!stack_.empty())
        warn(ErrorCode::Truncated,
             "the RTF data ends inside " + std::to_string(stack_.size()) + " open groups");
    // The input may have stopped inside a group with another destination, while the steps below
    // finish text.
    st_.dest = RtfDest::Text;
    // Innermost flow first; its text is finished before it is left.
    while (!flows_.empty()) {
        finishFlowText();
        leaveFlow();
    }
    flushRun();
    // Skipped when the last paragraph was already ended, so a closing \par adds no empty
    // paragraph.
    if (!newParagraph_) endParagraph(false);
    syncTables(0);
    // A checkpoint still waiting for an item to follow it belongs to the document's end.
    if (pendingCheckpoint_) page_.document.endCheckpoint = std::move(*pendingCheckpoint_);
}

void RtfReader::readTokens() {
    for (;;) {
        RtfToken t = tokens_.next();
        if (t.kind == RtfToken::End) break;
        if (ucSkip_ > 0 && t.kind == RtfToken::Text) {
            // The fallback of \u counts bytes; a run of text may hold it and more.
            size_t skipped = std::min(static_cast<size_t>(ucSkip_), t.text.size());
            ucSkip_ -= static_cast<int>(skipped);
            t.text = t.text.subspan(skipped);
            // Any other token counts as one unit of the fallback. The start or end of a group
            // breaks the fallback off instead, and the count is cleared below.
            if (t.text.empty()) continue;
        } else if (ucSkip_ > 0 && t.kind != RtfToken::GroupStart && t.kind != RtfToken::GroupEnd) {
            --ucSkip_;
            // The raw bytes after \bin have to be taken out even here, or they would be read as
            // RTF.
            if (t.kind == RtfToken::Word && t.word == RtfWord::bin) tokens_.binary(t.parameter);
            continue;
        }
        ucSkip_ = 0;
        switch (t.kind) {
            case RtfToken::GroupStart:
                groupStart();
                // Goes round the reset at the loop's end, so that the next token still finds
                // groupJustStarted_ set.
                continue;
            case RtfToken::GroupEnd:
                groupEnd();
                break;
            case RtfToken::Word:
                word(t);
                break;
            case RtfToken::Symbol:
                symbol(t.byte);
                break;
            case RtfToken::HexByte:
                byte(t.byte, true);
                break;
            case RtfToken::Text:
                text(t.text);
                break;
            case RtfToken::End:
                break;
        }
        // "{\*\word": the destination word still counts as the group's first.
        if (t.kind != RtfToken::Symbol || t.byte != '*') groupJustStarted_ = false;
    }
}

// The inner group starts with a copy of the outer state. The depth limit bounds the memory those
// copies can take; passing it ends the reading through the handler in read().
void RtfReader::groupStart() {
    if (stack_.size() >= static_cast<size_t>(limits::kMaxRtfGroupDepth))
        throw Error(ErrorCode::LimitExceeded, tokens_.position(), "RTF groups nest too deeply");
    stack_.push_back(st_);
    groupJustStarted_ = true;
    ignorable_ = false;
}

// The steps depend on their order: whatever needs the inner state comes before st_ is restored,
// and leaving the flow comes after.
void RtfReader::groupEnd() {
    if (stack_.empty()) return;  // a stray brace: ignored
    // Groups nested inside a picture have the same destination as their parent, so only the
    // outermost picture group finishes it. Bookmarks work the same way.
    if (st_.dest == RtfDest::Picture && stack_.back().dest != RtfDest::Picture) finishPicture();
    if (st_.dest == RtfDest::Bookmark && stack_.back().dest != RtfDest::Bookmark) finishBookmark();
    size_t innerFieldDepth = st_.fieldDepth;
    const bool leavesFlow = st_.flowDepth > stack_.back().flowDepth;
    if (leavesFlow) finishFlowText();  // paragraph formatting of the flow's last paragraph
    st_ = std::move(stack_.back());
    stack_.pop_back();
    if (leavesFlow) leaveFlow();
    // Fields are cut back only when the closing group was deeper in fields than its parent; plain
    // groups inside a field leave its instruction alone.
    if (fields_.size() > st_.fieldDepth && innerFieldDepth > st_.fieldDepth)
        fields_.resize(st_.fieldDepth);
    // The restored formatting may differ. If it gives the same style and link after all,
    // prepareRun lets the current run go on.
    formatDirty_ = true;
}

void RtfReader::symbol(uint8_t c) {
    switch (c) {
        case '*':
            ignorable_ = true;
            return;
        case '~':
            return emitUnit(u'\u00A0');
        case '-':
            return emitUnit(u'\u00AD');
        case '_':
            return emitUnit(u'\u2011');
        case '\\':
        case '{':
        case '}':
            return byte(c, true);
        default:
            return;  // \: \| and others carry nothing to show
    }
}

// Takes one byte to wherever the current group sends its text. `escaped` marks bytes written as
// \'xx or as an escaped brace or backslash.
void RtfReader::byte(uint8_t c, bool escaped) {
    switch (st_.dest) {
        case RtfDest::Skip:
        case RtfDest::UprAnsi:
            return;
        case RtfDest::FontTable:
            return fonts_.byte(c, escaped);
        case RtfDest::ColorTable:
            return colors_.byte(c);
        case RtfDest::Instruction:
            if (!fields_.empty()) fields_.back().push_back(static_cast<char>(c));
            return;
        case RtfDest::Bookmark:
            bookmark_.push_back(static_cast<char>(c));
            return;
        case RtfDest::Picture:
            // Picture data is written as plain hex digits; an escaped byte is already a value and
            // would disturb their pairing.
            if (!escaped) picture_.addHex(std::span<const uint8_t>(&c, 1));
            return;
        case RtfDest::Text:
            return emitBytes(std::span<const uint8_t>(&c, 1));
    }
}

// The order of the tests carries meaning: destinations that swallow or reinterpret words come
// first, formatting next, and the check for unknown \* groups last.
void RtfReader::word(const RtfToken& t) {
    if (st_.dest == RtfDest::Skip) {
        // Even in a skipped group the binary bytes must be consumed, since they may contain braces
        // that would upset the group count.
        if (t.word == RtfWord::bin) tokens_.binary(t.parameter);
        return;
    }
    if (st_.dest == RtfDest::UprAnsi) {
        if (t.word == RtfWord::ud) st_.dest = RtfDest::Text;
        return;
    }
    if (t.word == RtfWord::bin) {
        auto data = tokens_.binary(t.hasParameter ? t.parameter : 0);
        if (st_.dest == RtfDest::Picture) picture_.addBinary(data);
        return;
    }
    if (groupJustStarted_ && destinationWord(t)) return;
    // Has to come before characterWord: inside the font table \f begins an entry, while elsewhere
    // it selects the font of the text.
    if (st_.dest == RtfDest::FontTable) {
        if (!fonts_.word(t) && ignorable_ && groupJustStarted_)
            st_.dest = RtfDest::Skip;  // {\*\panose ...}
        return;
    }
    if (st_.dest == RtfDest::ColorTable) return colors_.word(t);
    if (st_.dest == RtfDest::Picture) return picture_.word(t);
    if (t.word == RtfWord::u && t.hasParameter) {
        // The parameter is a signed 16-bit number, so -4051 stands for unit 61485. A character
        // outside the basic plane comes as two such words.
        emitUnit(static_cast<char16_t>(t.parameter < 0 ? t.parameter + 65536 : t.parameter));
        ucSkip_ = st_.uc;
        return;
    }
    if (t.word == RtfWord::uc) {
        st_.uc = std::clamp(t.parameter, 0, 16);
        return;
    }
    if (characterWord(t) || paragraphWord(t) || tableWord(t)) return;
    RtfWord w = t.word;
    if (char16_t special = specialCharacter(w)) return emitUnit(special);
    if (w == RtfWord::par || w == RtfWord::sect) return endParagraph(false);
    if (w == RtfWord::chftn) return noteMark();
    if (w == RtfWord::ftnalt) {
        // Marks the innermost open flow; the word is ignored outside of one.
        if (!flows_.empty()) flows_.back().endnote = true;
        return;
    }
    if (w == RtfWord::page) {
        // The break is kept in pageBreak_ until the item that starts the next paragraph takes it.
        endParagraph(false);
        pageBreak_ = true;
        return;
    }
    if (w == RtfWord::line) {
        // The text so far becomes an item of its own, and the next item is the one marked as
        // starting a line.
        flushRun();
        newLine_ = true;
        return;
    }
    if (w == RtfWord::tab) {
        // Without this flush the tab would land in front of the text collected before it.
        flushRun();
        Item& tab = appendItem(Tab{});
        tab.styleNo = findOrAddTextStyle(page_.styles, currentTextStyle());
        return;
    }
    if (fonts_.documentWord(t)) return;
    // Reached only when no test above knew the word, so a \* group is skipped just for words
    // without a meaning here.
    if (w == RtfWord::fldrslt)
        startFieldResult();
    else if (ignorable_ && groupJustStarted_)
        st_.dest = RtfDest::Skip;  // {\*\unknown ...}
}

// Returns false for words that are not character formatting, so the caller can try the next group
// of words. All kinds of underline become the one underline style, and \fs without a positive
// number gives 24 half points, which is 12 points.
bool RtfReader::characterWord(const RtfToken& t) {
    RtfWord w = t.word;
    // A bare \b or one with a nonzero number switches on, \b0 switches off.
    bool on = !t.hasParameter || t.parameter != 0;
    RtfCharFormat& c = st_.chr;
    auto toggle = [&](uint8_t bit) { c.style = on ? (c.style | bit) : (c.style & ~bit); };
    if (w == RtfWord::plain)
        c = RtfCharFormat{};
    else if (w == RtfWord::f)
        c.font = t.parameter;
    else if (w == RtfWord::fs)
        c.halfPoints = t.hasParameter && t.parameter > 0 ? t.parameter : 24;
    else if (w == RtfWord::b)
        toggle(kBold);
    else if (w == RtfWord::i)
        toggle(kItalic);
    else if (w == RtfWord::strike || w == RtfWord::striked)
        toggle(kStrikeOut);
    else if (w == RtfWord::ul || w == RtfWord::uld || w == RtfWord::uldash ||
             w == RtfWord::uldashd || w == RtfWord::uldashdd || w == RtfWord::uldb ||
             w == RtfWord::ulth || w == RtfWord::ulw || w == RtfWord::ulwave ||
             w == RtfWord::ulhwave || w == RtfWord::ulldash || w == RtfWord::ulthd ||
             w == RtfWord::ulthdash)
        toggle(kUnderline);
    else if (w == RtfWord::ulnone)
        c.style &= static_cast<uint8_t>(~kUnderline);
    else if (w == RtfWord::v)
        c.hidden = on;
    else if (w == RtfWord::super)
        c.subSuper = SubSuper::Superscript;
    else if (w == RtfWord::sub)
        c.subSuper = SubSuper::Subscript;
    else if (w == RtfWord::nosupersub)
        c.subSuper = SubSuper::Normal;
    else if (w == RtfWord::cf)
        c.color = t.parameter;
    else if (w == RtfWord::highlight || w == RtfWord::cb || w == RtfWord::chcbpat)
        c.background = t.parameter;
    else
        return false;
    // Nothing is flushed yet; prepareRun compares styles when text arrives, so a change undone
    // before then does not split the run.
    formatDirty_ = true;
    return true;
}

// Does not set formatDirty_, since these values are read when the paragraph ends and do not affect
// the run being collected.
bool RtfReader::paragraphWord(const RtfToken& t) {
    RtfWord w = t.word;
    RtfParaFormat& p = st_.para;
    int v = t.parameter;
    if (w == RtfWord::pard) {
        p = RtfParaFormat{};
        borderTarget_ = RtfBorderTarget::Paragraph;
    } else if (w == RtfWord::ql)
        p.alignment = Alignment::Left;
    else if (w == RtfWord::qr)
        p.alignment = Alignment::Right;
    else if (w == RtfWord::qc)
        p.alignment = Alignment::Center;
    else if (w == RtfWord::qj || w == RtfWord::qd)
        p.alignment = Alignment::Justify;
    else if (w == RtfWord::li || w == RtfWord::lin)
        p.left = v;
    else if (w == RtfWord::ri || w == RtfWord::rin)
        p.right = v;
    else if (w == RtfWord::fi)
        p.first = v;
    else if (w == RtfWord::sb)
        p.before = v;
    else if (w == RtfWord::sa)
        p.after = v;
    else if (w == RtfWord::sl)
        p.lineSpacing = v;
    else if (w == RtfWord::slmult)
        p.lineMultiple = v != 0;
    else if (w == RtfWord::cbpat)
        p.shading = v;
    else if (w == RtfWord::tqr)
        p.nextTabAlign = TabAlign::Right;
    else if (w == RtfWord::tqc)
        p.nextTabAlign = TabAlign::Center;
    else if (w == RtfWord::tx) {
        // An alignment word holds for the one tab stop after it, hence the return to Left. Stops
        // beyond the 64th are dropped.
        if (p.tabs.size() < 64) p.tabs.push_back({v / kTwipsPerPixel, p.nextTabAlign, ""});
        p.nextTabAlign = TabAlign::Left;
    } else if (w == RtfWord::intbl)
        p.inTable = true;
    else if (w == RtfWord::itap) {
        // \itap0 also takes the paragraph out of the table, and any greater depth puts it in.
        p.depth = std::clamp(v, 0, limits::kMaxTableNesting);
        p.inTable = p.depth > 0;
    } else if (w == RtfWord::brdrt || w == RtfWord::brdrb || w == RtfWord::brdrl ||
               w == RtfWord::brdrr || w == RtfWord::box) {
        // The model keeps one border style for the paragraph, so a border word for any side sets
        // it. The target tells what the width, colour and style words that follow refer to.
        borderTarget_ = RtfBorderTarget::Paragraph;
        p.border.style = ParaBorderStyle::Single;
    } else if (w == RtfWord::brdrw) {
        // While a cell's borders are being described, the width must not leak into the
        // paragraph's.
        if (borderTarget_ == RtfBorderTarget::Paragraph) p.border.width = v;
    } else if (w == RtfWord::brdrcf) {
        if (borderTarget_ == RtfBorderTarget::Paragraph) p.border.color = v;
    } else if (w == RtfWord::brdrnone || w == RtfWord::brdrnil) {
        if (borderTarget_ == RtfBorderTarget::Paragraph)
            p.border.style = ParaBorderStyle::None;
        else if (borderTarget_ == RtfBorderTarget::Cell)
            cellDef_.borders = false;
    } else if (w == RtfWord::brdrdb) {
        if (borderTarget_ == RtfBorderTarget::Paragraph) p.border.style = ParaBorderStyle::Double;
    } else
        return false;
    return true;
}

// Builds the style from st_ and the tables alone. A font missing from the table leaves the name
// and character set at the defaults of TextStyle.
TextStyle RtfReader::currentTextStyle() const {
    TextStyle s;
    s.name = "RTF text";
    if (const RtfFont* font = fonts_.find(st_.chr.font)) {
        if (!font->name.empty()) s.fontName = font->name;
        s.charset = font->charset < 0 ? 1 : font->charset;
    }
    // Rounds down to whole points, at least 1: \fs21 gives 10.
    s.size = std::max(st_.chr.halfPoints / 2, 1);
    s.fontStyle = st_.chr.style;
    s.subSuper = st_.chr.subSuper;
    s.color = colors_.at(st_.chr.color, kColorWindowText);
    // Background number 0 means none, without a look at the colour table.
    s.backColor = st_.chr.background > 0 ? colors_.at(st_.chr.background, kColorNone) : kColorNone;
    s.unicode = true;
    if (!st_.link.empty()) {
        s.jump = true;
        // Colours have red in the lowest byte, so this is blue. A link whose text has a colour
        // number other than 0 keeps that colour.
        if (st_.chr.color == 0) s.color = 0xFF0000;
    }
    return s;
}

ParaStyle RtfReader::currentParaStyle() const {
    const RtfParaFormat& p = st_.para;
    ParaStyle s;
    s.name = "RTF paragraph";
    s.alignment = p.alignment;
    s.leftIndent = p.left / kTwipsPerPixel;
    s.rightIndent = p.right / kTwipsPerPixel;
    s.firstIndent = p.first / kTwipsPerPixel;
    s.spaceBefore = p.before / kTwipsPerPixel;
    s.spaceAfter = p.after / kTwipsPerPixel;
    if (p.lineSpacing != 0) {
        // As a multiple, 240 is single spacing: 360 gives 360 * 100 / 240 = 150 percent. Anything
        // under 50, negative values included, becomes 50.
        if (p.lineMultiple) {
            // In 64 bits: a spacing near the largest parameter overflows an int times 100.
            s.lineSpacing =
                static_cast<int>(std::max<int64_t>(int64_t{p.lineSpacing} * 100 / 240, 50));
        } else {
            // The sign chooses the kind: a positive value is a minimum height, a negative one an
            // exact height of its absolute size.
            s.lineSpacingType =
                p.lineSpacing > 0 ? LineSpacingType::AtLeast : LineSpacingType::Exact;
            s.lineSpacing = std::abs(p.lineSpacing) / kTwipsPerPixel;
        }
    }
    s.backColor = p.shading > 0 ? colors_.at(p.shading, kColorNone) : kColorNone;
    if (p.border.style != ParaBorderStyle::None) {
        s.border.style = p.border.style;
        // Thin borders would round down to 0 pixels, so the width is at least 1.
        s.border.width = std::max(p.border.width / kTwipsPerPixel, 1);
        s.border.color = colors_.at(p.border.color, kColorWindowText);
    }
    s.tabs = p.tabs;
    return s;
}

void RtfReader::emitUnit(char16_t unit) {
    if (st_.dest == RtfDest::Instruction) {
        if (!fields_.empty()) fields_.back() += utf16ToUtf8(std::u16string(1, unit));
        return;
    }
    if (st_.dest == RtfDest::Bookmark) {
        bookmark_ += utf16ToUtf8(std::u16string(1, unit));
        return;
    }
    if (st_.dest != RtfDest::Text || st_.chr.hidden) return;
    syncTables(wantedDepth());
    prepareRun();
    // Earlier bytes still waiting to be decoded have to go in first, or this unit would overtake
    // them.
    decodePending();
    pendingText_.push_back(unit);
}

void RtfReader::text(std::span<const uint8_t> bytes) {
    switch (st_.dest) {
        case RtfDest::Text:
            return emitBytes(bytes);
        case RtfDest::Skip:
        case RtfDest::UprAnsi:
            return;
        case RtfDest::Picture:
            return picture_.addHex(bytes);
        default:
            // Font and colour tables must look at each ';', so these destinations take the run
            // byte by byte.
            for (uint8_t c : bytes) byte(c, false);
    }
}

void RtfReader::emitBytes(std::span<const uint8_t> bytes) {
    if (st_.chr.hidden) return;
    syncTables(wantedDepth());
    prepareRun();
    // In a single-byte code page each byte is a whole character and can be looked up at once.
    // Otherwise the bytes are kept, because the two halves of a character may arrive in separate
    // tokens.
    if (runTable_) {
        decodePending();
        for (uint8_t c : bytes) pendingText_.push_back((*runTable_)[c]);
        return;
    }
    // prepareRun can change the code page without flushing when style and link stay the same; the
    // older bytes must then be decoded with their own page.
    if (!pendingBytes_.empty() && runCodePage_ != pendingCodePage_) decodePending();
    pendingCodePage_ = runCodePage_;
    pendingBytes_.append(bytes.begin(), bytes.end());
}

// A change of formatting or link ends the run being collected.
void RtfReader::prepareRun() {
    if (!formatDirty_) return;
    runCodePage_ = fonts_.codePage(st_.chr.font);
    runTable_ = codePages_.singleByte(runCodePage_);
    const RtfCharFormat& c = st_.chr;
    // Saves building and searching for a style at each change of formatting. Of the link only its
    // presence is in the key, since that is all currentTextStyle uses.
    StyleKey key{c.font,           c.halfPoints, c.style,
                 c.color,          c.background, static_cast<int>(c.subSuper),
                 !st_.link.empty()};
    auto cached = styleCache_.find(key);
    int style = cached != styleCache_.end()
                    ? cached->second
                    : styleCache_[key] = findOrAddTextStyle(page_.styles, currentTextStyle());
    // The flush has to come before the new values are stored, because flushRun stamps the finished
    // item with runStyle_ and runLink_.
    if (!runStyleKnown_ || style != runStyle_ || st_.link != runLink_) {
        flushRun();
        runStyle_ = style;
        runLink_ = st_.link;
        runStyleKnown_ = true;
    }
    formatDirty_ = false;
}

void RtfReader::decodePending() {
    if (pendingBytes_.empty()) return;
    pendingText_ += decodeCodePage(pendingBytes_, pendingCodePage_);
    pendingBytes_.clear();
}

// Does nothing when no text is waiting, so it may be called before any step that needs the items
// up to date.
void RtfReader::flushRun() {
    decodePending();
    if (pendingText_.empty()) return;
    // A copy takes one allocation of the run's size; the collecting buffer keeps its room.
    TextRun run{pendingText_, true, ""};
    pendingText_.clear();
    Item& item = appendItem(std::move(run));
    item.styleNo = runStyle_;
    item.setTag(runLink_);
}

// Places an item in the current document and hands it the marks collected for it. The reference
// holds until the next item is appended, which may move the array.
Item& RtfReader::appendItem(ItemPayload payload) {
    Document& doc = target();
    if (doc.items.size() >= limits::kMaxRichTextItems)
        throw Error(ErrorCode::LimitExceeded, tokens_.position(), "too many items in one document");
    // The first item of a document starts a paragraph whatever the flag says. A start of a line is
    // noted only inside a paragraph, and a page break only at its beginning.
    bool starts = newParagraph_ || doc.items.empty();
    Item& item = doc.append(std::move(payload));
    item.startsParagraph = starts;
    item.startsLine = !starts && newLine_;
    item.pageBreakBefore = starts && pageBreak_;
    if (starts) {
        paraStart_ = doc.items.size() - 1;
        pageBreak_ = false;
    }
    newParagraph_ = newLine_ = false;
    if (pendingCheckpoint_) {
        item.checkpoint = std::move(pendingCheckpoint_);
        // Keeps the same checkpoint from going to the next item as well.
        pendingCheckpoint_.reset();
    }
    return item;
}

// Paragraph formatting is the state at the paragraph's end, as word processors write it.
void RtfReader::endParagraph(bool forCell) {
    if (!forCell) syncTables(wantedDepth());
    finishParagraph(forCell);
}

void RtfReader::finishParagraph(bool forCell) {
    // Must precede the test of newParagraph_: a flushed run clears that flag through appendItem,
    // and the paragraph would otherwise pass for empty.
    flushRun();
    Document& doc = target();
    if (newParagraph_) {
        // Nothing since the last paragraph end: an empty paragraph, except the one a
        // writer's \par leaves just before the end of a cell.
        if (forCell && !doc.items.empty()) return;
        // Forces prepareRun to work out the style in force here, as no text did so for this
        // paragraph.
        formatDirty_ = true;
        prepareRun();
        Item& empty = appendItem(TextRun{u"", true, ""});
        empty.styleNo = runStyle_;
    }
    // All items since the paragraph's first get one number; earlier paragraphs keep theirs.
    int para = findOrAddParaStyle(page_.styles, currentParaStyle());
    for (size_t i = std::min(paraStart_, doc.items.size()); i < doc.items.size(); ++i)
        doc.items[i].paraNo = para;
    newParagraph_ = true;
    newLine_ = false;
}

void insertRtf(RichPage& page, std::span<const uint8_t> bytes) {
    // Text-heavy RTF spends some 25 bytes on an item, marked-up RTF far more. Room for an
    // item per 16 bytes, made up front, is touched only as items come and spares the
    // copies of a growing array; denser data still grows it.
    constexpr size_t kBytesPerItem = 16, kMostReserved = size_t{1} << 20;
    page.document.items.reserve(page.document.items.size() +
                                std::min(bytes.size() / kBytesPerItem, kMostReserved));
    RtfReader reader(bytes, page);
    // read() handles errors from the token loop itself. This catches what its finishing steps
    // throw, for example when the last run exceeds the item limit.
    try {
        reader.read();
    } catch (const Error& e) {
        page.diagnostics.push_back({e.code(), e.detail() + "; reading stopped", e.offset()});
    }
    // Runs after a failed read too, and over the whole page, so the items that did arrive continue
    // the counts of those already there.
    computeNumbering(page.document, page.styles);
}

}  // namespace qb::rich
