/*
 * Finds a parent for a dialog; with several visible main windows the fallback depends on the order
 * in which Qt lists them.
 */
#include "reader/dialog_owner.h"

#include <QApplication>
#include <QMainWindow>

namespace qb {

QWidget* dialogOwner() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(top) && top->isVisible()) return top;
    return nullptr;
}

}  // namespace qb
