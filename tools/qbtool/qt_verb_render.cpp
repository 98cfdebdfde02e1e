// qbtool render BOOK NOTEID OUT.png [--width W] [--zoom Z]: a rich-text note painted as
// the page lays it out.
#include <QGuiApplication>
#include <iostream>

#include "rich_note.h"
#include "richtext/qt/rich_text_document.h"

namespace qbtool {
namespace {

int run(const Args& args) {
    if (args.positional().size() != 3) {
        std::cerr << "qbtool: render needs BOOK, NOTEID and OUT.png\n";
        return kUsage;
    }
    int width = 800, zoom = 100;
    try {
        if (auto w = args.option("--width")) width = std::stoi(*w);
        if (auto z = args.option("--zoom")) zoom = std::stoi(*z);
    } catch (const std::exception&) {
        std::cerr << "qbtool: --width and --zoom take numbers\n";
        return kUsage;
    }
    if (width < 50 || width > 10000 || zoom < 20 || zoom > 1000) {
        std::cerr << "qbtool: --width is 50..10000 and --zoom 20..1000\n";
        return kUsage;
    }
    int code = kDone;
    auto page = loadRichNote(args, zoom, code);
    if (!page) return code;
    static int argc = 1;
    static char name[] = "qbtool";
    static char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QImage image = qb::rich::renderPage(*page, width);
    printDiagnostics(*page);
    if (!image.save(QString::fromStdString(args.positional()[2]), "PNG")) {
        std::cerr << "qbtool: cannot write " << args.positional()[2] << "\n";
        return kUsage;
    }
    return kDone;
}

QBTOOL_VERB("render", "render [--width W] [--zoom Z] [--password TEXT] BOOK NOTEID OUT.png",
            {"--password", "--width", "--zoom"}, run);

}  // namespace
}  // namespace qbtool
