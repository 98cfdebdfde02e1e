#pragma once

#include <QTextBrowser>
#include <functional>
#include <memory>

#include "controls/reading_theme.h"

class QMenu;
class QPainter;

namespace qb {

// The page viewer: a read-only rich-text browser with the reader's keys and wheel
// steps, links reported instead of followed (except "#name" links to an anchor of the
// page itself, which it scrolls to), and selection only when the book allows copying.
// Scroll positions are pixels.
class TkaruRichView : public QTextBrowser {
    Q_OBJECT
public:
    explicit TkaruRichView(QWidget* parent = nullptr);

    // Shows a new page; the view owns it from now on and frees the previous one.
    void setPageDocument(std::unique_ptr<QTextDocument> page);

    // Colours the page shown now and every later one: dark or as the book stores them.
    // Instant: the page is recoloured where it stands, nothing is read again.
    void setReadingColors(ReadingColors colors);
    ReadingColors readingColors() const { return colors_; }

    void setAllowSelection(bool allow);
    bool allowSelection() const { return allowSelection_; }

    // The text position of the line at the top of the view, and scrolling that
    // position's line back to the top: a page laid out again keeps the reader's place.
    int topTextPosition() const;
    void scrollToTextPosition(int position);

    // A long page is laid out as far as it is shown and the rest in the background;
    // the bottom of the page lays out what is not laid out yet.
    int scrollPosition() const;
    int maxScrollPosition() const;
    void scrollToPosition(int pixels);

    // Scrolls so that the named anchor is at the top; false when the page has none.
    bool GoToCheckpoint(const QString& name);

    // The pop-up menu shown on a right click (owned by the caller).
    void setPopupMenu(QMenu* menu) { popup_ = menu; }
    // The tooltip over a link with this target; empty shows none.
    void setLinkHint(std::function<QString(const QString& target)> hint) {
        hint_ = std::move(hint);
    }

    // Paints over the viewport after the page has painted itself (the page's marks).
    void setOverlayPainter(std::function<void(QPainter&)> paint) {
        overlayPainter_ = std::move(paint);
    }

    // Copies the selection as plain text, HTML and RTF-less rich text.
    void copySelection();

signals:
    // setPageDocument showed another page.
    void pageReplaced();
    // A link was clicked; the target as the document stores it.
    void rvJump(const QString& target);
    // Space on the page.
    void nextNoteRequested();
    // The mouse moved over the page, `y` pixels below the top of the visible part.
    void mouseMoved(int y);
    // Ctrl with the wheel: one zoom step, larger (+1) or smaller (-1).
    void zoomStepRequested(int direction);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showReadingColors();

    bool allowSelection_ = true;
    ReadingColors colors_;
    QMenu* popup_ = nullptr;
    std::function<QString(const QString&)> hint_;
    std::function<void(QPainter&)> overlayPainter_;
};

}  // namespace qb
