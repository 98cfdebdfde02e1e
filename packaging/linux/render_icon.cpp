// Draws the program's scalable icon at the fixed sizes icon themes look for first:
//   render_icon ICON.svg OUT_FOLDER SIZE...   writes OUT_FOLDER/SIZExSIZE/qbreader.png
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first; offscreen lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // value(1) yields an empty string when the argument is missing, so the renderer can be built
    // before the argument count is checked.
    QSvgRenderer svg(args.value(1));
    if (args.size() < 4 || !svg.isValid()) {
        std::fprintf(stderr, "usage: render_icon ICON.svg OUT_FOLDER SIZE...\n");
        return 1;
    }
    for (const QString& size : args.mid(3)) {
        // Text that is not a number gives 0 and a null image; the side check below then stops
        // before a folder is made. Icons already written stay.
        const int side = size.toInt();
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        const QString folder = args[2] + '/' + size + 'x' + size;
        if (side <= 0 || !QDir().mkpath(folder) || !image.save(folder + "/qbreader.png")) {
            std::fprintf(stderr, "render_icon: cannot write the %s icon\n", qPrintable(size));
            return 1;
        }
    }
    return 0;
}
