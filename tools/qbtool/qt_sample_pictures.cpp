// The sample book's overviews and pictures: notebooks with placed and arranged cells,
// shadows, thumbnails and a background picture in each mode, and doodle and image notes
// in every picture format the reader decodes.
#include <QBuffer>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "book/note_record.h"
#include "pictures/gif_writer.h"
#include "pictures/psd_writer.h"
#include "pictures/psp_writer.h"
#include "qt_note_renderer.h"
#include "sample_book.h"
#include "verb.h"

namespace qbtool {
namespace {

using Bytes = std::vector<uint8_t>;

QImage picture(int width, int height, QColor from, QColor to, const QString& label) {
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. Clearing it first lets colours with an alpha value
    // blend with nothing and keep their translucency.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    if (label.isEmpty()) {  // a plain tile for backgrounds
        painter.end();
        return image;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 255, 255, 160));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawEllipse(QRectF(width * 0.1, height * 0.1, width * 0.8, height * 0.8));
    // The font follows the height, 16 points for 200 pixels, but stops at 6: a height of 48 would
    // give only 4.
    painter.setFont(QFont("DejaVu Sans", std::max(6, height / 12)));
    painter.drawText(image.rect(), Qt::AlignCenter, label);
    painter.end();
    return image;
}

// Encodes in memory through Qt, so `format` must be one that Qt can write; the other formats go
// through argbOf and the writers in qb.
Bytes encoded(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return {data.begin(), data.end()};
}

qb::ArgbImage argbOf(const QImage& source) {
    // Conversion to a plain 32-bit format first gives the loop one pixel layout to read, whatever
    // the source had.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    qb::ArgbImage out = qb::makeArgbImage(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) out.at(x, y) = image.pixel(x, y);
    return out;
}

// Always 48 by 32 and BMP; the gradient runs from the colour to one with its brightness divided by
// 1.5.
Bytes thumbnail(QColor color, const QString& label) {
    return encoded(picture(48, 32, color, color.darker(150), label), "bmp");
}

Bytes rtfPage(const std::string& text) {
    // The text goes in as it is, so a caller must escape braces and backslashes itself. RTF counts
    // font sizes in half points, so \fs20 is 10 points.
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Verdana;}}\\f0\\fs20 " + text + "\\par}";
    return {rtf.begin(), rtf.end()};
}

// Adds a page with fixed RTF text and returns its node, so that callers can go on to set cell
// fields on it.
qb::NoteNode* addPage(SampleBook& s, qb::NoteNode* parent, const std::u16string& name,
                      const std::u16string& description) {
    qb::NoteNode* node = s.addNote(parent, qb::nkRichText, name);
    // The format must match the bytes stored next, which are RTF.
    node->record.ContentFormat = qb::kContentRtf;
    node->record.ContentStream = rtfPage("A page reached from an overview.");
    node->record.changeRare().Description = description;
    return node;
}

// The callers' titles show what `mode` selects: 0 for tiles that scroll, 1 for fixed tiles, 2 for
// a centred picture and 3 for a stretched one. The background is stored as PNG in the notebook's
// own content stream.
qb::NoteNode* addNotebook(SampleBook& s, qb::NoteNode* parent, const std::u16string& name,
                          int32_t mode, const QImage& background, bool arranged) {
    qb::NoteNode* notebook = s.addNote(parent, qb::nkNotebook, name);
    notebook->record.changeRare().OverviewAutoArrange = arranged ? 1 : 0;
    notebook->record.changeRare().OverviewPictureMode = mode;
    // The value is too large for a signed 32-bit integer, so the cast keeps its bits and stores a
    // negative number.
    notebook->record.changeRare().OverviewColor = static_cast<int32_t>(0xFFF4F1E8);
    notebook->record.ContentStream = encoded(background, "png");
    return notebook;
}

