// The sample book's drawings: every block class and fill style, every text alignment,
// a larger generated drawing, and a drawing stored in the text form.
#include "drawing/sample_documents.h"
#include "sample_book.h"
#include "streaming/component_reader.h"
#include "streaming/text_form.h"
#include "verb.h"

namespace qbtool {
namespace {

void addDrawing(SampleBook& s, qb::NoteNode* parent, const std::u16string& name,
                std::vector<uint8_t> content) {
    qb::NoteNode* n = s.addNote(parent, qb::nkDrawing, name);
    n->record.ContentStream = std::move(content);
}

void contribute(SampleBook& s) {
    qb::NoteNode* drawings = s.addNote(nullptr, qb::nkNotebook, u"Drawings");
    addDrawing(s, drawings, u"Every block class and fill",
               qb::drawing::makeShowcaseDocument().WriteBinary());
    addDrawing(s, drawings, u"A hundred connected blocks",
               qb::drawing::makeGeneratedDocument(100).WriteBinary());
    std::string text = qb::streaming::printTextForm(
        qb::streaming::readComponent(qb::drawing::makeGeneratedDocument(8).WriteBinary()).value());
    addDrawing(s, drawings, u"A drawing stored as text", {text.begin(), text.end()});
}

QBTOOL_SAMPLE(70, contribute);

}  // namespace
}  // namespace qbtool
