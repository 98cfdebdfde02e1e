#include "richtext/rtf_reader.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string_view>
#include <tuple>

#include "core/ascii.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/code_page.h"
#include "core/error.h"
#include "core/limits.h"
#include "richtext/code_page_tables.h"
#include "richtext/rtf_table_builder.h"
#include "richtext/rtf_tokenizer.h"

namespace qb::rich {

namespace {

constexpr int kTwipsPerPixel = 15;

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

// A font's code page: its own \cpg, else its character set, else the document's.
int codePageOfFontCharset(int charset, int ansiCodePage) {
    switch (charset) {
        case 0:
            return 1252;
        case 1:
            return ansiCodePage;
        case 2:
            return 0;
        case 254:
            return 437;
        case 255:
            return 850;
        default:
            return charset < 0 ? ansiCodePage : codePageOfCharset(charset);
    }
}

struct Font {
    std::string name;
    int charset = -1;
    int codePage = 0;
};

struct CharFormat {
    int font = -1;
    int halfPoints = 24;
    uint8_t style = 0;
    bool hidden = false;
    int color = 0;
    int background = 0;
    SubSuper subSuper = SubSuper::Normal;
};

struct Border {
    int style = 0;
    int width = 0;
    int color = 0;
};

struct ParaFormat {
    Alignment alignment = Alignment::Left;
    int left = 0, right = 0, first = 0, before = 0, after = 0;
    int lineSpacing = 0;
    bool lineMultiple = false;
    int shading = 0;
    Border border;
    std::vector<TabStop> tabs;
    TabAlign nextTabAlign = TabAlign::Left;
    bool inTable = false;
    int depth = 0;  // \itap
};

enum class Dest : uint8_t {
    Text,
    Skip,
    FontTable,
    ColorTable,
    Instruction,
    Picture,
    Bookmark,
    UprAnsi
};

struct State {
    CharFormat chr;
    ParaFormat para;
    int uc = 1;
    Dest dest = Dest::Text;
    std::string link;
    bool nestedRowProperties = false;
    size_t fieldDepth = 0;
    size_t flowDepth = 0;
};

struct PictureData {
    std::string className = "TMetafile";
    std::string hex;
    std::vector<uint8_t> binary;
    bool dib = false;
    int goalWidth = 0, goalHeight = 0, width = 0, height = 0;
    int scaleX = 100, scaleY = 100;
};

// A footnote, endnote, header or footer: text read into a document of its own, with
// the outer text's place set aside until its group ends.
struct Flow {
    RtfWord kind = RtfWord::footnote;
    bool endnote = false;
    std::unique_ptr<Document> document = std::make_unique<Document>();
    std::string customMark;  // UTF-8
    int markStyle = 0;

    Document* outerRoot = nullptr;
    std::vector<std::unique_ptr<RtfTableBuilder>> outerTables;
    bool outerNewParagraph = true, outerNewLine = false, outerPageBreak = false;
    size_t outerParaStart = 0;
    std::unique_ptr<Checkpoint> outerCheckpoint;
};

// The longest text taken for a note's custom mark.
constexpr size_t kMaxCustomMark = 16;

// Where a border word applies.
enum class BorderTarget : uint8_t { Paragraph, Row, Cell };

class RtfReader {
public:
    RtfReader(std::span<const uint8_t> bytes, RichPage& page) : tokens_(bytes), page_(page) {}

    void read();

private:
    void readTokens();
    // --- tokens ---
    void groupStart();
    void groupEnd();
    void word(const RtfToken& t);
    void symbol(uint8_t c);
    void byte(uint8_t c, bool escaped);
    bool destinationWord(const RtfToken& t);
    bool characterWord(const RtfToken& t);
    bool paragraphWord(const RtfToken& t);
    bool tableWord(const RtfToken& t);
    void fontTableWord(const RtfToken& t);

    // --- output ---
    Document& target();
    void syncTables(size_t wanted);
    void closeTable();
    void emitUnit(char16_t unit);
    void text(std::span<const uint8_t> bytes);
    void emitBytes(std::span<const uint8_t> bytes);
    void prepareRun();
    void decodePending();
    void flushRun();
    Item& appendItem(ItemPayload payload);
    void endParagraph(bool forCell);
    void finishParagraph(bool forCell);
    void endCell(size_t depth);
    void endRow(size_t depth);
    void finishPicture();
    void finishBookmark();
    void startFieldResult();
    void noteMark();
    void enterFlow(RtfWord kind);
    void takeNoteMark(Flow& flow);
    void finishFlowText();
    void leaveFlow();
    void giveNoteReference(Document& body, const std::string& customMark, int style);
    TextStyle currentTextStyle() const;
    ParaStyle currentParaStyle() const;
    int32_t colorAt(int index, int32_t fallback) const;
    int currentCodePage() const;
    size_t wantedDepth() const;
    void warn(ErrorCode code, std::string message) {
        page_.diagnostics.push_back({code, std::move(message), tokens_.position()});
    }

