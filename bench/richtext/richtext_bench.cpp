// Parse speed of the RVF and RTF readers on generated 5 MB documents (goal: 50 MB/s),
// against a baseline that only counts the line ends of the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "richtext/rich_page.h"
#include "richtext/rtf_reader.h"
#include "richtext/rvf_writer.h"
#include "richtext/sample_documents.h"

namespace {

constexpr size_t kSize = 5 * 1024 * 1024;

const std::vector<uint8_t>& rvf(bool binary) {
    static const auto make = [](bool b) {
        qb::rich::RichPage page = qb::rich::largeRichPage(kSize);
        qb::rich::RvfWriteOptions options;
        options.binary = b;
        return qb::rich::writeRvf(page.document, &page.styles, options);
    };
    static const std::vector<uint8_t> binaryForm = make(true), textForm = make(false);
    return binary ? binaryForm : textForm;
}

const std::vector<uint8_t>& rtf() {
    static const std::vector<uint8_t> bytes = [] {
        std::string text =
            "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier;}}"
            "{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs20 ";
        for (int n = 0; text.size() < kSize; ++n) {
            text +=
                "\\pard\\sa120 A paragraph of ordinary text with {\\b bold} and {\\i\\cf1 red "
                "italic} words, an \\'e9 accent and \\u8364\\'80 signs; ";
            text +=
                n % 7 == 0
                    ? "{\\field{\\*\\fldinst HYPERLINK \"https://example.org/\"}{\\fldrslt a link}}"
                    : "{\\f1 some code}";
            text += " and the end.\\par\n";
        }
        text += "}";
        return std::vector<uint8_t>(text.begin(), text.end());
    }();
    return bytes;
}

void baselineCountLines(benchmark::State& state) {
    const auto& bytes = rvf(true);
    for (auto _ : state) benchmark::DoNotOptimize(std::count(bytes.begin(), bytes.end(), '\n'));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void readRvf(benchmark::State& state) {
    const auto& bytes = rvf(state.range(0) != 0);
    for (auto _ : state) {
        qb::rich::RichPage page;
        page.styles = qb::rich::StyleSheet::pageDefaults();
        qb::rich::insertRvf(page, bytes);
        benchmark::DoNotOptimize(page.document.items.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.SetLabel(state.range(0) ? "binary form" : "text form");
}

void readRtf(benchmark::State& state) {
    const auto& bytes = rtf();
    for (auto _ : state) {
        qb::rich::RichPage page;
        page.styles = qb::rich::StyleSheet::pageDefaults();
        qb::rich::insertRtf(page, bytes);
        benchmark::DoNotOptimize(page.document.items.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(baselineCountLines)->Unit(benchmark::kMillisecond);
BENCHMARK(readRvf)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(readRtf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