void placedCells(SampleBook& s, qb::NoteNode* parent) {
    qb::NoteNode* notebook =
        addNotebook(s, parent, u"Cells placed by hand (tiles that scroll)", 0,
                    picture(40, 40, QColor(0xDDE6F0), QColor(0xC8D4E4), ""), false);
    // A border of 0 also turns CellShowBorder off below. The last cell reaches from (900, 700) to
    // (1060, 790), outside an 800 by 600 window, so that there is something to scroll to.
    struct Cell {
        const char16_t* name;
        int left, top, width, height;
        uint32_t header;
        bool shadow;
        int border;
    } cells[] = {
        {u"Plain cell", 40, 30, 140, 90, 0xFFFFFF00, false, 2},
        {u"With a soft shadow", 240, 40, 160, 100, 0xFF9FD0FF, true, 1},
        {u"Blue shadow, no border", 460, 60, 150, 90, 0xFFFFC0A0, true, 0},
        {u"Thick border", 80, 200, 180, 110, 0xFFB0F0B0, false, 4},
        {u"Far away: scroll to see me", 900, 700, 160, 90, 0xFFE0E0E0, true, 2},
    };
    for (const auto& c : cells) {
        qb::TNoteRecord& note = addPage(s, notebook, c.name,
                                        u"A cell at its stored place, with a "
                                        u"thumbnail and a text that wraps.")
                                    ->record;
        note.changeRare().CellLeft = c.left;
        note.changeRare().CellTop = c.top;
        note.changeRare().CellWidth = c.width;
        note.changeRare().CellHeight = c.height;
        note.changeRare().CellHeaderColor = c.header;
        note.changeRare().CellShowShadow = c.shadow;
        note.changeRare().CellShowBorder = c.border > 0;
        note.changeRare().CellBorderWidth = c.border;
        // The empty label gives a plain gradient in the header's colour.
        note.changeRare().ThumbnailStream = thumbnail(QColor::fromRgba(c.header), "");
    }
    // The indexes follow the order of the table above: 2 is the cell with the blue shadow and 3
    // the one with the thick border. Reordering the table, or adding a page before the loop, would
    // style the wrong cells.
    notebook->children()[2]->record.changeRare().CellShadowColor = 0xFF2040C0;
    notebook->children()[2]->record.changeRare().CellShadowOpacity = 200;
    qb::TNoteRecord& styled = notebook->children()[3]->record;
    styled.changeRare().CaptionFontName = "DejaVu Serif";
    styled.changeRare().CaptionFontSize = 11;
    styled.changeRare().CaptionBold = true;
    styled.changeRare().CaptionItalic = true;
    // Red sits in the lowest byte here, unlike the header colours above, where the lowest byte is
    // blue.
    styled.changeRare().CaptionFontColor = 0x000000C0;  // dark red
    // Added after the indexed cells so that it does not shift them, and given no position, size or
    // border.
    addPage(s, notebook, u"No stored place: in the column", u"Left or top below 1.");
}

void arrangedCells(SampleBook& s, qb::NoteNode* parent) {
    qb::NoteNode* notebook =
        addNotebook(s, parent, u"Cells arranged in rows (fixed tiles)", 1,
                    picture(32, 32, QColor(0xF0E6D8), QColor(0xE4D4BC), ""), true);
    // Fourteen notes run from A (i = 1) to N (i = 14). Even ones get a shadow, and 3, 6, 9 and 12
    // a thumbnail.
    for (int i = 1; i <= 14; ++i) {
        qb::TNoteRecord& note =
            addPage(s, notebook, u"Arranged note " + std::u16string(1, u'A' + i - 1),
                    u"Resize the window: the cells flow into rows.")
                ->record;
        note.changeRare().CellShowShadow = i % 2 == 0;
        // The hue goes from 25 to 350 in steps of 25 and so stays below Qt's limit of 360; more
        // than 14 notes would need a smaller step.
        note.changeRare().CellHeaderColor = QColor::fromHsv(i * 25, 90, 255).rgba();
        if (i % 3 == 0) note.changeRare().ThumbnailStream = thumbnail(QColor(0x60A0E0), "");
    }
}

