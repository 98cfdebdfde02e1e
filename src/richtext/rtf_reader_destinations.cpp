// Destinations of RTF met at the start of a group: footnotes, endnotes, headers and
// footers read as flows of their own, bookmarks, fields and pictures.
#include <algorithm>

#include "core/code_page.h"
#include "richtext/rtf_field.h"
#include "richtext/rtf_reader_impl.h"

namespace qb::rich {

namespace {

// The longest text taken for a note's custom mark.
constexpr size_t kMaxCustomMark = 16;

}  // namespace

// Words that open a destination at the start of a group.
bool RtfReader::destinationWord(const RtfToken& t) {
    RtfWord w = t.word;
    if (w == RtfWord::fonttbl)
        st_.dest = RtfDest::FontTable;
    else if (w == RtfWord::colortbl) {
        st_.dest = RtfDest::ColorTable;
    } else if (w == RtfWord::pict) {
        picture_ = RtfPicture{};
        st_.dest = RtfDest::Picture;
    } else if (w == RtfWord::field) {
        flushRun();
        fields_.emplace_back();
        st_.fieldDepth = fields_.size();
    } else if (w == RtfWord::fldinst) {
        st_.dest = RtfDest::Instruction;
    } else if (w == RtfWord::fldrslt) {
        startFieldResult();
    } else if (w == RtfWord::bkmkstart) {
        bookmark_.clear();
        st_.dest = RtfDest::Bookmark;
    } else if (w == RtfWord::upr) {
        st_.dest = RtfDest::UprAnsi;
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
        st_.dest = RtfDest::Skip;
    } else {
        return false;
    }
    return true;
}

void RtfReader::startFieldResult() {
    if (st_.dest == RtfDest::Instruction) {
        st_.dest = RtfDest::Skip;  // a nested field's result inside an instruction
        return;
    }
    st_.dest = RtfDest::Text;
    if (fields_.empty()) return;
    std::optional<std::string> link = fieldLinkTarget(fields_.back());
    if (!link) return;
    st_.link = std::move(*link);
    formatDirty_ = true;
}

// \chftn: in a note's text the note's own number, elsewhere the mark of the note that
// follows.
void RtfReader::noteMark() {
    if (st_.dest != RtfDest::Text || st_.chr.hidden) return;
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
        st_.dest = RtfDest::Skip;
        return;
    }
    RtfFlow flow;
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
    st_.para = RtfParaFormat{};
    st_.flowDepth = flows_.size();
}

// The mark of a note: a number after \chftn, else the short superscript text just
// before the note (a custom mark such as "*"), else a number.
void RtfReader::takeNoteMark(RtfFlow& flow) {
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
    RtfFlow flow = std::move(flows_.back());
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
    std::vector<uint8_t> data = picture_.fileBytes();
    if (data.empty()) return;
    st_.dest = RtfDest::Text;
    flushRun();
    Picture p{picture_.className(), std::move(data), true, ObjectVAlign::Baseline};
    Item& item = appendItem(st_.link.empty() ? ItemPayload(std::move(p))
                                             : ItemPayload(HotPicture{std::move(p)}));
    item.setTag(st_.link);
    int width = picture_.shownWidth();
    int height = picture_.shownHeight();
    if (width > 0 && height > 0) {
        item.addExtra("width", std::to_string(width));
        item.addExtra("height", std::to_string(height));
    }
    st_.dest = RtfDest::Picture;
}

}  // namespace qb::rich
