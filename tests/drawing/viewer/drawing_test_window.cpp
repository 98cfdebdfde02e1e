// A test window for the drawing controls: the block viewer with the showcase drawing
// (rulers and grid on) beside a doodle. With --grab FILE it saves a picture of itself
// and quits, so it also runs on the offscreen platform.
#include <QApplication>
#include <QHBoxLayout>
#include <QTimer>
#include <QWidget>
#include <cmath>

#include "drawing/sample_documents.h"
#include "drawing/viewer/block_viewer.h"
#include "drawing/viewer/karu_paint.h"

using namespace qb::drawing;

namespace {

DoodlePicture rings(int width, int height) {
    DoodlePicture p{width, height, {}};
    p.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int band = static_cast<int>(std::hypot(x - width / 2, y - height / 2)) / 12 % 2;
            p.pixels[static_cast<size_t>(y) * width + x] = band ? 0xFF3F8FE8 : 0xFFF2B632;
        }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Drawing controls");
    auto* layout = new QHBoxLayout(&window);
    auto* viewer = new TBlockViewer;
    viewer->setShowGrid(true);
    viewer->setScale(0.75f);
    viewer->SetDocument(std::make_unique<BlockDocument>(makeShowcaseDocument()));
    auto* doodle = new TKaruPaint;
    layout->addWidget(viewer, 3);
    layout->addWidget(doodle, 2);
    window.resize(1200, 700);
    window.show();
    viewer->RefreshView();
    // A doodle centres its picture when it is read, at the size the control has then.
    QApplication::processEvents();
    doodle->setPicture(rings(600, 500));
    QStringList args = app.arguments();
    qsizetype grab = args.indexOf("--grab");
    if (grab > 0 && grab + 1 < args.size()) {
        QTimer::singleShot(200, [&] {
            window.grab().save(args[grab + 1]);
            app.quit();
        });
    }
    return app.exec();
}
