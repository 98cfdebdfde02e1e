#pragma once

#include <QGuiApplication>

namespace qb {

// Decoders that draw text need fonts, and fonts need a GUI application; tests of this
// folder share one, made by whichever test asks first.
inline void ensureGuiApplication() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

}  // namespace qb
