// The sample book's rich-text notes: every item kind as binary RVF, as packed text-form
// RVF, and an RTF page with styles, a table, a picture, links and bookmarks.
#include <string>

#include "book/note_record.h"
#include "book/packed_stream.h"
#include "richtext/hex.h"
#include "richtext/rvf_writer.h"
#include "richtext/sample_documents.h"
#include "sample_book.h"
#include "verb.h"

namespace qbtool {
namespace {

// Builds the page as one RTF string, with the sample PNG appended as hex digits because RTF
// carries picture data as text. Each backslash is doubled for C++, so a control word such as \par
// is written with two.
std::string rtfPage() {
    std::string png = qb::rich::encodeHex(qb::rich::samplePng());
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
           "{\\f1\\fcharset204 Times New Roman;}}{\\colortbl;\\red192\\green0\\blue0;"
           "\\red230\\green240\\blue255;}\\f0\\fs20"
           "{\\*\\bkmkstart top}{\\*\\bkmkend top}\\pard\\qc\\fs32\\b An RTF page\\b0\\fs20\\par"
           "\\pard\\sa120 Plain, {\\b bold}, {\\i italic}, {\\ul underlined}, {\\cf1 red}, "
           "{\\highlight2 highlighted}, x{\\super 2}, H{\\sub 2}O, \\u8364\\'80 and "
           "{\\f1\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}.\\par"
           "\\pard\\li360\\fi-360{\\pntext 1.\\tab}A numbered line with a "
           "{\\field{\\*\\fldinst HYPERLINK \"https://example.org/\"}{\\fldrslt web link}} and a "
           "{\\field{\\*\\fldinst HYPERLINK \\\\l \"table\"}{\\fldrslt local link}}.\\par"
           "\\pard{\\*\\bkmkstart table}{\\*\\bkmkend table}A table with merged cells:\\par"
           "\\trowd\\trgaph108\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\clmgf\\cellx2000\\clmrg\\cellx4000"
           "\\clcbpat2\\clvmgf\\cellx6000\\pard\\intbl Merged across\\cell\\cell Tall\\cell\\row"
           "\\trowd\\trgaph108\\cellx2000\\cellx4000\\clvmrg\\cellx6000\\pard\\intbl Left\\cell "
           "Right\\cell\\cell\\row\\pard A picture: {\\pict\\pngblip\\picwgoal480\\pichgoal480 " +
           png + "}\\par}";
}

void contribute(SampleBook& s) {
    // All notes are added before any content is written, because the link set below needs the
    // identifier that addNote gives to the packed note.
    qb::NoteNode* folder = s.addNote(nullptr, qb::nkNotebook, u"Rich-text formats");
    qb::NoteNode* binary = s.addNote(folder, qb::nkRichText, u"Every item kind (RVF)");
    qb::NoteNode* packed = s.addNote(folder, qb::nkRichText, u"Every item kind (packed RVF)");
    qb::NoteNode* rtf = s.addNote(folder, qb::nkRichText, u"An RTF page");

    qb::rich::RichPage page = qb::rich::sampleRichPage();
    // The sample page links to note 2, but identifiers here depend on which contributions ran
    // earlier. The link is therefore pointed at the packed note's real identifier, before either
    // writeRvf call, so both copies carry it.
    std::string target = "quillbox://id." + std::to_string(packed->record.NoteId) + "#middle";
    for (auto& item : page.document.items)
        if (item.tag() == "quillbox://id.2#middle") item.setTag(target);
    binary->record.ContentFormat = 0;
    binary->record.ContentStream = qb::rich::writeRvf(page.document, &page.styles);

    // The same page is written a second time in text form, then compressed; ContentFormat has to
    // name the packed form.
    qb::rich::RvfWriteOptions textForm;
    textForm.binary = false;
    auto rvf = qb::rich::writeRvf(page.document, &page.styles, textForm);
    packed->record.ContentFormat = qb::kContentPackedRvf;
    packed->record.ContentStream = qb::TCompAlgo_Zip().Pack(rvf);

    std::string text = rtfPage();
    rtf->record.ContentFormat = qb::kContentRtf;
    rtf->record.ContentStream.assign(text.begin(), text.end());
}

// Order 40 runs before the drawings' 70, so these notes take the lower identifiers.
QBTOOL_SAMPLE(40, contribute);

}  // namespace
}  // namespace qbtool
