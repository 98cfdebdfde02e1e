#include "display/page_colors.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <functional>
#include <vector>

namespace qb {
namespace {

using ColorMap = std::function<QColor(const QColor&)>;

// Where a format keeps the book's own value of property `id` while it shows another.
int keptProperty(int id) {
    return QTextFormat::UserProperty + 0x10000 + id;
}

const int kBorderBrushes[] = {
    QTextFormat::FrameBorderBrush,           QTextFormat::TableCellTopBorderBrush,
    QTextFormat::TableCellBottomBorderBrush, QTextFormat::TableCellLeftBorderBrush,
    QTextFormat::TableCellRightBorderBrush,
};

// The book's brush of property `id`: the kept one while the format shows another.
// NoBrush when the book sets none.
QBrush bookBrush(const QTextFormat& f, int id) {
    const int kept = keptProperty(id);
    return f.hasProperty(kept) ? f.brushProperty(kept) : f.brushProperty(id);
}

// Shows property `id` as the book has it (`map` empty) or mapped; a book brush that is
// not a plain colour (a background picture) stays as it is. `unset` is the colour an
// unset property shows, mapped too when valid (text the book leaves black).
void showBrush(QTextFormat& f, int id, const ColorMap& map, const QColor& unset = {}) {
    const int kept = keptProperty(id);
    const QBrush book = bookBrush(f, id);
    if (!map) {
        if (!f.hasProperty(kept)) return;
        if (book.style() == Qt::NoBrush)
            f.clearProperty(id);
        else
            f.setProperty(id, book);
        f.clearProperty(kept);
        return;
    }
    QBrush shown = book;
    if (book.style() == Qt::NoBrush && unset.isValid()) shown = QBrush(unset);
    if (shown.style() != Qt::SolidPattern) return;
    shown.setColor(map(shown.color()));
    if (!f.hasProperty(kept)) f.setProperty(kept, book);
    f.setProperty(id, shown);
}

ColorMap backgroundMap(ReadingColors colors) {
    if (!colors.dark) return {};
    return [](const QColor& c) { return darkReadingColor(c); };
}

// The book's background of the innermost frame, table or cell around `position`.
QColor bookFrameBackground(const QTextDocument& page, int position) {
    for (QTextFrame* frame = page.frameAt(position); frame; frame = frame->parentFrame()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            const QTextTableCell cell = table->cellAt(position);
            if (cell.isValid()) {
                const QBrush b = bookBrush(cell.format(), QTextFormat::BackgroundBrush);
                if (b.style() == Qt::SolidPattern) return b.color();
            }
        }
        const QBrush b = bookBrush(frame->frameFormat(), QTextFormat::BackgroundBrush);
        if (b.style() == Qt::SolidPattern) return b.color();
    }
    return Qt::white;
}

void recolourFrame(QTextFrame& frame, const ColorMap& map) {
    QTextFrameFormat f = frame.frameFormat();
    showBrush(f, QTextFormat::BackgroundBrush, map);
    for (int id : kBorderBrushes) showBrush(f, id, map);
    frame.setFrameFormat(f);
    if (auto* table = qobject_cast<QTextTable*>(&frame)) {
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                if (!cell.isValid() || cell.row() != r || cell.column() != c) continue;
                QTextCharFormat cf = cell.format();
                showBrush(cf, QTextFormat::BackgroundBrush, map);
                for (int id : kBorderBrushes) showBrush(cf, id, map);
                cell.setFormat(cf);
            }
    }
    for (QTextFrame* child : frame.childFrames()) recolourFrame(*child, map);
}

// A dimmed copy of the picture named `name`, added to the page once.
QString dimmedPictureName(QTextDocument& page, const QString& name) {
    const QString dimmed = QStringLiteral("dimmed:") + name;
    if (page.resource(QTextDocument::ImageResource, QUrl(dimmed)).isNull()) {
        const QImage picture =
            page.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
        page.addResource(QTextDocument::ImageResource, QUrl(dimmed), dimmedPicture(picture));
    }
    return dimmed;
}

void showPicture(QTextDocument& page, QTextCharFormat& f, bool dim) {
    if (!f.isImageFormat()) return;
    const int kept = keptProperty(QTextFormat::ImageName);
    if (!dim) {
        if (!f.hasProperty(kept)) return;
        f.setProperty(QTextFormat::ImageName, f.stringProperty(kept));
        f.clearProperty(kept);
        return;
    }
    if (!f.hasProperty(kept)) f.setProperty(kept, f.stringProperty(QTextFormat::ImageName));
    f.setProperty(QTextFormat::ImageName, dimmedPictureName(page, f.stringProperty(kept)));
}

struct Run {
    int start, length;
    QTextCharFormat format;
    QColor background;  // the book's colour the run is drawn on
};

std::vector<Run> runsOf(const QTextDocument& page, const QTextBlock& block) {
    std::vector<Run> runs;
    const QBrush blockBack = bookBrush(block.blockFormat(), QTextFormat::BackgroundBrush);
    const QColor around = blockBack.style() == Qt::SolidPattern
                              ? blockBack.color()
                              : bookFrameBackground(page, block.position());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QBrush own = bookBrush(fragment.charFormat(), QTextFormat::BackgroundBrush);
        runs.push_back({fragment.position(), fragment.length(), fragment.charFormat(),
                        own.style() == Qt::SolidPattern ? own.color() : around});
    }
    return runs;
}

void recolourRun(QTextDocument& page, Run& run, ReadingColors colors) {
    const ColorMap backgrounds = backgroundMap(colors);
    ColorMap text;
    if (colors.dark) {
        const QColor back = darkReadingColor(run.background);
        text = [back](const QColor& c) { return readableOn(darkReadingColor(c), back); };
    }
    showBrush(run.format, QTextFormat::ForegroundBrush, text, Qt::black);
    showBrush(run.format, QTextFormat::BackgroundBrush, backgrounds);
    showPicture(page, run.format, colors.dimPictures);
}

}  // namespace

QColor pageBaseColor(ReadingColors colors) {
    return colors.dark ? darkReadingColor(Qt::white) : QColor(Qt::white);
}

void applyPageColors(QTextDocument& page, ReadingColors colors) {
    QTextCursor cursor(&page);
    cursor.beginEditBlock();
    recolourFrame(*page.rootFrame(), backgroundMap(colors));
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat f = block.blockFormat();
        showBrush(f, QTextFormat::BackgroundBrush, backgroundMap(colors));
        cursor.setPosition(block.position());
        cursor.setBlockFormat(f);
        for (Run& run : runsOf(page, block)) {
            recolourRun(page, run, colors);
            cursor.setPosition(run.start);
            cursor.setPosition(run.start + run.length, QTextCursor::KeepAnchor);
            cursor.setCharFormat(run.format);
        }
    }
    cursor.endEditBlock();
}

}  // namespace qb
