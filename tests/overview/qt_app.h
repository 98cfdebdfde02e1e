#pragma once

#include <QApplication>

namespace qb {

// The widget tests share one application object, made on first use.
inline void ensureApplication() {
    static int argc = 1;
    static char name[] = "qb_overview_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
}

}  // namespace qb
