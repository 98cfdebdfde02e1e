// Block documents: reading with post-load and writing a generated 5,000-block document
// against the bare component-stream tree as baseline, and a full repaint of a 2,000-block
// drawing at 1600 x 1200 against painting as many plain rectangles.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <cstdlib>

#include "drawing/sample_documents.h"
#include "drawing/viewer/block_viewer.h"
#include "streaming/component_reader.h"
#include "streaming/component_writer.h"

using namespace qb::drawing;

namespace {

// The block counts are also written into the benchmark names as _5000 and _2000, so the two must
// change together.
constexpr int kReadBlocks = 5000;
constexpr int kPaintBlocks = 2000;
constexpr QSize kFrame(1600, 1200);

// Generated and written once, so the readers parse the same bytes and the writers start from the
// same content.
const std::vector<uint8_t>& generatedBytes() {
    static const std::vector<uint8_t> bytes = makeGeneratedDocument(kReadBlocks).WriteBinary();
    return bytes;
}

// For example, 10 iterations of 5,000 blocks in 0.5 s make 100,000 blocks a second, which inverted
// is 10 microseconds a block.
void perBlock(benchmark::State& state, int blocks) {
    // Seconds per block, printed with an SI prefix ("12u" is 12 microseconds).
    state.counters["per_block"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * blocks,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StreamTreeOnly_5000(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(qb::streaming::readComponent(generatedBytes()).ok());
    perBlock(state, kReadBlocks);
}
BENCHMARK(BM_StreamTreeOnly_5000)->Unit(benchmark::kMillisecond);

void BM_ReadBinaryWithPostLoad_5000(benchmark::State& state) {
    for (auto _ : state) {
        // A new document each time, so every read starts from nothing. Asking the root for its
        // children inside the loop means any work put off until then is timed too.
        BlockDocument d;
        benchmark::DoNotOptimize(d.ReadBinary(generatedBytes()).ok());
        benchmark::DoNotOptimize(d.root().children().size());
    }
    perBlock(state, kReadBlocks);
}
BENCHMARK(BM_ReadBinaryWithPostLoad_5000)->Unit(benchmark::kMillisecond);

void BM_WriteStreamTreeOnly_5000(benchmark::State& state) {
    // Parsed before the loop, so only writing the tree is timed.
    auto tree = qb::streaming::readComponent(generatedBytes()).value();
    for (auto _ : state) benchmark::DoNotOptimize(qb::streaming::writeComponent(tree));
    perBlock(state, kReadBlocks);
}
BENCHMARK(BM_WriteStreamTreeOnly_5000)->Unit(benchmark::kMillisecond);

void BM_WriteBinary_5000(benchmark::State& state) {
    BlockDocument d;
    d.ReadBinary(generatedBytes()).value();
    for (auto _ : state) benchmark::DoNotOptimize(d.WriteBinary());
    perBlock(state, kReadBlocks);
}
BENCHMARK(BM_WriteBinary_5000)->Unit(benchmark::kMillisecond);

void BM_PlainRectangles_2000(benchmark::State& state) {
    // The pixels start out undefined; the white fill at the start of each iteration covers them
    // and the previous picture.
    QImage image(kFrame, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(image.rect(), Qt::white);
        for (int i = 0; i < kPaintBlocks; ++i) {
            // A grid of 45 columns that stays inside the image: the last column ends at 10 + 44 *
            // 35 + 30 = 1580 of 1600, and the last row, 1999 / 45 = 44, at 10 + 44 * 26 + 22 =
            // 1176 of 1200.
            QRectF r(10 + (i % 45) * 35, 10 + (i / 45) * 26, 30, 22);
            p.fillRect(r, QColor(0xE8, 0x54, 0x3F));
            p.drawRect(r);
        }
    }
}
BENCHMARK(BM_PlainRectangles_2000)->Unit(benchmark::kMillisecond);

void BM_ViewerFullRepaint_2000(benchmark::State& state) {
    TBlockViewer viewer;
    viewer.setFrameShape(QFrame::NoFrame);
    viewer.setShowRulers(false);
    viewer.setViewKind(TViewKind::vkBlank);
    viewer.resize(kFrame);
    // Kept in a local until the scale is set, because the paper height is read through this
    // pointer and it is null once moved into the viewer. A height of 12.5 gives 1200 / (12.5 * 96)
    // = 1.
    auto document = std::make_unique<BlockDocument>(makeGeneratedDocument(kPaintBlocks));
    // The whole drawing in the frame.
    viewer.setScale(static_cast<float>(kFrame.height() / (document->Paper.Height * 96)));
    viewer.SetDocument(std::move(document));
    // Called directly on a viewer that is never shown, so no event loop or window system adds to
    // the time.
    for (auto _ : state) viewer.renderBackBuffer(std::nullopt);
    state.counters["blocks"] = kPaintBlocks;
}
BENCHMARK(BM_ViewerFullRepaint_2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform when constructed. The final 0 keeps
    // a value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // Built ahead of the run, since the read benchmarks fetch the bytes inside their timed loops
    // and the first would otherwise pay for generating them.
    generatedBytes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
