// Full screen and back: the window's border and bounds, the bars and the navigator,
// and which of the two commands is offered.
#include <QAction>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <utility>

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
    if (!fullScreenKeepsBars) hideChrome();
    showFullScreen();
}

// The page alone: what was shown comes back as it was when full screen ends.
void TMainReaderForm::hideChrome() {
    chromeHidden_.clear();
    const QList<QWidget*> chrome = {menuBar(), mainToolbar_, logoToolbar_, statusBar(),
                                    navigatorTabs_};
    for (QWidget* bar : chrome)
        if (bar && bar->isVisibleTo(this)) {
            chromeHidden_.push_back(bar);
            bar->hide();
        }
}

void TMainReaderForm::MMButton15Click() {
    const RedrawSuspended suspended(this);
    offerFullScreen(true);
    for (QWidget* bar : std::exchange(chromeHidden_, {}))
        if (bar) bar->show();
    if (maximizedBeforeFullScreen_) {
        showMaximized();
    } else {
        showNormal();
        setGeometry(boundsBeforeFullScreen_);
    }
}

// Both commands carry F11 and F12, so only the one offered may take them.
void TMainReaderForm::offerFullScreen(bool offered) {
    actions_.MMButton14->setVisible(offered);
    actions_.MMButton14->setEnabled(offered);
    actions_.MMButton15->setVisible(!offered);
    actions_.MMButton15->setEnabled(!offered);
}

}  // namespace qb
