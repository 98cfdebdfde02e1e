// Loading a large book against reading the same file into a buffer that is already
// there, the loader's peak memory, and unpacking against plain zlib on the same blocks.
// With --big-book it writes a 2 GB book of 200,000 notes and reports the time and peak
// memory of loading it once, and of loading it and then reading every note's content once.
// The books are written in a private temporary folder and removed at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>

#include "bench_figure.h"
#include "book/book_loader.h"
#include "book/book_writer.h"
#include "book/packed_stream.h"
#include "book_of_pages.h"
#include "core/byte_reader.h"

namespace {

constexpr int kNotes = 20000;
constexpr size_t kContentSize = 16 * 1024;

// Text-like content that packs about as well as real rich text.
std::vector<uint8_t> pageContent(std::mt19937& rng) {
    static const char* const words[] = {"the ", "reader ", "book ", "notes ", "page ",   "and ",
                                        "of ",  "links ",  "tree ", "quill ", "search ", "zoom "};
    std::string text = "-8 1 0\n";
    while (text.size() < kContentSize) text += words[rng() % 12];
    return {text.begin(), text.end()};
}

// A folder of this run's own, removed when the program ends.
const std::filesystem::path& folder() {
    static const struct Folder {
        std::filesystem::path path;
        Folder() {
            std::string name =
                (std::filesystem::temp_directory_path() / "qb-bench-XXXXXX").string();
            if (mkdtemp(name.data())) path = name;
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } made;
    return made.path;
}

const std::string& bookPath() {
    static const std::string path = [] {
        auto p = (folder() / "book.qbp").string();
        qb::Book b;
        b.version = 40;
        std::mt19937 rng(1);
        qb::NoteNode* chapter = nullptr;
        for (int i = 0; i < kNotes; ++i) {
            bool isChapter = i % 100 == 0;
            qb::NoteNode* n = b.notes.append(isChapter ? nullptr : chapter);
            if (isChapter) chapter = n;
            n->record.NoteId = i;
            n->record.Name = u"Note " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
            n->record.Kind = isChapter ? qb::nkNotebook : qb::nkRichText;
            // Half the pages are stored plain, half packed, as books mix both.
            std::vector<uint8_t> content = pageContent(rng);
            if (i % 2) {
                n->record.ContentStream = qb::TCompAlgo_Zip().Pack(content);
                n->record.ContentFormat = qb::kContentPackedRvf;
            } else {
                n->record.ContentStream = std::move(content);
            }
        }
        auto bytes = qb::writeBookFile(b);
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return p;
    }();
    return path;
}

// Reading the file into memory as a program would: a new buffer each time.
void BM_ReadFileIntoMemory(benchmark::State& state) {
    size_t size = std::filesystem::file_size(bookPath());
    for (auto _ : state) {
        std::unique_ptr<char[]> bytes(new char[size]);
        std::FILE* f = std::fopen(bookPath().c_str(), "rb");
        if (!f || std::fread(bytes.get(), 1, size, f) != size) state.SkipWithError("cannot read");
        if (f) std::fclose(f);
        benchmark::DoNotOptimize(bytes.get());
    }
}
BENCHMARK(BM_ReadFileIntoMemory)->Unit(benchmark::kMillisecond)->MinTime(2);

// A stricter baseline: the buffer is allocated and touched once, so only copying counts.
void BM_ReadFileIntoWarmBuffer(benchmark::State& state) {
    size_t size = std::filesystem::file_size(bookPath());
    std::vector<char> bytes(size);
    for (auto _ : state) {
        std::FILE* f = std::fopen(bookPath().c_str(), "rb");
        if (!f || std::fread(bytes.data(), 1, size, f) != size) state.SkipWithError("cannot read");
        if (f) std::fclose(f);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReadFileIntoWarmBuffer)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_LoadBookFile(benchmark::State& state) {
    for (auto _ : state) {
        auto book = qb::LoadBookFile(bookPath());
        if (!book) state.SkipWithError(book.error().what());
        benchmark::DoNotOptimize(book.value().notes.size());
        state.PauseTiming();  // closing the book is not part of loading it
        book = qb::Error(qb::ErrorCode::Io, -1, "");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadBookFile)->Unit(benchmark::kMillisecond)->MinTime(2);

std::vector<qb::SharedBytes> packedContents() {
    auto book = qb::LoadBookFile(bookPath());
    std::vector<qb::SharedBytes> out;
    book.value().notes.forEach([&](qb::NoteNode& n) {
        if (n.record.ContentFormat == qb::kContentPackedRvf && out.size() < 2000)
            out.push_back(n.record.ContentStream.load());
    });
    return out;
}

void BM_UnpackContent(benchmark::State& state) {
    static const auto contents = packedContents();
    size_t bytes = 0;
    for (auto _ : state) {
        for (const auto& c : contents) {
            bytes += qb::UnpackContent(c).bytes.size();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_UnpackContent)->Unit(benchmark::kMillisecond)->MinTime(2);

// The baseline: zlib inflating the same blocks into one buffer, with no checks of ours.
void BM_ZlibInflateSameBlocks(benchmark::State& state) {
    static const auto contents = packedContents();
    size_t bytes = 0;
    std::vector<uint8_t> block(65536);
    for (auto _ : state) {
        for (const auto& c : contents) {
            std::vector<uint8_t> out;
            for (size_t at = 0; at + 4 <= c.size();) {
                int32_t h;
                std::memcpy(&h, c.data() + at, 4);
                at += 4;
                if (h < 0) {
                    out.insert(out.end(), c.begin() + at, c.begin() + at - h);
                    at -= h;
                    continue;
                }
                uLongf n = block.size();
                uncompress(block.data(), &n, c.data() + at, h);
                out.insert(out.end(), block.begin(), block.begin() + n);
                at += h;
            }
            bytes += out.size();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ZlibInflateSameBlocks)->Unit(benchmark::kMillisecond)->MinTime(2);

// Every note's content loaded once, in tree order, as whole-book work reads them.
size_t loadEveryContent(const qb::Book& book) {
    size_t bytes = 0;
    book.notes.forEach(
        [&](const qb::NoteNode& n) { bytes += n.record.ContentStream.load().size(); });
    return bytes;
}

// Run as a fresh program so that nothing else of the benchmark counts: prints how far
// the peak resident size rose while loading (and with `readAll`, reading every content
// after), and how long that took.
int measurePeakChild(const std::string& path, bool readAll) {
    long before = qb::bench::peakKilobytes();
    const auto start = std::chrono::steady_clock::now();
    auto book = qb::LoadBookFile(path);
    if (book.ok() && readAll) loadEveryContent(book.value());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    long after = qb::bench::peakKilobytes();
    std::printf("%ld %f\n", book.ok() ? after - before : -1, took.count());
    return 0;
}

void reportPeakMemory(const std::string& path, const std::string& figure, bool readAll = false) {
    double bookMb = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    std::string command = "/proc/" + std::to_string(getpid()) + "/exe " +
                          (readAll ? "--measure-peak-reading " : "--measure-peak ") + path;
    std::FILE* child = popen(command.c_str(), "r");
    long grownKb = -1;
    double seconds = 0;
    if (!child || std::fscanf(child, "%ld %lf", &grownKb, &seconds) != 2) grownKb = -1;
    if (child) pclose(child);
    double peakMb = static_cast<double>(grownKb) / 1024;
    const double goal = 100;
    const char* what = readAll ? "a load and every content read once" : "a load";
    std::printf(
        "peak memory of %s: %.1f MB for a %.1f MB book (goal %.0f MB) %s; it took %.0f ms\n", what,
        peakMb, bookMb, goal, peakMb <= goal && grownKb >= 0 ? "ok" : "OVER GOAL", seconds * 1000);
    qb::bench::printFigure(std::string("peak memory of ") + what + ", " + figure,
                           qb::bench::megabytes(peakMb), "book " + qb::bench::megabytes(bookMb),
                           peakMb / bookMb, "<= 100 MB");
}

// 200,000 pages of one content, written a few at a time.
std::string writeBigBook() {
    auto path = (folder() / "big.qbp").string();
    std::mt19937 rng(2);
    std::vector<uint8_t> page = pageContent(rng);
    page.resize(10700, ' ');
    qb::bench::writeBookOfPages(path, 200000, qb::SharedBytes(std::move(page)), 0);
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--measure-peak")
        return measurePeakChild(argv[2], false);
    if (argc == 3 && std::string(argv[1]) == "--measure-peak-reading")
        return measurePeakChild(argv[2], true);
    if (argc == 2 && std::string(argv[1]) == "--big-book") {
        const std::string big = writeBigBook();
        reportPeakMemory(big, "a 2 GB book of 200,000 notes");
        reportPeakMemory(big, "a 2 GB book of 200,000 notes", true);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    bookPath();
    qb::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& s = reporter.seconds;
    if (s.count("BM_LoadBookFile") && s.count("BM_ReadFileIntoWarmBuffer")) {
        const double load = s["BM_LoadBookFile"];
        const double read = s["BM_ReadFileIntoWarmBuffer"];
        std::printf("load time / read into a warm buffer: %.2f (goal at most 1.5) %s\n",
                    load / read, load / read <= 1.5 ? "ok" : "OVER GOAL");
        qb::bench::printFigure("load a book of 20,000 notes", qb::bench::milliseconds(load),
                               "read into a warm buffer " + qb::bench::milliseconds(read),
                               load / read, "<= 1.5");
    }
    if (s.count("BM_UnpackContent") && s.count("BM_ZlibInflateSameBlocks")) {
        const double zlib = s["BM_ZlibInflateSameBlocks"];
        const double unpack = s["BM_UnpackContent"];
        std::printf("unpacking throughput / plain zlib: %.2f (goal at least 0.9) %s\n",
                    zlib / unpack, zlib / unpack >= 0.9 ? "ok" : "UNDER GOAL");
        qb::bench::printFigure(
            "unpack 2,000 packed pages (throughput)", qb::bench::milliseconds(unpack),
            "plain zlib " + qb::bench::milliseconds(zlib), zlib / unpack, ">= 0.9");
    }
    reportPeakMemory(bookPath(), "a book of 20,000 notes");
    return 0;
}
