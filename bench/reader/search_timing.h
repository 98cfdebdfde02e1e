#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QSignalSpy>

#include "reader/main_reader_form.h"
#include "reader/search_panel.h"
#include "reader/search_results_view.h"

namespace qb::bench {

inline double seconds(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

struct Timing {
    double firstRow = 0, allRows = 0;
    int rows = 0;
};

// Notes the time the result list first paints a row.
class FirstRowPaint : public QObject {
public:
    FirstRowPaint(TSearchResultsView& list, const QElapsedTimer& clock)
        : list_(list), clock_(clock) {
        list.viewport()->installEventFilter(this);
    }
    double at = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && at < 0 && list_.noteRowCount() > 0)
            at = seconds(clock_);
        return false;
    }

private:
    TSearchResultsView& list_;
    const QElapsedTimer& clock_;
};

// Types the query and clicks Find; the first row counts once the list paints it, the
// whole search once the first row's note has opened.
inline Timing timeSearch(TMainReaderForm& form, const QString& query) {
    TSearchPanel& panel = *form.searchPanel();
    panel.cbAdvSearchFor()->setText(query);
    QSignalSpy finished(&panel, &TSearchPanel::searchFinished);
    Timing timing;
    QElapsedTimer t;
    t.start();
    FirstRowPaint firstRow(*panel.vstSearch(), t);
    // Waits in an event loop, as the window does, so that the waiting takes no core from
    // the search.
    QEventLoop loop;
    QObject::connect(&panel, &TSearchPanel::searchFinished, &loop, &QEventLoop::quit);
    panel.btnSearchClick();
    if (finished.isEmpty()) loop.exec();
    timing.allRows = seconds(t);
    timing.firstRow = firstRow.at;
    timing.rows = panel.vstSearch()->noteRowCount();
    return timing;
}

}  // namespace qb::bench
