/*
 * Turns pictures, drawings, overviews and doodles into files a web page can show. Bitmaps end in
 * pngOf and painted content in svgOf, each giving a WebFile with its bytes, extension and media
 * type. drawNote chooses by the note's kind and drawControl by the control's class, and drawings
 * from both meet in documentSvg. An empty optional means there is no picture; reading troubles are
 * added to the caller's `problems`, except in webPicture, which has no such list.
 */
#include "qt_convert_artist.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>

#include "core/code_page.h"
#include "drawing/block_document.h"
#include "drawing/painter/block_painter.h"
#include "drawing/viewer/karu_dtp.h"
#include "drawing/viewer/karu_paint.h"
#include "overview/mindscape.h"
#include "overview/notebook_overview.h"
#include "pictures/picture_decoder.h"
#include "richtext/control_properties.h"

namespace qbtool {
namespace {

using qb::convert::WebFile;

// The size the overview is laid out in, as `qbtool render` draws it.
constexpr QSize kOverviewSize(800, 600);

std::optional<WebFile> pngOf(const QImage& image) {
    // A null image stands for "nothing to show" here, so callers can pass on a picture without
    // testing it first.
    if (image.isNull()) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return std::nullopt;
    return WebFile{bytes.toStdString(), "png", "image/png"};
}

// Qt writes SVG 1.2 Tiny; EPUB readers expect SVG 1.1, which lacks this one attribute.
std::string withoutVectorEffects(std::string svg) {
    static const std::string kAttribute = " vector-effect=\"";
    // Removing the attribute from <path vector-effect="none" d="..."> leaves <path d="...">. The
    // search goes on from the same position, because the rest of the text has moved up to it.
    for (size_t at = svg.find(kAttribute); at != std::string::npos; at = svg.find(kAttribute, at)) {
        const size_t end = svg.find('"', at + kAttribute.size());
        if (end == std::string::npos) break;
        svg.erase(at, end + 1 - at);
    }
    return svg;
}

// Paints into an SVG document of `size` pixels.
template <typename Paint>
WebFile svgOf(QSize size, Paint paint) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    // With a view box equal to the size, one painter unit is one pixel of the document.
    generator.setViewBox(QRect(QPoint(0, 0), size));
    QPainter painter(&generator);
    paint(painter);
    // The generator completes the document when painting ends, so the bytes must not be read
    // before this call.
    painter.end();
    return WebFile{withoutVectorEffects(bytes.toStdString()), "svg", "image/svg+xml"};
}

// The whole drawing, with what its reading tolerated in `problems` under `noteId`.
std::optional<WebFile> documentSvg(const qb::drawing::BlockDocument& document, int32_t noteId,
                                   qb::Diagnostics& problems) {
    // Each diagnostic is copied, since the document is const and the note identifier has to be
    // replaced. This comes before the size test, so a drawing that yields no picture still reports
    // its problems.
    for (qb::Diagnostic d : document.diagnostics) {
        d.noteId = noteId;
        problems.push_back(std::move(d));
    }
    const QSize size = qb::drawing::renderedSize(document, 1);
    if (size.isEmpty()) return std::nullopt;
    return svgOf(size,
                 [&](QPainter& painter) { qb::drawing::paintDocument(painter, document, 1); });
}

std::optional<WebFile> drawingSvg(const qb::NoteNode& node, qb::Diagnostics& problems) {
    qb::drawing::BlockDocument document;
    document.ReadWithFallbacks(node.record.ContentStream.load(), 0);
    return documentSvg(document, node.record.NoteId, problems);
}

std::optional<WebFile> overviewSvg(const qb::Book& book, const qb::NoteNode& node,
                                   qb::Diagnostics& problems) {
    qb::TMindscape overview;
    overview.ReadOnly = true;
    // The size is set before the overview is filled and rendered, so that layout and SVG share the
    // same 800 by 600 area.
    overview.resize(kOverviewSize);
    qb::OverviewFillContext context;
    // The stored font name is in an ANSI code page and needs converting for Qt. The size is raised
    // to at least 1, as a Qt point size must be above zero.
    context.navigatorFont = QFont(QString::fromStdString(qb::ansiToUtf8(book.navigatorFont.Name)),
                                  std::max(1, book.navigatorFont.Size));
    context.windowColor = overview.palette().color(QPalette::Base);
    qb::fillOverview(overview, node, context, problems);
    return svgOf(kOverviewSize, [&](QPainter& painter) { overview.render(&painter); });
}

std::optional<WebFile> pictureNotePng(const qb::TNoteRecord& note, qb::Diagnostics& problems) {
    // An image note is read as PNG whatever its ImageFormat says; only a doodle's stored format
    // picks the decoder.
    const int code = note.Kind == qb::nkImage ? qb::kPicturePng : note.ImageFormat;
    // There are two ways to get no picture. A failure caught here is reported with the note's
    // identifier, while a decode that succeeds with an empty result gives nothing and adds no
    // problem.
    auto decoded =
        qb::catchError([&] { return qb::DecodePicture(code, note.ContentStream.load()).value(); });
    if (!decoded) {
        problems.push_back({decoded.error().code(), decoded.error().detail(),
                            decoded.error().offset(), note.NoteId});
        return std::nullopt;
    }
    return decoded.value() ? pngOf(*decoded.value()) : std::nullopt;
}

}  // namespace

std::optional<WebFile> QtNoteArtist::webPicture(std::string_view className,
                                                std::span<const uint8_t> bytes) {
    auto decoded = qb::decodePictureOfClass(className, bytes);
    // The error is dropped here, so the caller learns only that there is no picture.
    if (!decoded) return std::nullopt;
    return pngOf(decoded.value());
}

std::optional<WebFile> QtNoteArtist::drawNote(const qb::Book& book, const qb::NoteNode& node,
                                              qb::Diagnostics& problems) {
    switch (node.record.Kind) {
        case qb::nkDrawing:
            return drawingSvg(node, problems);
        case qb::nkNotebook:
            return overviewSvg(book, node, problems);
        case qb::nkImage:
        case qb::nkDoodle:
            return pictureNotePng(node.record, problems);
        // Other kinds have no picture of their own, which is not a problem to report.
        default:
            return std::nullopt;
    }
}

// Read by the control itself, as the page reads it.
std::optional<WebFile> QtNoteArtist::drawControl(const qb::rich::Control& control,
                                                 qb::Diagnostics& problems) {
    // The viewer classes load from a streamed object, so the control's class name and properties
    // are copied into that form.
    qb::streaming::Object record;
    record.className = control.className;
    record.properties = control.properties;
    switch (qb::rich::controlKindOf(control.className)) {
        case qb::rich::ControlKind::Drawing: {
            qb::drawing::TKaruDTP drawing;
            drawing.applyStoredProperties(record);
            if (!drawing.document()) return std::nullopt;
            // A control arrives without the note it sits in, so its problems carry no note
            // identifier.
            return documentSvg(*drawing.document(), qb::Diagnostic::kNoNote, problems);
        }
        case qb::rich::ControlKind::Doodle: {
            qb::drawing::TKaruPaint doodle;
            doodle.applyStoredProperties(record);
            return pngOf(doodle.picture());
        }
        default:
            return std::nullopt;
    }
}

}  // namespace qbtool
