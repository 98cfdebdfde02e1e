#include "reader/program_start.h"

#include <QApplication>
#include <memory>

#include "platform/reader_utilities.h"
#include "reader/command_line.h"
#include "reader/main_reader_form.h"
#include "reader/splash_forms.h"

namespace qb {

int runReader(int argc, char** argv) {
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
