#include "display/hit_mark_overlay.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>

#include "display/page_view.h"
#include "search/hit_marks.h"

namespace qb {

const std::array<QColor, 5> HitMarkOverlay::kHighlightColors = {
    QColor(0xFF, 0x00, 0x00), QColor(0x00, 0x80, 0x00), QColor(0x00, 0x00, 0xFF),
    QColor(0x80, 0x80, 0x00), QColor(0xFF, 0x00, 0xFF)};

namespace {

// The marks of one block, in document pixels.
void addBlockMarks(const QTextBlock& block, const QPointF& origin,
                   const search::HitMarkWords& words, std::vector<HitMarkOverlay::Mark>& marks) {
    const QTextLayout* layout = block.layout();
    const QString text = block.text();
    for (int l = 0; l < layout->lineCount(); ++l) {
        const QTextLine line = layout->lineAt(l);
        const int lineStart = line.textStart();
        const int lineEnd = lineStart + line.textLength();
        const int y = static_cast<int>(origin.y() + line.y() + line.height());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = std::max(fragment.position() - block.position(), lineStart);
            const int end =
                std::min(fragment.position() - block.position() + fragment.length(), lineEnd);
            if (start >= end) continue;
            const std::u16string piece = text.mid(start, end - start).toStdU16String();
            for (const search::HitMark& m : words.find(piece)) {
                const int from = start + static_cast<int>(m.start);
                const int to = from + static_cast<int>(m.length);
                marks.push_back({HitMarkOverlay::kHighlightColors[m.word % 5],
                                 static_cast<int>(origin.x() + line.cursorToX(from)),
                                 static_cast<int>(origin.x() + line.cursorToX(to)), y});
            }
        }
    }
}

// The first block that can show at `y`, or where the table or frame around it starts,
// whose blocks stand beside each other and not only below. Blocks are laid out from the
// top down and those on screen are laid out already, so the search lays out nothing.
QTextBlock firstBlockAt(const QTextDocument& document, qreal y) {
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    int above = 0, below = document.blockCount();
    while (above < below) {
        const int middle = above + (below - above) / 2;
        const QTextBlock block = document.findBlockByNumber(middle);
        if (block.layout()->lineCount() > 0 && layout->blockBoundingRect(block).bottom() <= y)
            above = middle + 1;
        else
            below = middle;
    }
    const QTextBlock block = document.findBlockByNumber(above);
    if (!block.isValid()) return block;
    QTextFrame* frame = document.frameAt(block.position());
    while (frame->parentFrame() && frame->parentFrame() != document.rootFrame())
        frame = frame->parentFrame();
    return frame == document.rootFrame() ? block : document.findBlock(frame->firstPosition());
}

}  // namespace

HitMarkOverlay::HitMarkOverlay(TkaruRichView& page) : QObject(&page), page_(page) {
    page_.setOverlayPainter([this](QPainter& painter) { paint(painter); });
}

HitMarkOverlay::~HitMarkOverlay() {
    page_.setOverlayPainter({});
}

void HitMarkOverlay::setWords(const std::vector<std::u16string>& words) {
    words_ = words.empty() ? nullptr : std::make_unique<search::HitMarkWords>(words);
    page_.viewport()->update();
}

std::vector<HitMarkOverlay::Mark> HitMarkOverlay::visibleMarks() const {
    std::vector<Mark> marks;
    if (!words_) return marks;
    const QTextDocument* document = page_.document();
    const QPointF scroll(page_.horizontalScrollBar()->value(), page_.verticalScrollBar()->value());
    const QRectF shown(scroll, page_.viewport()->size());
    // Only what is shown: the rest of a long page need not be laid out for the marks.
    for (QTextBlock block = firstBlockAt(*document, shown.top()); block.isValid();
         block = block.next()) {
        const QRectF box = document->documentLayout()->blockBoundingRect(block);
        if (box.top() > shown.bottom() &&
            document->frameAt(block.position()) == document->rootFrame())
            break;
        if (!box.intersects(shown)) continue;
        addBlockMarks(block, box.topLeft() - scroll, *words_, marks);
    }
    return marks;
}

// On a dark page the marks keep their hues at the page's lightness, so that each query
// word keeps its colour and every mark stays visible.
void HitMarkOverlay::paint(QPainter& painter) const {
    const bool dark = page_.readingColors().dark;
    for (const Mark& m : visibleMarks()) {
        const QColor color = dark ? darkReadingColor(m.color) : m.color;
        painter.setPen(QPen(color, 1));
        painter.drawLine(m.x1, m.y - 3, m.x1, m.y);
        painter.drawLine(m.x2, m.y - 3, m.x2, m.y);
        painter.setPen(QPen(color, 3));
        painter.drawLine(m.x1, m.y, m.x2, m.y);
    }
}

}  // namespace qb
