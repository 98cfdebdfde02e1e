#pragma once

#include <QImage>
#include <QTextDocument>
#include <QTextFormat>
#include <functional>
#include <memory>

#include "richtext/rich_page.h"

// The bridge from the rich-text model to Qt: a QTextDocument that looks like the page
// did. Checkpoints become anchor names, links become anchors whose href is the link
// target (the tag, else the text), pictures become image resources, bullets and
// hotspots come from the page's image list, controls become inline objects the display
// layer can fill with widgets (a labelled placeholder is drawn until then), horizontal
// lines become rules and page breaks red rules. Footnote and endnote texts follow the
// document under a short rule; a note's mark is a link to "#" and the anchor of its
// text, and the number in the text links back the same way.
namespace qb::rich {

// Char format object type and properties of a control's inline object.
inline constexpr int kControlObjectType = QTextFormat::UserObject + 1;
inline constexpr int kControlClassProperty = QTextFormat::UserProperty + 1;  // QString
inline constexpr int kControlItemProperty = QTextFormat::UserProperty + 2;   // item index
inline constexpr int kControlSizeProperty = QTextFormat::UserProperty + 3;   // QSizeF
// The model's control (a `const Control*` as quintptr), valid while the page lives.
inline constexpr int kControlModelProperty = QTextFormat::UserProperty + 4;

struct BridgeOptions {
    // Images of the application's image list for bullets and hotspots; a null image
    // (or no function) draws a small placeholder.
    std::function<QImage(int imageListTag, int index)> imageList;
    // Margins when the document brings no layout (the page viewer's own).
    int leftMargin = 10, rightMargin = 10, topMargin = 5, bottomMargin = 5;
    // Text sizes are scaled by this, as zoomedSize says.
    int zoomPercent = 100;
    // Turns the text format of each style into the one the page shows (other reading
    // colours), once per style; `page` is the book's colour of the page it is drawn on.
    // None shows the book's formats.
    std::function<void(QTextCharFormat& format, const QColor& page)> showStyle;
};

// Builds the document; the caller owns it. Controls draw as placeholders through a
// handler registered on the document's layout.
std::unique_ptr<QTextDocument> buildTextDocument(const RichPage& page,
                                                 const BridgeOptions& options = {});

// Lays the page out at `width` pixels and paints it, background included.
QImage renderPage(const RichPage& page, int width, const BridgeOptions& options = {});

// A control that shows no content of its own: a grey framed box with `label`.
void drawControlPlaceholder(QPainter& painter, const QRectF& rect, const QString& label);

// The picture an item stores, decoded; a null image when it cannot be decoded.
QImage decodeItemPicture(const std::string& className, const std::vector<uint8_t>& data);

}  // namespace qb::rich
