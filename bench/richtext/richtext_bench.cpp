// Parse speed of the RVF and RTF readers. The RTF reader reads a generated 10 MB
// text-heavy note (goal: at least 50 MB/s) beside the RVF reader on the same text, which
// is the RTF note read once and written as RVF; a baseline only counts line ends.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "bench_figure.h"
#include "richtext/rich_page.h"
#include "richtext/rtf_reader.h"
#include "richtext/rvf_writer.h"
#include "richtext/sample_documents.h"

namespace {

// The page size asked of largeRichPage, not the length of the RVF made from it; the rates are
// worked out from the real byte counts.
constexpr size_t kRvfSize = 5 * 1024 * 1024;
constexpr size_t kRtfSize = 10 * 1024 * 1024;

// Both forms are made on the first call, whichever is asked for, and kept for the run. Callers
// hold references into these statics, so the vectors must not change afterwards.
const std::vector<uint8_t>& rvf(bool binary) {
    static const auto make = [](bool b) {
        qb::rich::RichPage page = qb::rich::largeRichPage(kRvfSize);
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
        // The size is tested before each paragraph, so the note ends slightly above kRtfSize, by
        // less than one paragraph and the closing brace.
        for (int n = 0; text.size() < kRtfSize; ++n) {
            text +=
                "\\pard\\sa120 A paragraph of ordinary text with {\\b bold} and {\\i\\cf1 red "
                "italic} words, an \\'e9 accent and \\u8364\\'80 signs; ";
            // Paragraphs 0, 7, 14 and so on carry a link field, the others a run in the second
            // font.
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

qb::rich::RichPage readRtfPage() {
    qb::rich::RichPage page;
    page.styles = qb::rich::StyleSheet::pageDefaults();
    qb::rich::insertRtf(page, rtf());
    return page;
}

// The RTF note's text and formatting as RVF.
const std::vector<uint8_t>& rvfOfRtf() {
    // Going through the RTF reader gives the RVF reader the text and formatting that reader kept.
    static const std::vector<uint8_t> bytes = [] {
        qb::rich::RichPage page = readRtfPage();
        return qb::rich::writeRvf(page.document, &page.styles);
    }();
    return bytes;
}

void readRvfBytes(benchmark::State& state, const std::vector<uint8_t>& bytes) {
    for (auto _ : state) {
        // A fresh page each time, since the reader inserts into the page it is given; making and
        // destroying the page is part of the measured time.
        qb::rich::RichPage page;
        page.styles = qb::rich::StyleSheet::pageDefaults();
        qb::rich::insertRvf(page, bytes);
        benchmark::DoNotOptimize(page.document.items.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void baselineCountLines(benchmark::State& state) {
    const auto& bytes = rvf(true);
    for (auto _ : state) benchmark::DoNotOptimize(std::count(bytes.begin(), bytes.end(), '\n'));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void readRvf(benchmark::State& state) {
    readRvfBytes(state, rvf(state.range(0) != 0));
    state.SetLabel(state.range(0) ? "binary form" : "text form");
}

void readRvfOfTheRtfText(benchmark::State& state) {
    readRvfBytes(state, rvfOfRtf());
}

void readRtf(benchmark::State& state) {
    // The temporary page lives to the end of the statement, so the pointer is still valid when
    // DoNotOptimize takes it.
    for (auto _ : state) benchmark::DoNotOptimize(readRtfPage().document.items.data());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rtf().size()));
}

BENCHMARK(baselineCountLines)->Unit(benchmark::kMillisecond);
BENCHMARK(readRvf)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
// main finds this result and readRtf by name. An Arg would add a suffix, as in "readRvf/1", and
// main would then print no comparison.
BENCHMARK(readRvfOfTheRtfText)->Unit(benchmark::kMillisecond);
BENCHMARK(readRtf)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's throughput so main can print RTF beside RVF.
class ThroughputReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> megabytesPerSecond;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            auto rate = r.counters.find("bytes_per_second");
            // Aggregates such as mean and median are left out; with repetitions the last one
            // overwrites those before it.
            if (r.run_type == Run::RT_Iteration && rate != r.counters.end())
                megabytesPerSecond[r.benchmark_name()] = rate->second.value / (1024 * 1024);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ThroughputReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& rates = reporter.megabytesPerSecond;
    // A benchmark filter can leave either out. Testing with count first matters because operator[]
    // would insert a rate of 0.
    if (rates.count("readRtf") && rates.count("readRvfOfTheRtfText")) {
        // Each rate is over its own input's bytes: if the RVF were half the size of the RTF and
        // took as long to read, the ratio would be 2.
        const double rtfRate = rates["readRtf"], rvfRate = rates["readRvfOfTheRtfText"];
        std::printf(
            "RTF %.1f MB/s (goal at least 50) %s; RVF of the same text %.1f MB/s; "
            "RTF / RVF %.2f\n",
            rtfRate, rtfRate >= 50 ? "ok" : "UNDER GOAL", rvfRate, rtfRate / rvfRate);
        // Rounded for display only: 49.6 shows here as "50 MB/s" while the line above says UNDER
        // GOAL.
        const auto perSecond = [](double mb) { return std::to_string(std::lround(mb)) + " MB/s"; };
        qb::bench::printFigure("read RTF (text-heavy note, 10 MB)", perSecond(rtfRate),
                               "RVF reader on the same text " + perSecond(rvfRate),
                               rtfRate / rvfRate, ">= 50 MB/s");
    }
    return 0;
}
