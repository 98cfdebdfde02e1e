// qbtool render BOOK NOTEID OUT.png [--scale S]: a drawing note painted into a picture.
#include <QGuiApplication>
#include <cstdlib>
#include <iostream>

#include "book_access.h"
#include "drawing/painter/block_painter.h"

namespace qbtool {
namespace {

int render(const qb::NoteNode& node, const std::string& out, double scale) {
    if (node.record.Kind != qb::nkDrawing) {
        std::cerr << "qbtool: render draws drawing notes only so far\n";
        return kUsage;
    }
    qb::drawing::BlockDocument document;
    document.ReadWithFallbacks(node.record.ContentStream, 0);
    QImage image = qb::drawing::renderDocument(document, scale);
    if (image.isNull() || !image.save(QString::fromStdString(out), "PNG")) {
        std::cerr << "qbtool: cannot write the picture " << out << "\n";
        return kUsage;
    }
    return kDone;
}

int run(const Args& args) {
    if (args.positional().size() != 3) {
        std::cerr << "qbtool: render needs BOOK, NOTEID and OUT.png\n";
        return kUsage;
    }
    double scale = 1;
    int32_t id = 0;
    try {
        id = std::stoi(args.positional()[1]);
        if (auto s = args.option("--scale")) scale = std::stod(*s);
    } catch (const std::exception&) {
        std::cerr << "qbtool: NOTEID and --scale must be numbers\n";
        return kUsage;
    }
    if (!(scale > 0 && scale <= 16)) {
        std::cerr << "qbtool: --scale must lie in (0, 16]\n";
        return kUsage;
    }
    int code = kDone;
    auto book = openBook(args, code);
    if (!book) return code;
    const qb::NoteNode* node = book->notes.FindNoteById(id);
    if (!node) {
        std::cerr << "qbtool: no note with id " << id << "\n";
        return kUsage;
    }
    // Glyph outlines need the font system; no display is needed for it.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "qbtool";
    static char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    return render(*node, args.positional()[2], scale);
}

QBTOOL_VERB("render", "render [--password TEXT] [--scale S] BOOK NOTEID OUT.png",
            {"--password", "--scale"}, run);

}  // namespace
}  // namespace qbtool
