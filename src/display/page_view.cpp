#include "display/page_view.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>

#include "controls/plain_tip.h"
#include "display/clipboard_text.h"
#include "display/page_colors.h"

namespace qb {
namespace {
constexpr int kArrowStep = 16;
constexpr int kWheelStep = 32;
}  // namespace

TkaruRichView::TkaruRichView(QWidget* parent) : QTextBrowser(parent) {
    setFrameShape(QFrame::NoFrame);
    setAccessibleName("Page");
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setViewportMargins(0, 0, 0, 0);
    document()->setDocumentMargin(5);
    setContentsMargins(5, 0, 5, 0);
    verticalScrollBar()->setSingleStep(1);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        const QString target = url.toString(QUrl::None);
        // "#name" is a place on this page (a note's mark and its text, a bookmark).
        if (target.startsWith('#') && GoToCheckpoint(target.mid(1))) return;
        emit rvJump(target);
    });
    setAllowSelection(true);
}

void TkaruRichView::setAllowSelection(bool allow) {
    allowSelection_ = allow;
    Qt::TextInteractionFlags flags = Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard;
    if (allow) flags |= Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    setTextInteractionFlags(flags);
    if (!allow) {
        QTextCursor c = textCursor();
        c.clearSelection();
        setTextCursor(c);
    }
}

void TkaruRichView::setPageDocument(std::unique_ptr<QTextDocument> page) {
    // The browser frees a document of its own when it is replaced; ours we free.
    QTextDocument* previous = document();
    const bool ours = previous && previous->parent() == this;
    // Recoloured before the view gives it a width: nothing is laid out twice.
    if (colors_.dark) applyPageColors(*page, colors_);
    page->setParent(this);
    setExtraSelections({});  // they point into the page that goes
    setDocument(page.release());
    if (ours) delete previous;
    emit pageReplaced();
}

// The recoloured page is laid out again from the top as far as it is shown, so the
// reader's place is kept as a text position, not in pixels.
void TkaruRichView::setReadingColors(ReadingColors colors) {
    if (colors == colors_) return;
    colors_ = colors;
    const int top = topTextPosition();
    applyPageColors(*document(), colors_);
    scrollToTextPosition(top);
    showReadingColors();
}

// Where the page brings no colour of its own, the view's palette shows: the page's base
// and text, and a selection that stands out from both. In the light the view takes the
// window's palette as before.
void TkaruRichView::showReadingColors() {
    QPalette p;
    if (colors_.dark) {
        p.setColor(QPalette::Base, pageBaseColor(colors_));
        p.setColor(QPalette::Text, darkReadingColor(Qt::black));
        p.setColor(QPalette::Highlight, darkReadingColor(QColor(0xB4, 0xD5, 0xFE)));
        p.setColor(QPalette::HighlightedText, darkReadingColor(Qt::black));
    }
    setPalette(p);
}

// The first line that shows more than a pixel at the top of the view; a hit test at the
// top pixel would land in the spacing between paragraphs and pick the one above.
int TkaruRichView::topTextPosition() const {
    const int top = scrollPosition();
    const QAbstractTextDocumentLayout* layout = document()->documentLayout();
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        const QRectF block = layout->blockBoundingRect(b);
        if (block.bottom() <= top + 1 || !b.layout()) continue;
        for (int i = 0; i < b.layout()->lineCount(); ++i) {
            const QTextLine line = b.layout()->lineAt(i);
            if (block.top() + line.y() + line.height() > top)
                return b.position() + line.textStart();
        }
        return b.position();
    }
    return 0;
}

void TkaruRichView::scrollToTextPosition(int position) {
    QTextCursor at(document());
    at.setPosition(std::clamp(position, 0, document()->characterCount() - 1));
    const QTextLayout* layout = at.block().layout();
    const QTextLine line = layout ? layout->lineForTextPosition(at.positionInBlock()) : QTextLine();
    const QRectF block = document()->documentLayout()->blockBoundingRect(at.block());
    scrollToPosition(static_cast<int>(block.top() + (line.isValid() ? line.y() : 0)));
}

int TkaruRichView::scrollPosition() const {
    return verticalScrollBar()->value();
}

// The scroll bar ends where a page still being laid out is expected to end; only the
// finished layout knows where it does.
int TkaruRichView::maxScrollPosition() const {
    const int height = qRound(document()->documentLayout()->documentSize().height());
    return std::max(0, height - viewport()->height());
}

void TkaruRichView::scrollToPosition(int pixels) {
    QScrollBar* bar = verticalScrollBar();
    if (pixels > bar->maximum()) bar->setMaximum(maxScrollPosition());
    bar->setValue(pixels);
}

bool TkaruRichView::GoToCheckpoint(const QString& name) {
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(name)) {
                scrollToAnchor(name);
                return true;
            }
    return false;
}

void TkaruRichView::copySelection() {
    if (!allowSelection_ || !textCursor().hasSelection()) return;
    const QTextDocumentFragment fragment = textCursor().selection();
    auto* mime = new QMimeData;
    mime->setText(clipboardPlainText(fragment.toPlainText()));
    mime->setHtml(fragment.toHtml());
    QApplication::clipboard()->setMimeData(mime);
}

void TkaruRichView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
            scrollToPosition(scrollPosition() - kArrowStep);
            return;
        case Qt::Key_Down:
            scrollToPosition(scrollPosition() + kArrowStep);
            return;
        case Qt::Key_Space:
            emit nextNoteRequested();
            return;
        default:
            if (event->matches(QKeySequence::Copy)) {
                copySelection();
                return;
            }
            QTextBrowser::keyPressEvent(event);
    }
}

// The reader adds its own step and lets the viewer scroll as well, so one notch moves
// further than in a plain browser.
void TkaruRichView::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // The browser's own Ctrl+wheel zoom grows only the default font, which the page's
    // styles override; the reader's zoom lays the page out again instead.
    if (event->modifiers() & Qt::ControlModifier) {
        if (delta != 0) emit zoomStepRequested(delta > 0 ? 1 : -1);
        event->accept();
        return;
    }
    if (delta < 0) scrollToPosition(scrollPosition() + kWheelStep);
    if (delta > 0) scrollToPosition(scrollPosition() - kWheelStep);
    QTextBrowser::wheelEvent(event);
}

void TkaruRichView::contextMenuEvent(QContextMenuEvent* event) {
    if (popup_) popup_->popup(event->globalPos());
}

bool TkaruRichView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::MouseMove)
        emit mouseMoved(static_cast<QMouseEvent*>(event)->position().toPoint().y());
    if (event->type() == QEvent::ToolTip && hint_) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString target = anchorAt(help->pos());
        const QString text = target.isEmpty() ? QString() : hint_(target);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), plainTip(text), viewport());
        return true;
    }
    return QTextBrowser::viewportEvent(event);
}

void TkaruRichView::paintEvent(QPaintEvent* event) {
    QTextBrowser::paintEvent(event);
    if (!overlayPainter_) return;
    QPainter painter(viewport());
    overlayPainter_(painter);
}

}  // namespace qb
