#include "qt_convert_artist.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>

#include "drawing/painter/block_painter.h"
#include "drawing/viewer/karu_dtp.h"
#include "drawing/viewer/karu_paint.h"
#include "notes/qt/note_model.h"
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
    generator.setViewBox(QRect(QPoint(0, 0), size));
    QPainter painter(&generator);
    paint(painter);
    painter.end();
    return WebFile{withoutVectorEffects(bytes.toStdString()), "svg", "image/svg+xml"};
}

// The whole drawing; nothing when it has nothing to draw.
std::optional<WebFile> documentSvg(const qb::drawing::BlockDocument& document) {
    const QSize size = qb::drawing::renderedSize(document, 1);
    if (size.isEmpty()) return std::nullopt;
    return svgOf(size,
                 [&](QPainter& painter) { qb::drawing::paintDocument(painter, document, 1); });
}

std::optional<WebFile> overviewSvg(const qb::Book& book, const qb::notes::NotebookNote& notebook) {
    qb::TMindscape overview;
    overview.ReadOnly = true;
    overview.resize(kOverviewSize);
    qb::fillOverview(overview, notebook, qb::bookOverviewContext(book, overview));
    return svgOf(kOverviewSize, [&](QPainter& painter) { overview.render(&painter); });
}

}  // namespace

std::optional<WebFile> QtNoteArtist::webPicture(std::string_view className,
                                                std::span<const uint8_t> bytes) {
    auto decoded = qb::decodePictureOfClass(className, bytes);
    if (!decoded) return std::nullopt;
    return pngOf(decoded.value());
}

std::optional<WebFile> QtNoteArtist::drawNote(const qb::Book& book, const qb::NoteNode& node,
                                              qb::Diagnostics& problems) {
    qb::notes::ReadNote read = qb::notes::readNote(book, node);
    if (read.failure)
        throw qb::Error(read.failure->code, read.failure->offset, read.failure->message);
    problems.insert(problems.end(), read.problems.begin(), read.problems.end());
    return std::visit(
        qb::notes::Overloaded{
            [&](const qb::notes::DrawingModel& drawing) { return documentSvg(*drawing); },
            [&](const qb::notes::NotebookNote& notebook) { return overviewSvg(book, notebook); },
            [](const qb::notes::PictureNote& picture) { return pngOf(picture.picture); },
            // A page is the converter's own; a note without content draws nothing.
            [](const qb::notes::RichTextModel&) -> std::optional<WebFile> { return std::nullopt; },
            [](const qb::notes::NoContent&) -> std::optional<WebFile> { return std::nullopt; },
        },
        read.model);
}

// Read by the control itself, as the page reads it.
std::optional<WebFile> QtNoteArtist::drawControl(const qb::rich::Control& control,
                                                 qb::Diagnostics& problems) {
    qb::streaming::Object record;
    record.className = control.className;
    record.properties = control.properties;
    switch (qb::rich::controlKindOf(control.className)) {
        case qb::rich::ControlKind::Drawing: {
            qb::drawing::TKaruDTP drawing;
            drawing.applyStoredProperties(record);
            if (!drawing.document()) return std::nullopt;
            problems.insert(problems.end(), drawing.document()->diagnostics.begin(),
                            drawing.document()->diagnostics.end());
            return documentSvg(*drawing.document());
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
