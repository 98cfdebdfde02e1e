/*
 * Builds a tool window that stacks a title edit, a gap and a page view, and turns a close command
 * into a signal.
 */
#include "display/popup_rve.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace qb {

TPopupRVE::TPopupRVE(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint |
                         Qt::WindowTitleHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    gap_.setFixedHeight(6);
    // The three widgets are members, not heap objects: they are destroyed before the QWidget base,
    // which then has no such children left to delete.
    layout->addWidget(&title_);
    layout->addWidget(&gap_);
    layout->addWidget(&editor_, 1);
    resize(300, 350);
}

void TPopupRVE::closeEvent(QCloseEvent* event) {
    event->ignore();
    emit closeRequested();
}

}  // namespace qb
