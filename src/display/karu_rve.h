#pragma once

#include "display/page_view.h"
#include "richtext/qt/rich_text_document.h"
#include "streaming/object.h"

namespace qb {

// A read-only rich-text box in the page with its own document; its links are reported
// like the page's own.
class TKaruRVE : public TkaruRichView {
    Q_OBJECT
public:
    explicit TKaruRVE(QWidget* parent = nullptr);

    // Shows the document stored in "KaruRVDocument"; an empty or damaged one shows what
    // could be read.
    void applyStoredProperties(const streaming::Object& record,
                               const rich::BridgeOptions& options = {});
};

}  // namespace qb
