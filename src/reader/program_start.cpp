#include "reader/program_start.h"

#include <QApplication>
#include <iostream>
#include <memory>

#include "platform/reader_utilities.h"
#include "reader/command_line.h"
#include "reader/main_reader_form.h"
#include "reader/program_options.h"
#include "reader/splash_forms.h"

namespace qb {

int runReader(int argc, char** argv) {
    QStringList raw;
    for (int i = 1; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
    if (std::optional<int> answered = answerInformationSwitches(raw, std::cout)) return *answered;
    if (std::optional<int> refused = refuseWithoutDisplay(std::cerr)) return *refused;
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments().mid(1);
    std::unique_ptr<TSplashForm> splash;
    if (runsAsReader() && !HasSwitch(arguments, "-nosplash")) {
        splash = std::make_unique<TSplashForm>();
        splash->showAndPaint();
    }
    TMainReaderForm form(arguments);
    if (splash) {
        splash->closeWhenShownLongEnough();
        splash.reset();
    }
    form.show();
    return QApplication::exec();
}

}  // namespace qb
