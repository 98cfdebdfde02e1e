// qbtool render [PASSWORDS] [--size WxH | --width W] [--scale S] [--zoom Z] BOOK NOTEID
// OUT.png: draws a note as the reader shows it into a PNG file.
#include <QApplication>
#include <iostream>

#include "book_access.h"
#include "content_gate.h"
#include "password_options.h"
#include "qt_note_renderer.h"
#include "verb.h"

namespace qbtool {
namespace {

// Splits at the first "x": "800x600" gives 800 and 600. std::stoi throws on a missing or oversized
// number, and the catch turns that into no size, the same answer as for a side outside 1 to 8000.
std::optional<QSize> parseSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    try {
        QSize size(std::stoi(text.substr(0, x)), std::stoi(text.substr(x + 1)));
        if (size.width() < 1 || size.height() < 1 || size.width() > 8000 || size.height() > 8000)
            return std::nullopt;
        return size;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

int run(const Args& args) {
    if (args.positional().size() != 3) {
        std::cerr << "qbtool: render needs BOOK, NOTEID and OUT.png\n";
        return kUsage;
    }
    auto size = parseSize(args.option("--size").value_or("800x600"));
    // --width replaces only the width, so "--width 400" alone becomes "400x600" with the default
    // height. Going through parseSize again applies the same limits, and a bad width clears `size`
    // for the check below.
    if (size && args.option("--width")) {
        const auto width =
            parseSize(*args.option("--width") + "x" + std::to_string(size->height()));
        size = width;
    }
    if (!size) {
        std::cerr << "qbtool: --size must be WIDTHxHEIGHT and --width WIDTH, each 1 to 8000\n";
        return kUsage;
    }
    RenderRequest request{*size};
    try {
        request.scale = std::stod(args.option("--scale").value_or("1"));
        request.zoomPercent = std::stoi(args.option("--zoom").value_or("100"));
    } catch (const std::exception&) {
        // Zero lies outside the accepted scales, so a number that fails to parse, for the zoom as
        // well, ends in the message below.
        request.scale = 0;
    }
    // The scale test is written as a negated range so that NaN, which std::stod accepts as "nan",
    // is rejected too.
    if (!(request.scale > 0 && request.scale <= 16) || request.zoomPercent < 20 ||
        request.zoomPercent > 1000) {
        std::cerr << "qbtool: --scale must lie in (0, 16] and --zoom in 20..1000\n";
        return kUsage;
    }
    int code = kDone;
    auto book = openBook(args, code);
    if (!book) return code;
    const qb::NoteNode* node = findNoteArgument(*book, args);
    if (!node) return kUsage;
    if (int refused = passGate(*book, node, args, Output::Pictures)) return refused;
    ensureQtApplication();
    Problems problems(book->diagnostics);
    std::optional<QImage> image = renderNote(*book, *node, request, problems);
    // No value means the kind of note has no picture to give; a null image, tested next, counts as
    // a failed write.
    if (!image) {
        std::cerr << "qbtool: notes of kind " << node->record.Kind << " cannot be rendered\n";
        return kUsage;
    }
    if (image->isNull() || !image->save(QString::fromStdString(args.positional()[2]), "PNG")) {
        problems.print(std::cerr);
        std::cerr << "qbtool: cannot write " << args.positional()[2] << "\n";
        return kDamaged;
    }
    return problems.report(args);
}

QBTOOL_VERB(
    "render",
    "render [--strict] [PASSWORDS] [--size WxH | --width W] [--scale S] [--zoom Z] BOOK NOTEID "
    "OUT.png",
    bookOptions({"--size", "--width", "--scale", "--zoom"}), run);

}  // namespace

void ensureQtApplication() {
    // QApplication keeps referring to argc and argv for its whole life, so they are static. An
    // existing instance is reused, which makes repeated calls harmless. The platform must be
    // chosen before the constructor runs; "offscreen" is only a default, needed to draw without a
    // display. The object is never deleted and lasts until the process ends.
    static int argc = 1;
    static char name[] = "qbtool";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

}  // namespace qbtool
