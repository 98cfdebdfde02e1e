/*
 * Turns a record's binary "KaruRVDocument" property into the document of a framed rich-text view;
 * a record without one leaves the present document alone.
 */
#include "display/karu_rve.h"

#include "drawing/text_compare.h"
#include "richtext/control_properties.h"

namespace qb {

TKaruRVE::TKaruRVE(QWidget* parent) : TkaruRichView(parent) {
    setFrameShape(QFrame::Box);
}

void TKaruRVE::applyStoredProperties(const streaming::Object& record,
                                     const rich::BridgeOptions& options) {
    for (const auto& p : record.properties)
        if (drawing::sameTextAscii(p.path, "KaruRVDocument") &&
            p.value.type == streaming::ValueType::Binary)
            setPageDocument(
                rich::buildTextDocument(rich::loadControlPage(p.value.toBinary()), options));
}

}  // namespace qb
