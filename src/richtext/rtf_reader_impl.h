#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "richtext/code_page_tables.h"
#include "richtext/rich_page.h"
#include "richtext/rtf_fonts_colors.h"
#include "richtext/rtf_picture.h"
#include "richtext/rtf_table_builder.h"
#include "richtext/rtf_tokenizer.h"

// The RTF reader behind insertRtf, shared by the files that read each part of RTF:
// rtf_reader.cpp (tokens, character and paragraph formatting, runs and paragraphs),
// rtf_reader_destinations.cpp (destinations, notes, headers and footers, bookmarks,
// fields and pictures) and rtf_reader_tables.cpp (tables).
namespace qb::rich {

struct RtfCharFormat {
    int font = -1;
    int halfPoints = 24;
    uint8_t style = 0;
    bool hidden = false;
    int color = 0;
    int background = 0;
    SubSuper subSuper = SubSuper::Normal;
};

struct RtfBorder {
    ParaBorderStyle style = ParaBorderStyle::None;
    int width = 0;
    int color = 0;
};

struct RtfParaFormat {
    Alignment alignment = Alignment::Left;
    int left = 0, right = 0, first = 0, before = 0, after = 0;
    int lineSpacing = 0;
    bool lineMultiple = false;
    int shading = 0;
    RtfBorder border;
    std::vector<TabStop> tabs;
    TabAlign nextTabAlign = TabAlign::Left;
    bool inTable = false;
    int depth = 0;  // \itap
};

enum class RtfDest : uint8_t {
    Text,
    Skip,
    FontTable,
    ColorTable,
    Instruction,
    Picture,
    Bookmark,
    UprAnsi
};

struct RtfState {
    RtfCharFormat chr;
    RtfParaFormat para;
    int uc = 1;
    RtfDest dest = RtfDest::Text;
    std::string link;
    bool nestedRowProperties = false;
    size_t fieldDepth = 0;
    size_t flowDepth = 0;
};

// A footnote, endnote, header or footer: text read into a document of its own, with
// the outer text's place set aside until its group ends.
struct RtfFlow {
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

// Where a border word applies.
enum class RtfBorderTarget : uint8_t { Paragraph, Row, Cell };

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
    void takeNoteMark(RtfFlow& flow);
    void finishFlowText();
    void leaveFlow();
    void giveNoteReference(Document& body, const std::string& customMark, int style);
    TextStyle currentTextStyle() const;
    ParaStyle currentParaStyle() const;
    size_t wantedDepth() const;
    void warn(ErrorCode code, std::string message) {
        page_.diagnostics.push_back({code, std::move(message), tokens_.position()});
    }

    RtfTokenizer tokens_;
    RichPage& page_;
    RtfState st_;
    std::vector<RtfState> stack_;
    bool groupJustStarted_ = false;
    bool ignorable_ = false;
    int ucSkip_ = 0;

    RtfFontTable fonts_;
    RtfColorTable colors_;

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
    // Text styles already found for a character format.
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
    RtfPicture picture_;
    std::vector<std::unique_ptr<RtfTableBuilder>> tables_;
    Document* root_ = &page_.document;  // the flow being read: the page, or a note's text
    std::vector<RtfFlow> flows_;
    bool autoMarkPending_ = false;  // \chftn met: the next footnote is numbered
    int autoMarkStyle_ = 0;
    RtfRowDef rowDef_, nestedRowDef_;
    RtfCellDef cellDef_;
    RtfBorderTarget borderTarget_ = RtfBorderTarget::Paragraph;
};

}  // namespace qb::rich