    RtfTokenizer tokens_;
    RichPage& page_;
    State st_;
    std::vector<State> stack_;
    bool groupJustStarted_ = false;
    bool ignorable_ = false;
    int ucSkip_ = 0;

    int ansiCodePage_ = 1252;
    int defaultFont_ = 0;
    std::map<int, Font> fonts_;
    int fontEntry_ = 0;
    // The name of an entry ends at its first ';': what follows up to the next \f is not
    // part of it (decoding again at every ';' would grow the name without bound).
    bool fontNamed_ = false;
    std::vector<int32_t> colors_;
    bool colorTableSeen_ = false;
    bool colorStarted_ = false;
    int red_ = 0, green_ = 0, blue_ = 0;

    // Text of code pages with multi-byte characters waits here to be decoded as a whole;
    // single-byte text is decoded through a table as it comes.
    std::string pendingBytes_;
    int pendingCodePage_ = 0;
    CodePageTables codePages_;
    const CodePageTables::Table* runTable_ = nullptr;
    std::u16string pendingText_;
    bool runStyleKnown_ = false;
    bool formatDirty_ = true;
    int runCodePage_ = 1252;
    // Text styles already found for a character format; emptied when fonts or colours change.
    using StyleKey = std::tuple<int, int, uint8_t, int, int, int, bool>;
    std::map<StyleKey, int> styleCache_;
    int runStyle_ = 0;
    std::string runLink_;

    bool newParagraph_ = true;
    bool newLine_ = false;
    bool pageBreak_ = false;
    size_t paraStart_ = 0;
    std::unique_ptr<Checkpoint> pendingCheckpoint_;
    std::string bookmark_;