// Both notebooks arrange their cells themselves, so the pages need no stored places. The stretched
// picture is made small, 64 by 48, so that the enlargement shows.
void backgroundModes(SampleBook& s, qb::NoteNode* parent) {
    qb::NoteNode* centred =
        addNotebook(s, parent, u"A centred background picture", 2,
                    picture(320, 200, QColor(0xFFE0A0), QColor(0xE08040), "centred"), true);
    qb::NoteNode* stretched =
        addNotebook(s, parent, u"A stretched background picture", 3,
                    picture(64, 48, QColor(0xA0E0C0), QColor(0x40A080), "stretched"), true);
    for (qb::NoteNode* notebook : {centred, stretched})
        for (const char16_t* name : {u"First", u"Second", u"Third"})
            addPage(s, notebook, name, u"A cell over the background picture.");
}

void pictureNotes(SampleBook& s, qb::NoteNode* parent) {
    qb::NoteNode* notebook = s.addNote(parent, qb::nkNotebook, u"Pictures in every format");
    notebook->record.changeRare().OverviewAutoArrange = 1;
    struct Doodle {
        const char16_t* name;
        int32_t format;
        QColor color;
    } doodles[] = {
        {u"Doodle (BMP)", qb::kPictureBmp, QColor(0x4080C0)},
        {u"Doodle (JPEG, larger than the window)", qb::kPictureJpeg, QColor(0xC04080)},
        {u"Doodle (PNG)", qb::kPicturePng, QColor(0x40C080)},
        {u"Doodle (GIF)", qb::kPictureGif, QColor(0xC0A040)},
        {u"Doodle (Photoshop)", qb::kPicturePsd, QColor(0x8040C0)},
        {u"Doodle (Paint Shop Pro)", qb::kPicturePsp, QColor(0x40A0A0)},
    };
    for (const auto& d : doodles) {
        qb::TNoteRecord& note = s.addNote(notebook, qb::nkDoodle, d.name)->record;
        // The JPEG is 1400 by 1000 and the others 360 by 240, so one doodle is larger than a usual
        // window.
        const bool large = d.format == qb::kPictureJpeg;
        const QImage image = picture(large ? 1400 : 360, large ? 1000 : 240, d.color,
                                     d.color.lighter(170), QString::fromUtf16(d.name));
        // This code and the bytes stored in the switch must agree, because the code picks the
        // decoder when the doodle is read.
        note.ImageFormat = d.format;
        // The thumbnail is BMP whatever the doodle's format. Scaling ignores proportions by
        // default: 360 by 240 fits 48 by 32 exactly, while the larger JPEG is squeezed a little.
        note.changeRare().ThumbnailStream = encoded(image.scaled(48, 32), "bmp");
        switch (d.format) {
            case qb::kPictureBmp:
                note.ContentStream = encoded(image, "bmp");
                break;
            case qb::kPictureJpeg:
                note.ContentStream = encoded(image, "jpeg");
                break;
            case qb::kPicturePng:
                note.ContentStream = encoded(image, "png");
                break;
            case qb::kPictureGif:
                // Qt reads GIF but does not write it, hence the separate writer.
                note.ContentStream = qb::writeGif(argbOf(image));
                break;
            case qb::kPicturePsd:
                note.ContentStream = qb::writePsdFromArgb(argbOf(image), true);
                break;
            // Handles Paint Shop Pro, the one format left in the table. A new format needs its own
            // case, or it would be stored with these bytes under its own code.
            default: {
                qb::PspDocument psp{image.width(), image.height(), 2, {}, {}};
                psp.layers.push_back({0, 0, argbOf(image)});
                // A second, smaller layer at (40, 40) makes the reader combine layers and not just
                // show the first.
                psp.layers.push_back(
                    {40, 40, argbOf(picture(120, 80, Qt::white, Qt::yellow, "layer")), 160});
                note.ContentStream = qb::writePsp(psp);
            }
        }
    }
    // Alpha runs from 90 to 220 out of 255, about 35 to 86 percent, so whatever lies behind the
    // picture shows through unevenly.
    QImage translucent =
        picture(300, 200, QColor(0, 120, 255, 90), QColor(255, 60, 0, 220), "PNG with alpha");
    qb::TNoteRecord& image =
        s.addNote(notebook, qb::nkImage, u"Image note (PNG with alpha)")->record;
    // No ImageFormat is set, as image notes are read as PNG regardless.
    image.ContentStream = encoded(translucent, "png");
    s.addNote(notebook, qb::nkImage, u"Empty image note (blank 400 x 400)");
    s.addNote(notebook, qb::nkDoodle, u"Doodle of an unknown format (shows nothing)")
        ->record.ImageFormat = 104;
}

