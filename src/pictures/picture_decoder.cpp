/*
 * Turns stored picture bytes into a QImage, with the decoder chosen either by a numeric format
 * code or by a picture class name. Both entry points lead to readWithQt for the formats Qt reads,
 * or to decodeWith, which calls the project's own readers and converts their pixels. Failures in
 * the helpers are thrown, and the catchError in each entry point turns them into the Result, so
 * the helpers belong inside one.
 */
#include "pictures/picture_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <array>
#include <string>

#include "core/error.h"
#include "pictures/eps_preview.h"
#include "pictures/metafile_decoder.h"
#include "pictures/pcx_reader.h"
#include "pictures/psd_reader.h"
#include "pictures/psp_reader.h"
#include "pictures/sgi_reader.h"

namespace qb {
namespace {

// None marks a class that is recognised but cannot be decoded, so that the error can name its
// format.
enum class Decoder { Qt, Psd, Psp, Pcx, Sgi, Eps, Metafile, None };

struct PictureClass {
    std::string_view name;
    Decoder decoder;
    const char* format;  // the Qt reader's format, or a name for messages
};

// For Qt entries the third field is handed to QImageReader and must be a format name it knows; for
// the rest it appears in messages. Names are compared exactly, including case.
constexpr std::array kPictureClasses{
    PictureClass{"TBitmap", Decoder::Qt, "bmp"},
    PictureClass{"TJPEGImage", Decoder::Qt, "jpeg"},
    PictureClass{"TPNGObject", Decoder::Qt, "png"},
    PictureClass{"TGIFImage", Decoder::Qt, "gif"},
    PictureClass{"TIcon", Decoder::Qt, "ico"},
    PictureClass{"TTargaGraphic", Decoder::Qt, "tga"},
    PictureClass{"TTIFFGraphic", Decoder::Qt, "tiff"},
    PictureClass{"TPPMGraphic", Decoder::Qt, "ppm"},
    PictureClass{"TPSDGraphic", Decoder::Psd, "Photoshop"},
    PictureClass{"TPSPGraphic", Decoder::Psp, "Paint Shop Pro"},
    PictureClass{"TPCXGraphic", Decoder::Pcx, "PCX"},
    PictureClass{"TSGIGraphic", Decoder::Sgi, "SGI"},
    PictureClass{"TEPSGraphic", Decoder::Eps, "EPS"},
    PictureClass{"TMetafile", Decoder::Metafile, "metafile"},
    PictureClass{"TRLAGraphic", Decoder::None, "RLA"},
    PictureClass{"TCUTGraphic", Decoder::None, "Dr. Halo CUT"},
    PictureClass{"TAutodeskGraphic", Decoder::None, "Autodesk"},
    PictureClass{"TPCDGraphic", Decoder::None, "Photo CD"},
};

QImage toQImage(const ArgbImage& image) {
    QImage out(image.width, image.height, QImage::Format_ARGB32);
    // Copied row by row through scanLine, since QImage decides where its rows start.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(&image.pixels[static_cast<size_t>(y) * image.width], image.width,
                    reinterpret_cast<uint32_t*>(out.scanLine(y)));
    return out;
}

// Keeps the reader's own 32-bit form, so that the common formats cost no conversion.
QImage as32Bit(QImage image) {
    switch (image.format()) {
        case QImage::Format_ARGB32:
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32_Premultiplied:
            return image;
        default:
            return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                 : QImage::Format_RGB32);
    }
}

QImage readWithQt(std::span<const uint8_t> bytes, const char* format) {
    // fromRawData does not copy, so the bytes must outlive the reader; they do, as reading ends
    // within this call.
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Holds Qt to the named format, so bytes of another format are an error instead of being
    // detected by content.
    reader.setAutoDetectImageFormat(false);
    QSize size = reader.size();
    // Refuses an oversized picture before its pixels are decoded. Not every format can tell its
    // size in advance, hence the second check after reading.
    if (size.isValid()) checkPictureSize(size.width(), size.height(), -1, "the picture");
    QImage image;
    if (!reader.read(&image))
        throw Error(ErrorCode::NotAPicture, -1,
                    std::string("the ") + format +
                        " picture cannot be decoded: " + reader.errorString().toStdString());
    checkPictureSize(image.width(), image.height(), -1, "the picture");
    return as32Bit(std::move(image));
}

QImage decodeWith(Decoder decoder, const char* format, std::span<const uint8_t> bytes) {
    switch (decoder) {
        case Decoder::Qt:
            return readWithQt(bytes, format);
        case Decoder::Psd:
            return toQImage(readPsdComposite(bytes).value());
        case Decoder::Psp:
            return toQImage(readPspComposite(bytes).value());
        case Decoder::Pcx:
            return toQImage(readPcx(bytes).value());
        case Decoder::Sgi:
            return toQImage(readSgi(bytes).value());
        case Decoder::Eps:
            // The preview is a span into the same bytes, so the TIFF is read in place.
            return readWithQt(findEpsTiffPreview(bytes).value(), "tiff");
        case Decoder::Metafile:
            // Without a size argument the metafile is drawn at its own size.
            return decodeMetafile(bytes).value();
        case Decoder::None:
            break;
    }
    throw Error(ErrorCode::Unsupported, -1,
                std::string(format) + " pictures are not supported by this reader");
}

// A null result means that Qt is not used for the code; DecodePicture then still tries PSD and
// PSP.
const char* qtFormatOfCode(int code) {
    switch (code) {
        case kPictureBmp:
            return "bmp";
        case kPictureJpeg:
            return "jpeg";
        case kPicturePng:
            return "png";
        case kPictureGif:
            return "gif";
        default:
            return nullptr;
    }
}

}  // namespace

Result<std::optional<QImage>> DecodePicture(int code, std::span<const uint8_t> stream) {
    // The return type is spelled out because the branches return both nullopt and QImage, from
    // which a lambda cannot deduce one type.
    return catchError([&]() -> std::optional<QImage> {
        if (stream.empty()) return std::nullopt;
        if (const char* format = qtFormatOfCode(code)) return readWithQt(stream, format);
        if (code == kPicturePsd) return decodeWith(Decoder::Psd, "Photoshop", stream);
        if (code == kPicturePsp) return decodeWith(Decoder::Psp, "Paint Shop Pro", stream);
        return std::nullopt;
    });
}

Result<QImage> decodePictureOfClass(std::string_view className, std::span<const uint8_t> stream) {
    return catchError([&] {
        for (const auto& known : kPictureClasses) {
            if (known.name != className) continue;
            // Checked after the name matches, so an empty stream of an unknown class is
            // Unsupported and not Truncated. DecodePicture instead treats an empty stream as no
            // picture.
            if (stream.empty())
                throw Error(ErrorCode::Truncated, 0,
                            std::string("the ") + known.format + " picture is empty");
            return decodeWith(known.decoder, known.format, stream);
        }
        throw Error(ErrorCode::Unsupported, -1,
                    "no decoder knows the picture class '" + std::string(className) + "'");
    });
}

}  // namespace qb