    std::vector<std::string> fields_;  // instruction texts of the open fields
    PictureData picture_;
    std::vector<std::unique_ptr<RtfTableBuilder>> tables_;
    Document* root_ = &page_.document;  // the flow being read: the page, or a note's text
    std::vector<Flow> flows_;
    bool autoMarkPending_ = false;  // \chftn met: the next footnote is numbered
    int autoMarkStyle_ = 0;
    RtfRowDef rowDef_, nestedRowDef_;
    RtfCellDef cellDef_;
    BorderTarget borderTarget_ = BorderTarget::Paragraph;
};

void RtfReader::read() {
    try {
        readTokens();
    } catch (const Error& e) {
        page_.diagnostics.push_back({e.code(), e.detail() + "; reading stopped", e.offset()});
    }
    if (!stack_.empty())
        warn(ErrorCode::Truncated,
             "the RTF data ends inside " + std::to_string(stack_.size()) + " open groups");
    st_.dest = Dest::Text;
    while (!flows_.empty()) {
        finishFlowText();
        leaveFlow();
    }
    flushRun();
    if (!newParagraph_) endParagraph(false);
    syncTables(0);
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
            if (t.text.empty()) continue;
        } else if (ucSkip_ > 0 && t.kind != RtfToken::GroupStart && t.kind != RtfToken::GroupEnd) {
            --ucSkip_;
            if (t.kind == RtfToken::Word && t.word == RtfWord::bin) tokens_.binary(t.parameter);
            continue;
        }
        ucSkip_ = 0;
        switch (t.kind) {
            case RtfToken::GroupStart:
                groupStart();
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

void RtfReader::groupStart() {
    if (stack_.size() >= static_cast<size_t>(limits::kMaxRtfGroupDepth))
        throw Error(ErrorCode::LimitExceeded, tokens_.position(), "RTF groups nest too deeply");
    stack_.push_back(st_);
    groupJustStarted_ = true;
    ignorable_ = false;
}

void RtfReader::groupEnd() {
    if (stack_.empty()) return;  // a stray brace: ignored
    if (st_.dest == Dest::Picture && stack_.back().dest != Dest::Picture) finishPicture();
    if (st_.dest == Dest::Bookmark && stack_.back().dest != Dest::Bookmark) finishBookmark();
    size_t innerFieldDepth = st_.fieldDepth;
    const bool leavesFlow = st_.flowDepth > stack_.back().flowDepth;
    if (leavesFlow) finishFlowText();  // paragraph formatting of the flow's last paragraph
    st_ = std::move(stack_.back());
    stack_.pop_back();
    if (leavesFlow) leaveFlow();
    if (fields_.size() > st_.fieldDepth && innerFieldDepth > st_.fieldDepth)
        fields_.resize(st_.fieldDepth);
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

void RtfReader::byte(uint8_t c, bool escaped) {
    switch (st_.dest) {
        case Dest::Skip:
        case Dest::UprAnsi:
            return;
        case Dest::FontTable:
            if (fontNamed_) return;
            if (c == ';' && !escaped) {
                fonts_[fontEntry_].name =
                    utf16ToUtf8(decodeCodePage(fonts_[fontEntry_].name, 1252));
                fontNamed_ = true;
            } else if (c != ';') {
                fonts_[fontEntry_].name.push_back(static_cast<char>(c));
            }
            return;
        case Dest::ColorTable:
            if (c == ';') {
                colors_.push_back(colorStarted_ ? red_ | (green_ << 8) | (blue_ << 16)
                                                : kColorDefault);
                colorStarted_ = false;
                red_ = green_ = blue_ = 0;
            }
            return;
        case Dest::Instruction:
            if (!fields_.empty()) fields_.back().push_back(static_cast<char>(c));
            return;
        case Dest::Bookmark:
            bookmark_.push_back(static_cast<char>(c));
            return;
        case Dest::Picture:
            if (!escaped) picture_.hex.push_back(static_cast<char>(c));
            return;
        case Dest::Text:
            return emitBytes(std::span<const uint8_t>(&c, 1));
    }
}

void RtfReader::word(const RtfToken& t) {
    if (st_.dest == Dest::Skip) {
        if (t.word == RtfWord::bin) tokens_.binary(t.parameter);
        return;
    }
    if (st_.dest == Dest::UprAnsi) {
        if (t.word == RtfWord::ud) st_.dest = Dest::Text;
        return;
    }
    if (t.word == RtfWord::bin) {
        auto data = tokens_.binary(t.hasParameter ? t.parameter : 0);
        if (st_.dest == Dest::Picture)
            picture_.binary.insert(picture_.binary.end(), data.begin(), data.end());
        return;
    }
    if (groupJustStarted_ && destinationWord(t)) return;
    if (st_.dest == Dest::FontTable) return fontTableWord(t);
    if (st_.dest == Dest::ColorTable) {
        if (t.word == RtfWord::red)
            red_ = std::clamp(t.parameter, 0, 255), colorStarted_ = true;
        else if (t.word == RtfWord::green)
            green_ = std::clamp(t.parameter, 0, 255), colorStarted_ = true;
        else if (t.word == RtfWord::blue)
            blue_ = std::clamp(t.parameter, 0, 255), colorStarted_ = true;
        return;
    }
    if (st_.dest == Dest::Picture) {
        RtfWord w = t.word;
        if (w == RtfWord::pngblip)
            picture_.className = "TPngImage";
        else if (w == RtfWord::jpegblip)
            picture_.className = "TJPEGImage";
        else if (w == RtfWord::emfblip || w == RtfWord::wmetafile)
            picture_.className = "TMetafile";
        else if (w == RtfWord::dibitmap)
            picture_.className = "TBitmap", picture_.dib = true;
        else if (w == RtfWord::picwgoal)
            picture_.goalWidth = t.parameter;
        else if (w == RtfWord::pichgoal)
            picture_.goalHeight = t.parameter;
        else if (w == RtfWord::picw)
            picture_.width = t.parameter;
        else if (w == RtfWord::pich)
            picture_.height = t.parameter;
        else if (w == RtfWord::picscalex)
            picture_.scaleX = t.parameter;
        else if (w == RtfWord::picscaley)
            picture_.scaleY = t.parameter;
        return;
    }
    if (t.word == RtfWord::u && t.hasParameter) {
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
        if (!flows_.empty()) flows_.back().endnote = true;
        return;
    }
    if (w == RtfWord::page) {
        endParagraph(false);
        pageBreak_ = true;
        return;
    }
    if (w == RtfWord::line) {
        flushRun();
        newLine_ = true;
        return;
    }
    if (w == RtfWord::tab) {
        flushRun();
        Item& tab = appendItem(Tab{});
        tab.styleNo = findOrAddTextStyle(page_.styles, currentTextStyle());
        return;
    }
    if (w == RtfWord::ansicpg)
        ansiCodePage_ = t.parameter;
    else if (w == RtfWord::mac)
        ansiCodePage_ = 10000;
    else if (w == RtfWord::pc)
        ansiCodePage_ = 437;
    else if (w == RtfWord::pca)
        ansiCodePage_ = 850;
    else if (w == RtfWord::deff)
        defaultFont_ = t.parameter;
    else if (w == RtfWord::fldrslt)
        startFieldResult();
    else if (ignorable_ && groupJustStarted_)
        st_.dest = Dest::Skip;  // {\*\unknown ...}
}

// Words that open a destination at the start of a group.
bool RtfReader::destinationWord(const RtfToken& t) {
    RtfWord w = t.word;
    if (w == RtfWord::fonttbl)
        st_.dest = Dest::FontTable;
    else if (w == RtfWord::colortbl) {
        st_.dest = Dest::ColorTable;
        colorTableSeen_ = true;
    } else if (w == RtfWord::pict) {
        picture_ = PictureData{};
        st_.dest = Dest::Picture;
    } else if (w == RtfWord::field) {
        flushRun();
        fields_.emplace_back();
        st_.fieldDepth = fields_.size();
    } else if (w == RtfWord::fldinst) {
        st_.dest = Dest::Instruction;
    } else if (w == RtfWord::fldrslt) {
        startFieldResult();
    } else if (w == RtfWord::bkmkstart) {
        bookmark_.clear();
        st_.dest = Dest::Bookmark;
    } else if (w == RtfWord::upr) {
        st_.dest = Dest::UprAnsi;
    } else if (w == RtfWord::footnote || w == RtfWord::header || w == RtfWord::headerl ||
               w == RtfWord::headerr || w == RtfWord::headerf || w == RtfWord::footer ||
               w == RtfWord::footerl || w == RtfWord::footerr || w == RtfWord::footerf) {
        enterFlow(w);
    } else if (w == RtfWord::nesttableprops) {
        st_.nestedRowProperties = true;
    } else if (w == RtfWord::shppict || w == RtfWord::shprslt || w == RtfWord::object ||
               w == RtfWord::result || w == RtfWord::listtext || w == RtfWord::pntext ||
               w == RtfWord::ud) {
        // Shown as they stand.
    } else if (w == RtfWord::skippedDestination || w == RtfWord::bkmkend) {
        st_.dest = Dest::Skip;
    } else {
        return false;
    }
    return true;
}

void RtfReader::fontTableWord(const RtfToken& t) {
    if (t.word == RtfWord::f) {
        fontEntry_ = t.parameter;
        fontNamed_ = false;
        // A font defined again takes the new name; the old one is already decoded and
        // must not be decoded again with it.
        if (auto font = fonts_.find(fontEntry_); font != fonts_.end()) font->second.name.clear();
    } else if (t.word == RtfWord::fcharset)
        fonts_[fontEntry_].charset = t.parameter;
    else if (t.word == RtfWord::cpg)
        fonts_[fontEntry_].codePage = t.parameter;
    else if (ignorable_ && groupJustStarted_)
        st_.dest = Dest::Skip;  // {\*\panose ...}
}

bool RtfReader::characterWord(const RtfToken& t) {
    RtfWord w = t.word;
    bool on = !t.hasParameter || t.parameter != 0;
    CharFormat& c = st_.chr;
    auto toggle = [&](uint8_t bit) { c.style = on ? (c.style | bit) : (c.style & ~bit); };
    if (w == RtfWord::plain)
        c = CharFormat{};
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
    formatDirty_ = true;
    return true;
}

bool RtfReader::paragraphWord(const RtfToken& t) {
    RtfWord w = t.word;
    ParaFormat& p = st_.para;
    int v = t.parameter;
    if (w == RtfWord::pard) {
        p = ParaFormat{};
        borderTarget_ = BorderTarget::Paragraph;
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
        if (p.tabs.size() < 64) p.tabs.push_back({v / kTwipsPerPixel, p.nextTabAlign, ""});
        p.nextTabAlign = TabAlign::Left;
    } else if (w == RtfWord::intbl)
        p.inTable = true;
    else if (w == RtfWord::itap) {
        p.depth = std::clamp(v, 0, limits::kMaxTableNesting);
        p.inTable = p.depth > 0;
    } else if (w == RtfWord::brdrt || w == RtfWord::brdrb || w == RtfWord::brdrl ||
               w == RtfWord::brdrr || w == RtfWord::box) {
        borderTarget_ = BorderTarget::Paragraph;
        p.border.style = 1;
    } else if (w == RtfWord::brdrw) {
        if (borderTarget_ == BorderTarget::Paragraph) p.border.width = v;
    } else if (w == RtfWord::brdrcf) {
        if (borderTarget_ == BorderTarget::Paragraph) p.border.color = v;
    } else if (w == RtfWord::brdrnone || w == RtfWord::brdrnil) {
        if (borderTarget_ == BorderTarget::Paragraph)
            p.border.style = 0;
        else if (borderTarget_ == BorderTarget::Cell)
            cellDef_.borders = false;
    } else if (w == RtfWord::brdrdb) {
        if (borderTarget_ == BorderTarget::Paragraph) p.border.style = 2;
    } else
        return false;
    return true;
}

bool RtfReader::tableWord(const RtfToken& t) {
    RtfWord w = t.word;
    RtfRowDef& def = st_.nestedRowProperties ? nestedRowDef_ : rowDef_;
    if (w == RtfWord::trowd) {
        def = RtfRowDef{};
        cellDef_ = RtfCellDef{};
    } else if (w == RtfWord::trleft)
        def.left = t.parameter;
    else if (w == RtfWord::cellx) {
        cellDef_.rightEdge = t.parameter;
        if (def.cells.size() < 4096) def.cells.push_back(cellDef_);
        cellDef_ = RtfCellDef{};
    } else if (w == RtfWord::clmgf)
        cellDef_.mergeFirst = true;
    else if (w == RtfWord::clmrg)
        cellDef_.mergeNext = true;
    else if (w == RtfWord::clvmgf)
        cellDef_.vMergeFirst = true;
    else if (w == RtfWord::clvmrg)
        cellDef_.vMergeNext = true;
    else if (w == RtfWord::clcbpat)
        cellDef_.color = colorAt(t.parameter, kColorNone);
    else if (w == RtfWord::clbrdrt || w == RtfWord::clbrdrl || w == RtfWord::clbrdrb ||
             w == RtfWord::clbrdrr) {
        borderTarget_ = BorderTarget::Cell;
        cellDef_.borders = true;
    } else if (w == RtfWord::trbrdrt || w == RtfWord::trbrdrl || w == RtfWord::trbrdrb ||
               w == RtfWord::trbrdrr || w == RtfWord::trbrdrh || w == RtfWord::trbrdrv) {
        borderTarget_ = BorderTarget::Row;
        def.borders = true;
    } else if (w == RtfWord::cell)
        endCell(1);
    else if (w == RtfWord::nestcell)
        endCell(std::max<size_t>(tables_.size(), 2));
    else if (w == RtfWord::row)
        endRow(1);
    else if (w == RtfWord::nestrow)
        endRow(std::max<size_t>(tables_.size(), 2));
    else
        return false;
    return true;
}

// --- output ---

size_t RtfReader::wantedDepth() const {
    if (!st_.para.inTable) return 0;
    return static_cast<size_t>(std::max(st_.para.depth, 1));
}

Document& RtfReader::target() {
    return tables_.empty() ? *root_ : tables_.back()->cellDocument();
}

void RtfReader::syncTables(size_t wanted) {
    if (wanted == tables_.size()) return;
    flushRun();
    while (tables_.size() > wanted) closeTable();
    while (tables_.size() < wanted) {
        if (!newParagraph_) finishParagraph(false);
        tables_.push_back(std::make_unique<RtfTableBuilder>(page_.diagnostics));
        newParagraph_ = true;
    }
}

void RtfReader::closeTable() {
    auto builder = std::move(tables_.back());
    tables_.pop_back();
    try {
        auto table = builder->build(tables_.empty() ? rowDef_ : nestedRowDef_, tokens_.position());
        Item& item = target().append(std::move(table));
        item.startsParagraph = true;
        item.paraNo = findOrAddParaStyle(page_.styles, ParaStyle{});
    } catch (const Error& e) {
        warn(e.code(), e.detail() + "; the table is left out");
    }
    newParagraph_ = true;
}

int RtfReader::currentCodePage() const {
    auto it = fonts_.find(st_.chr.font >= 0 ? st_.chr.font : defaultFont_);
    if (it == fonts_.end()) return ansiCodePage_;
    if (it->second.codePage > 0) return it->second.codePage;
    return codePageOfFontCharset(it->second.charset, ansiCodePage_);
}

int32_t RtfReader::colorAt(int index, int32_t fallback) const {
    if (index < 0 || static_cast<size_t>(index) >= colors_.size()) return fallback;
    // An "auto" entry (or index 0 without a colour table) means no colour of its own.
    int32_t c = colors_[static_cast<size_t>(index)];
    return c == kColorDefault ? fallback : c;
}

TextStyle RtfReader::currentTextStyle() const {
    TextStyle s;
    s.name = "RTF text";
    auto it = fonts_.find(st_.chr.font >= 0 ? st_.chr.font : defaultFont_);
    if (it != fonts_.end()) {
        if (!it->second.name.empty()) s.fontName = it->second.name;
        s.charset = it->second.charset < 0 ? 1 : it->second.charset;
    }
    s.size = std::max(st_.chr.halfPoints / 2, 1);
    s.fontStyle = st_.chr.style;
    s.subSuper = st_.chr.subSuper;
    s.color = colorAt(st_.chr.color, kColorWindowText);
    s.backColor = st_.chr.background > 0 ? colorAt(st_.chr.background, kColorNone) : kColorNone;
    s.unicode = true;
    if (!st_.link.empty()) {
        s.jump = true;
        if (st_.chr.color == 0) s.color = 0xFF0000;
    }
    return s;
}

ParaStyle RtfReader::currentParaStyle() const {
    const ParaFormat& p = st_.para;
    ParaStyle s;
    s.name = "RTF paragraph";
    s.alignment = p.alignment;
    s.leftIndent = p.left / kTwipsPerPixel;
    s.rightIndent = p.right / kTwipsPerPixel;
    s.firstIndent = p.first / kTwipsPerPixel;
    s.spaceBefore = p.before / kTwipsPerPixel;
    s.spaceAfter = p.after / kTwipsPerPixel;
    if (p.lineSpacing != 0) {
        if (p.lineMultiple) {
            // In 64 bits: a spacing near the largest parameter overflows an int times 100.
            s.lineSpacing =
                static_cast<int>(std::max<int64_t>(int64_t{p.lineSpacing} * 100 / 240, 50));
        } else {
            s.lineSpacingType =
                p.lineSpacing > 0 ? LineSpacingType::AtLeast : LineSpacingType::Exact;
            s.lineSpacing = std::abs(p.lineSpacing) / kTwipsPerPixel;
        }
    }
    s.backColor = p.shading > 0 ? colorAt(p.shading, kColorNone) : kColorNone;
    if (p.border.style) {
        s.border.style = p.border.style;
        s.border.width = std::max(p.border.width / kTwipsPerPixel, 1);
        s.border.color = colorAt(p.border.color, kColorWindowText);
    }
    s.tabs = p.tabs;
    return s;
}

void RtfReader::emitUnit(char16_t unit) {
    if (st_.dest == Dest::Instruction) {
        if (!fields_.empty()) fields_.back() += utf16ToUtf8(std::u16string(1, unit));
        return;
    }
    if (st_.dest == Dest::Bookmark) {
        bookmark_ += utf16ToUtf8(std::u16string(1, unit));
        return;
    }
    if (st_.dest != Dest::Text || st_.chr.hidden) return;
    syncTables(wantedDepth());
    prepareRun();
    decodePending();
    pendingText_.push_back(unit);
}

void RtfReader::text(std::span<const uint8_t> bytes) {
    switch (st_.dest) {
        case Dest::Text:
            return emitBytes(bytes);
        case Dest::Skip:
        case Dest::UprAnsi:
            return;
        case Dest::Picture:
            picture_.hex.append(bytes.begin(), bytes.end());
            return;
        default:
            for (uint8_t c : bytes) byte(c, false);
    }
}

void RtfReader::emitBytes(std::span<const uint8_t> bytes) {
    if (st_.chr.hidden) return;
    syncTables(wantedDepth());
    prepareRun();
    if (runTable_) {
        decodePending();
        for (uint8_t c : bytes) pendingText_.push_back((*runTable_)[c]);
        return;
    }
    if (!pendingBytes_.empty() && runCodePage_ != pendingCodePage_) decodePending();
    pendingCodePage_ = runCodePage_;
    pendingBytes_.append(bytes.begin(), bytes.end());
}

// A change of formatting or link ends the run being collected.
void RtfReader::prepareRun() {
    if (!formatDirty_) return;
    runCodePage_ = currentCodePage();
    runTable_ = codePages_.singleByte(runCodePage_);
    const CharFormat& c = st_.chr;
    StyleKey key{c.font,           c.halfPoints, c.style,
                 c.color,          c.background, static_cast<int>(c.subSuper),
                 !st_.link.empty()};
    auto cached = styleCache_.find(key);
    int style = cached != styleCache_.end()
                    ? cached->second
                    : styleCache_[key] = findOrAddTextStyle(page_.styles, currentTextStyle());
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

Item& RtfReader::appendItem(ItemPayload payload) {
    Document& doc = target();
    if (doc.items.size() >= limits::kMaxRichTextItems)
        throw Error(ErrorCode::LimitExceeded, tokens_.position(), "too many items in one document");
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
    flushRun();
    Document& doc = target();
    if (newParagraph_) {
        // Nothing since the last paragraph end: an empty paragraph, except the one a
        // writer's \par leaves just before the end of a cell.
        if (forCell && !doc.items.empty()) return;
        formatDirty_ = true;
        prepareRun();
        Item& empty = appendItem(TextRun{u"", true, ""});
        empty.styleNo = runStyle_;
    }
    int para = findOrAddParaStyle(page_.styles, currentParaStyle());
    for (size_t i = std::min(paraStart_, doc.items.size()); i < doc.items.size(); ++i)
        doc.items[i].paraNo = para;
    newParagraph_ = true;
    newLine_ = false;
}

void RtfReader::endCell(size_t depth) {
    syncTables(depth);
    endParagraph(true);
    tables_.back()->endCell();
    newParagraph_ = true;
}

void RtfReader::endRow(size_t depth) {
    syncTables(depth);
    flushRun();
    tables_.back()->endRow(depth > 1 ? nestedRowDef_ : rowDef_, tokens_.position());
    newParagraph_ = true;
}

void RtfReader::startFieldResult() {
    if (st_.dest == Dest::Instruction) {
        st_.dest = Dest::Skip;  // a nested field's result inside an instruction
        return;
    }
    st_.dest = Dest::Text;
    if (fields_.empty()) return;
    // HYPERLINK "url" [\l "anchor"] [\o "tip"] [\t "frame"]: arguments may be quoted.
    std::vector<std::string> args;
    const std::string& text = fields_.back();
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        std::string arg;
        if (text[i] == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"') ++i;
                arg.push_back(text[i]);
            }
            ++i;
        } else {
            while (i < text.size() && text[i] != ' ') arg.push_back(text[i++]);
        }
        args.push_back(std::move(arg));
    }
    if (args.empty()) return;
    if (asciiUpper(args[0]) != "HYPERLINK") return;
    std::string address, anchor;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "\\l" && i + 1 < args.size())
            anchor = args[++i];
        else if ((args[i] == "\\o" || args[i] == "\\t") && i + 1 < args.size())
            ++i;
        else if (!args[i].starts_with("\\") && address.empty())
            address = args[i];
    }
    st_.link = anchor.empty() ? address : address + "#" + anchor;
    formatDirty_ = true;
}

// \chftn: in a note's text the note's own number, elsewhere the mark of the note that
// follows.
void RtfReader::noteMark() {
    if (st_.dest != Dest::Text || st_.chr.hidden) return;
    syncTables(wantedDepth());
    prepareRun();
    flushRun();
    if (flows_.empty() || flows_.back().kind != RtfWord::footnote) {
        autoMarkPending_ = true;
        autoMarkStyle_ = runStyle_;
        return;
    }
    NoteReference reference;
    reference.textStyle = runStyle_;
    appendItem(std::move(reference));
}

// Notes and page margins inside one another are not word processors' output: such a
// group is passed over.
void RtfReader::enterFlow(RtfWord kind) {
    if (!flows_.empty()) {
        st_.dest = Dest::Skip;
        return;
    }
    Flow flow;
    flow.kind = kind;
    if (kind == RtfWord::footnote) takeNoteMark(flow);
    flushRun();
    flow.outerRoot = root_;
    flow.outerTables = std::move(tables_);
    tables_.clear();
    flow.outerNewParagraph = newParagraph_;
    flow.outerNewLine = newLine_;
    flow.outerPageBreak = pageBreak_;
    flow.outerParaStart = paraStart_;
    flow.outerCheckpoint = std::move(pendingCheckpoint_);
    root_ = flow.document.get();
    flows_.push_back(std::move(flow));
    newParagraph_ = true;
    newLine_ = pageBreak_ = false;
    paraStart_ = 0;
    st_.para = ParaFormat{};
    st_.flowDepth = flows_.size();
}

// The mark of a note: a number after \chftn, else the short superscript text just
// before the note (a custom mark such as "*"), else a number.
void RtfReader::takeNoteMark(Flow& flow) {
    if (autoMarkPending_) {
        autoMarkPending_ = false;
        flow.markStyle = autoMarkStyle_;
        return;
    }
    decodePending();
    if (runStyleKnown_ && !pendingText_.empty() && pendingText_.size() <= kMaxCustomMark &&
        page_.styles.textStyle(runStyle_).subSuper == SubSuper::Superscript) {
        flow.customMark = utf16ToUtf8(pendingText_);
        flow.markStyle = runStyle_;
        pendingText_.clear();
        return;
    }
    prepareRun();
    flow.markStyle = runStyle_;
}

void RtfReader::finishFlowText() {
    flushRun();
    if (!newParagraph_) endParagraph(false);
    syncTables(0);
}

void RtfReader::leaveFlow() {
    Flow flow = std::move(flows_.back());
    flows_.pop_back();
    if (pendingCheckpoint_) flow.document->endCheckpoint = std::move(*pendingCheckpoint_);
    root_ = flow.outerRoot;
    tables_ = std::move(flow.outerTables);
    newParagraph_ = flow.outerNewParagraph;
    newLine_ = flow.outerNewLine;
    pageBreak_ = flow.outerPageBreak;
    paraStart_ = flow.outerParaStart;
    pendingCheckpoint_ = std::move(flow.outerCheckpoint);
    formatDirty_ = true;
    if (flow.kind != RtfWord::footnote) {
        const bool footer = flow.kind == RtfWord::footer || flow.kind == RtfWord::footerl ||
                            flow.kind == RtfWord::footerr || flow.kind == RtfWord::footerf;
        PageSelection pages = PageSelection::All;
        if (flow.kind == RtfWord::headerl || flow.kind == RtfWord::footerl)
            pages = PageSelection::Left;
        else if (flow.kind == RtfWord::headerr || flow.kind == RtfWord::footerr)
            pages = PageSelection::Right;
        else if (flow.kind == RtfWord::headerf || flow.kind == RtfWord::footerf)
            pages = PageSelection::First;
        page_.document.pageMargins.push_back(
            {footer ? PageMarginKind::Footer : PageMarginKind::Header, pages,
             std::move(flow.document)});
        return;
    }
    giveNoteReference(*flow.document, flow.customMark, flow.markStyle);
    Note note;
    note.label.textStyle = flow.markStyle;
    note.customMark = !flow.customMark.empty();
    note.label.text = std::move(flow.customMark);
    note.document = std::move(flow.document);
    syncTables(wantedDepth());
    flushRun();
    if (flow.endnote)
        appendItem(Endnote{std::move(note)});
    else
        appendItem(Footnote{std::move(note)});
}

// Word processors repeat the mark at the start of a note's text (\chftn, or the custom
// mark as text); a text without it gets one, so that every note's text can link back
// to its mark.
void RtfReader::giveNoteReference(Document& body, const std::string& customMark, int style) {
    for (const auto& item : body.items)
        if (item.kind() == ItemKind::NoteReference) return;
    if (!customMark.empty() && !body.items.empty() && body.items.front().isText()) {
        std::u16string& text = body.items.front().text().text;
        const std::u16string mark = utf8ToUtf16(customMark);
        if (text.starts_with(mark)) text.erase(0, mark.size());
    }
    Item reference;
    reference.payload = NoteReference{};
    std::get<NoteReference>(reference.payload).textStyle = style;
    if (body.items.empty()) {
        reference.paraNo = findOrAddParaStyle(page_.styles, ParaStyle{});
    } else {
        reference.paraNo = body.items.front().paraNo;
        body.items.front().startsParagraph = false;
    }
    body.items.insert(body.items.begin(), std::move(reference));
}

void RtfReader::finishBookmark() {
    if (bookmark_.empty() || bookmark_ == "_GoBack" || pendingCheckpoint_) return;
    flushRun();  // the anchor starts the next item
    pendingCheckpoint_ =
        std::make_unique<Checkpoint>(Checkpoint{ansiToUtf8(bookmark_), "", false, false});
}

void RtfReader::finishPicture() {
    std::vector<uint8_t> data;
    int hi = -1;
    for (char c : picture_.hex) {
        int v = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        if (v < 0) continue;
        if (hi < 0)
            hi = v;
        else
            data.push_back(static_cast<uint8_t>(hi * 16 + v)), hi = -1;
    }
    data.insert(data.end(), picture_.binary.begin(), picture_.binary.end());
    if (data.empty()) return;
    if (picture_.dib && data.size() >= 40) {
        // A bare BITMAPINFO and pixels: give it the file header picture readers expect.
        ByteReader info(data);
        uint32_t headerSize = info.u32("a bitmap header");
        info.skip(10, "a bitmap header");
        uint16_t bits = info.u16("a bitmap depth");
        info.skip(16, "a bitmap header");
        uint32_t colors = info.u32("a colour count");
        uint32_t palette = bits <= 8 ? (colors ? colors : (1u << bits)) * 4 : 0;
        ByteWriter file;
        file.string("BM");
        file.u32(static_cast<uint32_t>(14 + data.size()));
        file.u32(0);
        file.u32(14 + headerSize + palette);
        file.bytes(data);
        data = file.take();
    }
    st_.dest = Dest::Text;
    flushRun();
    Picture p{picture_.className, std::move(data), true, ObjectVAlign::Baseline};
    Item& item = appendItem(st_.link.empty() ? ItemPayload(std::move(p))
                                             : ItemPayload(HotPicture{std::move(p)}));
    item.setTag(st_.link);
    // Goal and scale are the file's numbers, as large as it likes: their product must not
    // overflow.
    auto pixels = [](int goal, int scale) {
        if (goal <= 0) return 0;
        const int64_t size = int64_t{goal} * scale / 100 / kTwipsPerPixel;
        return static_cast<int>(std::clamp<int64_t>(size, 0, std::numeric_limits<int>::max()));
    };
    int width = pixels(picture_.goalWidth, picture_.scaleX);
    int height = pixels(picture_.goalHeight, picture_.scaleY);
    if (width > 0 && height > 0) {
        item.addExtra("width", std::to_string(width));
        item.addExtra("height", std::to_string(height));
    }
    st_.dest = Dest::Picture;
}

}  // namespace

void insertRtf(RichPage& page, std::span<const uint8_t> bytes) {
    // Text-heavy RTF spends some 25 bytes on an item, marked-up RTF far more. Room for an
    // item per 16 bytes, made up front, is touched only as items come and spares the
    // copies of a growing array; denser data still grows it.
    constexpr size_t kBytesPerItem = 16, kMostReserved = size_t{1} << 20;
    page.document.items.reserve(page.document.items.size() +
                                std::min(bytes.size() / kBytesPerItem, kMostReserved));
    RtfReader reader(bytes, page);
    try {
        reader.read();
    } catch (const Error& e) {
        page.diagnostics.push_back({e.code(), e.detail() + "; reading stopped", e.offset()});
    }
    computeNumbering(page.document, page.styles);
}

}  // namespace qb::rich
