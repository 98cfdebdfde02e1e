/*
 * Recognises a metafile by how its bytes start and renders it onto a transparent image. WMF
 * records are played straight through a painter, while EMF data is first converted to SVG text
 * that Qt renders. Both paths take the caller's size if it is valid and the metafile's own
 * otherwise, and errors thrown on the way become the Result in decodeMetafile.
 */
#include "pictures/metafile_decoder.h"

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>

#include "core/error.h"
#include "pictures/argb_image.h"
#include "pictures/emf_svg.h"
#include "pictures/wmf_frame.h"
#include "pictures/wmf_painter.h"
#include "pictures/wmf_reader.h"

namespace qb {
namespace {

QImage blankPicture(QSize size) {
    // The size may come from the file, so it is checked before the image is allocated.
    checkPictureSize(size.width(), size.height(), -1, "the metafile");
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage drawWmf(std::span<const uint8_t> data, QSize size) {
    WmfLayout layout = layOutWmf(data);
    // QSize() is -1 × -1 and so not valid, but 0 × 0 counts as valid and reaches the size check.
    QImage image = blankPicture(size.isValid() ? size : QSize(layout.width, layout.height));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    WmfPainter canvas(painter, layout.frame, QRectF(QPointF(0, 0), image.size()));
    playWmf(data, canvas);
    return image;
}

QImage drawEmf(std::span<const uint8_t> data, QSize size) {
    EmfSvg emf = convertEmfToSvg(data);
    QSvgRenderer renderer(QByteArray::fromStdString(emf.svg));
    if (!renderer.isValid())
        throw Error(ErrorCode::Inconsistent, -1, "the metafile converts to no valid drawing");
    QImage image = blankPicture(size.isValid() ? size : QSize(emf.width, emf.height));
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), image.size()));
    return image;
}

}  // namespace

bool isMetafile(std::span<const uint8_t> data) {
    return looksLikeWmf(data) || looksLikeEmf(data);
}

Result<QImage> decodeMetafile(std::span<const uint8_t> data, QSize size) {
    return catchError([&] {
        if (looksLikeEmf(data)) return drawEmf(data, size);
        if (looksLikeWmf(data)) return drawWmf(data, size);
        throw Error(ErrorCode::NotAPicture, 0, "not a metafile");
    });
}

}  // namespace qb
