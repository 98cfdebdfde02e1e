#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

// Programs that link Qt Widgets get a QApplication, the others a QGuiApplication.
#ifdef QT_WIDGETS_LIB
#include <QApplication>
using QbTestApplication = QApplication;
#else
#include <QGuiApplication>
using QbTestApplication = QGuiApplication;
#endif

namespace qb::test {

// One application object for a whole test program, on the platform ctest chooses
// (offscreen), with the user's data and cache folders moved to temporary ones so that
// settings and cached word indexes written by a test never touch the real ones.
class QtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM",
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
        qputenv("XDG_DATA_HOME", dataHome_.path().toLocal8Bit());
        qputenv("XDG_CACHE_HOME", cacheHome_.path().toLocal8Bit());
        static int argc = 1;
        static char name[] = "qbreader_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QbTestApplication(argc, argv);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    QTemporaryDir dataHome_;
    QTemporaryDir cacheHome_;
    QbTestApplication* app_ = nullptr;
};

inline const bool kQtAppRegistered =
    (::testing::AddGlobalTestEnvironment(new QtAppEnvironment), true);

}  // namespace qb::test
