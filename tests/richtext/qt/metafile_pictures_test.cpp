// Metafile pictures of RTF and RVF documents drawn through the bridge.
#include <gtest/gtest.h>

#include <QColor>
#include <string>

#include "pictures/sample_metafiles.h"
#include "richtext/note_content.h"
#include "richtext/qt/rich_text_document.h"
#include "richtext/rvf_writer.h"

namespace qb::rich {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes the picture as hexadecimal text, two digits to a byte, high half first: 0x4F becomes
// "4f". The goal sizes are in twips, 1440 to the inch, so the picture is an inch wide and half an
// inch high, which is 96 × 48 pixels at 96 per inch. The kind is a control word with its
// backslash.
Bytes rtfWithPicture(const char* kind, const Bytes& picture) {
    std::string rtf = std::string("{\\rtf1\\ansi {\\pict") + kind + "\\picwgoal1440\\pichgoal720 ";
    static constexpr char kDigits[] = "0123456789abcdef";
    for (uint8_t b : picture) rtf += {kDigits[b >> 4], kDigits[b & 15]};
    rtf += "}\\par}";
    return Bytes(rtf.begin(), rtf.end());
}

Bytes rvfWithPicture(const Bytes& picture) {
    Document document;
    document.append(Picture{"TMetafile", picture, true, ObjectVAlign::Baseline});
    return writeRvf(document, nullptr);
}

// Counts the pixels whose differences in red, green and blue add up to less than 30, which lets
// slightly blended edges count. Against pure red, (250, 10, 5) differs by 20 and counts; (240, 10,
// 10) differs by 35 and does not.
int countNear(const QImage& image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QColor c = image.pixelColor(x, y);
            n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                     std::abs(c.blue() - colour.blue()) <
                 30;
        }
    return n;
}

TEST(RichTextMetafiles, MetafilePicturesAreDrawnWithTheirColours) {
    struct Case {
        const char* name;
        int format;
        Bytes content;
    } cases[] = {
        {"RTF \\wmetafile8", kContentRtf, rtfWithPicture("\\wmetafile8", sampleWmf(false))},
        {"RTF \\emfblip", kContentRtf, rtfWithPicture("\\emfblip", sampleEmf())},
        {"RVF TMetafile, placeable WMF", 0, rvfWithPicture(sampleWmf(true))},
        {"RVF TMetafile, EMF", 0, rvfWithPicture(sampleEmf())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RichPage page = loadPage(c.format, c.content);
        QImage image = renderPage(page, 300);
        // The picture is 96 × 48 pixels: a red square of 48 and a blue circle of 48.
        EXPECT_GT(countNear(image, Qt::red), 2000);
        // A circle 48 across covers about 1810 pixels; the limit leaves room for its blended edge.
        EXPECT_GT(countNear(image, Qt::blue), 1500);
        // The full square is 48 × 48 = 2304 pixels. The upper limit catches a picture drawn too
        // large, or red spilling outside the square.
        EXPECT_LT(countNear(image, Qt::red), 2500);
    }
}

}  // namespace
}  // namespace qb::rich