// A landscape, for the first image note a new reader clicks.
QImage landscape() {
    QImage image(480, 300, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(0x3A7BD5));
    sky.setColorAt(1, QColor(0xCFE8FF));
    // The opaque sky covers the whole image, so no fill is needed before it.
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFFD54F));
    painter.drawEllipse(QPointF(380, 70), 36, 36);
    QPainterPath far, near;
    // Each hill is a curve from the left edge to the right, closed along the bottom at y = 300 so
    // that it can be filled.
    far.moveTo(0, 210);
    far.cubicTo(120, 140, 220, 230, 480, 170);
    far.lineTo(480, 300);
    far.lineTo(0, 300);
    near.moveTo(0, 260);
    near.cubicTo(160, 200, 300, 290, 480, 240);
    near.lineTo(480, 300);
    near.lineTo(0, 300);
    // The far hill goes first, so that the near one covers its foot.
    painter.fillPath(far, QColor(0x6A9F58));
    painter.fillPath(near, QColor(0x3E7B3A));
    painter.end();
    return image;
}

// Strokes on white, as drawn by hand with the doodle pen: a house under a tree.
QImage doodle() {
    QImage image(360, 260, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x8B4513), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The walls and roof are one open line, from the ground at the left over the peak at (130, 90)
    // and down to the right.
    painter.drawPolyline(QPolygonF({{60, 220}, {62, 140}, {130, 90}, {200, 138}, {198, 222}}));
    painter.drawLine(QPointF(58, 222), QPointF(300, 222));
    painter.setPen(QPen(QColor(0x1565C0), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawRect(QRectF(110, 170, 36, 50));
    painter.setPen(QPen(QColor(0x2E7D32), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(265, 222), QPointF(262, 150));
    QPainterPath crown;
    // The crown starts and ends at (262, 150), the top of the trunk. No brush is set, so only its
    // outline is drawn.
    crown.moveTo(262, 150);
    crown.cubicTo(210, 150, 220, 70, 262, 70);
    crown.cubicTo(310, 60, 320, 150, 262, 150);
    painter.drawPath(crown);
    painter.end();
    return image;
}

// The image and doodle notes of the frame's "Every kind of note", the first ones a new
// reader meets, get real pictures.
void fillFirstPictureNotes(SampleBook& s) {
    // Notes are found by their exact names, so they must already be in the book. A renamed note is
    // passed over without a word and keeps the content it had.
    s.book.notes.forEach([](qb::NoteNode& n) {
        if (n.record.Name == u"An image note") n.record.ContentStream = encoded(landscape(), "png");
        if (n.record.Name == u"A doodle note") n.record.ContentStream = encoded(doodle(), "png");
    });
}

void contribute(SampleBook& s) {
    // Drawing text with Qt needs an application object, so this comes before the first picture is
    // made.
    ensureQtApplication();
    fillFirstPictureNotes(s);
    // A null parent puts the notebook at the top level; the four groups below are added inside it
    // in the order of the calls.
    qb::NoteNode* top = s.addNote(nullptr, qb::nkNotebook, u"Overviews and pictures");
    top->record.Expanded = true;
    top->record.changeRare().OverviewAutoArrange = 1;
    top->record.changeRare().CellShowShadow = true;
    placedCells(s, top);
    arrangedCells(s, top);
    backgroundModes(s, top);
    pictureNotes(s, top);
}

QBTOOL_SAMPLE(40, contribute);

}  // namespace
}  // namespace qbtool
