// Auto-scroll on the page viewer: the status bar's "Auto scroll" drop-down, the mouse
// over the page, and the turn to the next note at a page's end.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

#include "display/auto_scroll.h"
#include "display/note_walks.h"
#include "display/page_view.h"
#include "document/reader_document.h"
#include "reader/main_reader_form.h"

namespace qb {
namespace {

// The page viewer as auto-scroll sees it; the turn is the window's Next Note.
class RichViewScrolling : public ScrollingPage {
public:
    explicit RichViewScrolling(TMainReaderForm& form) : form_(form) {}
    int scrollPosition() const override { return form_.rv()->scrollPosition(); }
    int maxScrollPosition() const override { return form_.rv()->maxScrollPosition(); }
    void scrollToPosition(int pixels) override { form_.rv()->scrollToPosition(pixels); }
    int viewHeight() const override { return form_.rv()->viewport()->height(); }
    void nextNote() override {
        ReaderDocument& document = *form_.document();
        const Book* book = document.book();
        NoteNode* next = book ? nextRichTextNote(book->notes, document.focusedNote()) : nullptr;
        // Reading on into a protected note would ask for its password at every turn:
        // hands-free reading ends there, as it does at the last note.
        if (next && !document.gate().isOpen(*next))
            form_.autoScroll().TBItem13Click();
        else
            form_.TBItem11Click();
    }

private:
    TMainReaderForm& form_;
};

bool stopsAutoScroll(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Escape:
        case Qt::Key_Space:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return false;
    }
}

// The person taking over stops the page moving on its own: Escape, Space or a key that
// moves, or a click anywhere in the window. The key or click then does what it does.
class AutoScrollStopper : public QObject {
public:
    AutoScrollStopper(TMainReaderForm& form, AutoScroll& scroll)
        : QObject(&scroll), form_(form), scroll_(scroll) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!scroll_.AutoScrollActive() || !watched->isWidgetType()) return false;
        if (static_cast<QWidget*>(watched)->window() != &form_) return false;
        const bool stops =
            event->type() == QEvent::MouseButtonPress ||
            (event->type() == QEvent::KeyPress && stopsAutoScroll(*static_cast<QKeyEvent*>(event)));
        if (stops) scroll_.TBItem13Click();
        return false;
    }

private:
    TMainReaderForm& form_;
    AutoScroll& scroll_;
};

}  // namespace

void TMainReaderForm::createAutoScroll() {
    scrollingPage_ = std::make_unique<RichViewScrolling>(*this);
    autoScroll_ = std::make_unique<AutoScroll>(*scrollingPage_);
    connect(rv_, &TkaruRichView::mouseMoved, autoScroll_.get(), &AutoScroll::rvMouseMove);
    new AutoScrollStopper(*this, *autoScroll_);

    // The status bar's drop-down, and the same menu under Go To for the keyboard.
    auto* menu = goToMenu_->addMenu("&Auto Scroll");
    menu->setObjectName("AutoScrollMenu");
    for (const ScrollSpeed& speed : kScrollSpeeds) {
        const int step = speed.pixelsPerTick;
        menu->addAction(speed.caption, autoScroll_.get(),
                        [this, step] { autoScroll_->TBItem3Click(step); });
    }
    menu->addSeparator();
    actions_.TBItem13 =
        menu->addAction("Stop Scrolling", autoScroll_.get(), &AutoScroll::TBItem13Click);
    actions_.TBItem14 =
        menu->addAction("Use Mouse Move Scrolling", autoScroll_.get(), &AutoScroll::TBItem14Click);
    actions_.TBItem14->setCheckable(true);
    connect(autoScroll_.get(), &AutoScroll::stateChanged, this,
            [this] { actions_.TBItem14->setChecked(autoScroll_->MouseMoveScrolling()); });

    auto* button = new QToolButton(statusBar());
    button->setObjectName("AutoScrollButton");
    button->setText("Auto scroll");
    button->setToolTip("Auto scroll");
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(menu);
    statusBar()->addWidget(button);
    buttons_.autoScroll = button;
}

}  // namespace qb
