#include "display/page_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QToolTip>

namespace qb {
namespace {
constexpr int kArrowStep = 16;
constexpr int kWheelStep = 32;
}  // namespace

TkaruRichView::TkaruRichView(QWidget* parent) : QTextBrowser(parent) {
    setFrameShape(QFrame::NoFrame);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setViewportMargins(0, 0, 0, 0);
    document()->setDocumentMargin(5);
    setContentsMargins(5, 0, 5, 0);
    verticalScrollBar()->setSingleStep(1);
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { emit rvJump(url.toString(QUrl::None)); });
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
    page->setParent(this);
    setDocument(page.release());
    if (ours) delete previous;
}

int TkaruRichView::scrollPosition() const {
    return verticalScrollBar()->value();
}
int TkaruRichView::maxScrollPosition() const {
    return verticalScrollBar()->maximum();
}
void TkaruRichView::scrollToPosition(int pixels) {
    verticalScrollBar()->setValue(pixels);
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
    mime->setText(fragment.toPlainText());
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
    if (delta < 0) scrollToPosition(scrollPosition() + kWheelStep);
    if (delta > 0) scrollToPosition(scrollPosition() - kWheelStep);
    QTextBrowser::wheelEvent(event);
}

void TkaruRichView::contextMenuEvent(QContextMenuEvent* event) {
    if (popup_) popup_->popup(event->globalPos());
}

bool TkaruRichView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip && hint_) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString target = anchorAt(help->pos());
        const QString text = target.isEmpty() ? QString() : hint_(target);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport());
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
