// Repaint of a large notebook overview, the shadow build per cell, and picture decoding
// through DecodePicture against Qt's own reader on the same bytes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "overview/cell_shadow.h"
#include "overview/mindscape.h"
#include "pictures/picture_decoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The cells get their text and ShowShadow before ArrangeCells and UpdateView run, so both calls
// work on the finished set of 300 cells. The caller owns the returned view.
std::unique_ptr<qb::TMindscape> overviewWith300Cells() {
    auto view = std::make_unique<qb::TMindscape>();
    view->resize(1600, 1200);
    for (int i = 0; i < 300; ++i) {
        qb::TmmObjectBase* cell = view->AddCell(-1, -1);
        cell->Caption = QStringLiteral("Chapter %1: a note with a longer caption").arg(i);
        cell->Text = QStringLiteral(
            "The body text of this note wraps over a few lines and is cut "
            "with an ellipsis when it does not fit.");
        cell->ShowShadow = true;
    }
    view->ArrangeCells();
    view->UpdateView();  // builds the shadows of the cells in view
    return view;
}

void BM_RepaintOverview300CellsWithShadows(benchmark::State& state) {
    auto view = overviewWith300Cells();
    // The view is filled, arranged and updated before the loop, so the timing covers the repaints
    // alone and every iteration repaints the same view.
    for (auto _ : state) view->PaintBuffer();
}
BENCHMARK(BM_RepaintOverview300CellsWithShadows)->Unit(benchmark::kMillisecond);

void BM_BuildCellShadow(benchmark::State& state) {
    qb::TmmObjectBase cell;
    // DoNotOptimize keeps the compiler from dropping a result that nothing reads.
    for (auto _ : state) benchmark::DoNotOptimize(qb::buildCellShadow(cell));
}
BENCHMARK(BM_BuildCellShadow)->Unit(benchmark::kMicrosecond);

Bytes encodedPhoto(const char* format) {
    QImage image(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // Format_RGB32 stores each pixel as 32 bits, which is what lets a scan line be written
        // through a QRgb pointer.
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Red rises from 0 to 254 across the row and green does the same down the picture, while
        // blue changes from pixel to pixel: x = 5, y = 3 gives (5 ^ 3) * 7 = 42, and x = 100, y =
        // 0 gives 700 & 0xFF = 188.
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb((x * 255) / 4000, (y * 255) / 3000, ((x ^ y) * 7) & 0xFF);
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return Bytes(data.begin(), data.end());
}

QImage decodeWithQt(const Bytes& bytes, const char* format) {
    // Wraps the bytes without copying them, so `bytes` has to outlive the read below.
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, format).read();
}

const Bytes& photo(int code) {
    // The first call encodes both pictures, whichever code it asks for; later calls return the
    // same bytes, so both decoders get identical input.
    static const Bytes jpeg = encodedPhoto("jpeg"), png = encodedPhoto("png");
    return code == qb::kPictureJpeg ? jpeg : png;
}

const char* formatOf(int code) {
    // Has to choose by the same test as photo(), since the Qt reader is told this format for those
    // bytes. Any code but JPEG counts as PNG in both.
    return code == qb::kPictureJpeg ? "jpeg" : "png";
}

void BM_DecodePicture(benchmark::State& state) {
    const int code = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(qb::DecodePicture(code, photo(code)));
}
BENCHMARK(BM_DecodePicture)
    ->Arg(qb::kPictureJpeg)
    ->Arg(qb::kPicturePng)
    ->Unit(benchmark::kMillisecond);

void BM_QtImageReader(benchmark::State& state) {
    const int code = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(decodeWithQt(photo(code), formatOf(code)));
}
BENCHMARK(BM_QtImageReader)
    ->Arg(qb::kPictureJpeg)
    ->Arg(qb::kPicturePng)
    ->Unit(benchmark::kMillisecond);

template <typename F>
double seconds(F&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sorts its own copy, so the caller's runs keep their order. Seven runs give index 3, the fourth
// smallest; an empty vector is not allowed.
double median(std::vector<double> runs) {
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// Alternates the two decoders, so that the load of a shared machine falls on both alike.
void printDecodeRatios() {
    for (int code : {qb::kPictureJpeg, qb::kPicturePng}) {
        std::vector<double> ours, qt;
        for (int i = 0; i < 7; ++i) {
            ours.push_back(
                seconds([&] { benchmark::DoNotOptimize(qb::DecodePicture(code, photo(code))); }));
            qt.push_back(seconds(
                [&] { benchmark::DoNotOptimize(decodeWithQt(photo(code), formatOf(code))); }));
        }
        // A ratio below 1 means DecodePicture was faster: medians of 40 ms and 50 ms print 0.800.
        std::printf("4000 x 3000 %s: DecodePicture %.1f ms, Qt reader %.1f ms, ratio %.3f\n",
                    formatOf(code), median(ours) * 1000, median(qt) * 1000,
                    median(ours) / median(qt));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform plugin while it is constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printDecodeRatios();
    benchmark::Shutdown();
    return 0;
}
