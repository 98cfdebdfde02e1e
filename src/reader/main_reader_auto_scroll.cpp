// Auto-scroll on the page viewer: the status bar's "Auto scroll" drop-down, the mouse
// over the page, and the turn to the next note at a page's end.
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

#include "display/auto_scroll.h"
#include "display/page_view.h"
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
    void nextNote() override { form_.TBItem11Click(); }

private:
    TMainReaderForm& form_;
};

}  // namespace

void TMainReaderForm::createAutoScroll() {
    scrollingPage_ = std::make_unique<RichViewScrolling>(*this);
    autoScroll_ = std::make_unique<AutoScroll>(*scrollingPage_);
    connect(rv_, &TkaruRichView::mouseMoved, autoScroll_.get(), &AutoScroll::rvMouseMove);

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
