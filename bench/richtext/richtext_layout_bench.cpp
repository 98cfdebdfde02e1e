// Model to laid-out QTextDocument for a 1 MB note at 800 pixels (goal: under 100 ms),
// against laying out the same text as one plain QTextDocument.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "richtext/qt/rich_text_document.h"
#include "richtext/sample_documents.h"
#include "richtext/text_export.h"

namespace {

const qb::rich::RichPage& page() {
    static const qb::rich::RichPage p = qb::rich::largeRichPage(1024 * 1024);
    return p;
}

void baselinePlainLayout(benchmark::State& state) {
    std::u16string text = qb::rich::plainText(page().document);
    QString plain = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    for (auto _ : state) {
        QTextDocument doc;
        doc.setPlainText(plain);
        doc.setTextWidth(800);
        benchmark::DoNotOptimize(doc.size());
    }
}

void buildAndLayOut(benchmark::State& state) {
    for (auto _ : state) {
        auto doc = qb::rich::buildTextDocument(page());
        doc->setTextWidth(800);
        benchmark::DoNotOptimize(doc->size());
    }
}

// The bridge alone: what a page costs before any of it is laid out.
void buildOnly(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(qb::rich::buildTextDocument(page()));
}

BENCHMARK(baselinePlainLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(buildAndLayOut)->Unit(benchmark::kMillisecond);
BENCHMARK(buildOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
