#include "reader/program_start.h"

#include <QApplication>
#include <iostream>
#include <memory>

#include "platform/file_association.h"
#include "platform/instance_guard.h"
#include "platform/last_params.h"
#include "platform/reader_utilities.h"
#include "platform/runtime_folder.h"
#include "reader/command_line.h"
#include "reader/main_reader_form.h"
#include "reader/program_options.h"
#include "reader/splash_forms.h"

namespace qb {
namespace {

// A second start ends well within a fifth of a second, whatever the running reader does.
constexpr std::chrono::milliseconds kSignalBudget{120};

}  // namespace

int runReader(int argc, char** argv) {
    QStringList raw;
    for (int i = 1; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
    if (std::optional<int> answered = answerInformationSwitches(raw, std::cout)) return *answered;
    if (std::optional<int> refused = refuseWithoutDisplay(std::cerr)) return *refused;
    // A second start hands over before the application is set up: it shows nothing,
    // and ending at once matters more.
    if (!raw.value(0).isEmpty()) {
        const auto written = writeLastParams(userRegistryFile(), raw);
        // Without it a running reader cannot learn what this start asks of it.
        if (!written)
            std::cerr << "The start could not be handed over: " << written.error().detail()
                      << ".\n";
    }
    InstanceGuard guard(privateRuntimeFolder(), instanceMutexName(exePath()));
    if (guard.role() == InstanceGuard::Role::Second) {
        guard.signalRunningReader(kSignalBudget);
        return 0;
    }
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments().mid(1);
    std::unique_ptr<TSplashForm> splash;
    if (runsAsReader() && !HasSwitch(arguments, "-nosplash")) {
        splash = std::make_unique<TSplashForm>();
        splash->showAndPaint();
    }
    // A failure to register leaves the desktop as it was; the reader starts all the same.
    registerBookFileType(exePath(), true);
    TMainReaderForm form(arguments);
    QObject::connect(&guard, &InstanceGuard::handOverArrived, &form,
                     &TMainReaderForm::followHandOver);
    guard.serve();
    if (splash) {
        splash->closeWhenShownLongEnough();
        splash.reset();
    }
    form.show();
    return QApplication::exec();
}

}  // namespace qb
