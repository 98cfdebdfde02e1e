#pragma once

#include <QLineEdit>
#include <QWidget>

#include "display/page_view.h"

namespace qb {

// An annotation's note window: a title edit over a read-only page. It floats above the
// reader, never takes the focus when shown, and asks its marker to close it instead of
// closing itself.
class TPopupRVE : public QWidget {
    Q_OBJECT
public:
    explicit TPopupRVE(QWidget* owner);

    QLineEdit& titleEdit() { return title_; }
    TkaruRichView& editor() { return editor_; }

signals:
    // The window's close command: the marker acts as if it had been clicked.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLineEdit title_;
    QWidget gap_;
    TkaruRichView editor_;
};

}  // namespace qb
