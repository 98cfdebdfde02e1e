// Full screen and back: the window's border and bounds, and which of the two commands
// is offered.
#include <QAction>

#include "reader/main_reader_form.h"

namespace qb {
namespace {

// The window changes its frame and bounds in several steps; none of them is painted.
class RedrawSuspended {
public:
    explicit RedrawSuspended(QWidget* window) : window_(window) {
        window_->setUpdatesEnabled(false);
    }
    ~RedrawSuspended() { window_->setUpdatesEnabled(true); }
    RedrawSuspended(const RedrawSuspended&) = delete;
    RedrawSuspended& operator=(const RedrawSuspended&) = delete;

private:
    QWidget* window_;
};

}  // namespace

void TMainReaderForm::MMButton14Click() {
    const RedrawSuspended suspended(this);
    offerFullScreen(false);
    boundsBeforeFullScreen_ = geometry();
    maximizedBeforeFullScreen_ = isMaximized();
    showFullScreen();
}

void TMainReaderForm::MMButton15Click() {
    const RedrawSuspended suspended(this);
    offerFullScreen(true);
    if (maximizedBeforeFullScreen_) {
        showMaximized();
    } else {
        showNormal();
        setGeometry(boundsBeforeFullScreen_);
    }
}

// Both commands carry F12, so only the one offered may take it.
void TMainReaderForm::offerFullScreen(bool offered) {
    actions_.MMButton14->setVisible(offered);
    actions_.MMButton14->setEnabled(offered);
    actions_.MMButton15->setVisible(!offered);
    actions_.MMButton15->setEnabled(!offered);
}

}  // namespace qb
