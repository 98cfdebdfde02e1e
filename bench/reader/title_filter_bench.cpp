// The title filter above the Contents tree on a book of 200,000 notes, offscreen with the
// real view: the time from a key to the painted tab, for each key of a typed sequence,
// against the one-frame budget of 16 ms. The baseline in the same run is what Qt offers
// for the task: a QSortFilterProxyModel with recursive filtering (every word, without
// case) over the same model, in a plain QTreeView, opened as ours is. Two shapes: parts,
// chapters and sections, and the same names all at the top level.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench_figure.h"
#include "book/note_tree.h"
#include "reader/navigator_view.h"
#include "reader/title_filter_box.h"
#include "search/title_matches.h"

namespace qb {
namespace {

constexpr int kParts = 20, kChapters = 100, kSections = 99;  // 200,020 notes
// What a person types, key by key; the last word is in five titles.
const char* const kKeys[] = {"c", "ch", "cha", "chap", "chapter 1", "zephyr"};

// Titles of made-up words, the same every run.
NoteTree makeTree(bool flat) {
    std::mt19937 random(7);
    auto word = [&random] {
        std::u16string w(5 + random() % 4, u'a');
        for (auto& c : w) c = static_cast<char16_t>(u'a' + random() % 26);
        return w;
    };
    auto number = [](int n) { return QString::number(n).toStdU16String(); };
    NoteTree tree;
    int sections = 0;
    for (int p = 1; p <= kParts; ++p) {
        NoteNode* part = tree.append(nullptr);
        part->record.Name = u"Part " + number(p) + u" " + word();
        for (int c = 1; c <= kChapters; ++c) {
            NoteNode* chapter = tree.append(flat ? nullptr : part);
            chapter->record.Name = u"Chapter " + number(c) + u" " + word();
            for (int s = 1; s <= kSections; ++s, ++sections) {
                NoteNode* section = tree.append(flat ? nullptr : chapter);
                section->record.Name = u"Section " + number(p) + u"." + number(c) + u"." +
                                       number(s) + u" " + word() + u" " + word();
                if (sections % 40000 == 7) section->record.Name += u" zephyr";
            }
        }
    }
    return tree;
}

const NoteTree& tree(bool flat) {
    static std::map<bool, NoteTree> trees;
    auto found = trees.find(flat);
    if (found == trees.end()) found = trees.emplace(flat, makeTree(flat)).first;
    return found->second;
}

// The Contents tab as the window lays it out: the box above the tree.
struct FilteredTab {
    QWidget tab;
    NavigatorView* view = new NavigatorView;
    TitleFilterBox* box = new TitleFilterBox(*view);

    explicit FilteredTab(const NoteTree& notes) {
        auto* layout = new QVBoxLayout(&tab);
        layout->addWidget(box);
        layout->addWidget(view, 1);
        view->navigatorModel()->setTree(&notes);
        tab.resize(260, 700);
        tab.show();
        // The book's first key folds its names (BM_FirstKey times that): the keys timed
        // here come after one, as every key but the first does.
        box->edit()->setText("x");
        box->edit()->clear();
        tab.grab();
    }
};

// The baseline's filter: a row stays when its name holds every word, or when one of its
// descendants does (recursive filtering).
class WordsFilterProxy : public QSortFilterProxyModel {
public:
    void setText(const QString& text) {
        words_ = text.split(' ', Qt::SkipEmptyParts);
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const QString name = sourceModel()->index(row, 0, parent).data().toString();
        return std::all_of(words_.begin(), words_.end(),
                           [&](const QString& w) { return name.contains(w, Qt::CaseInsensitive); });
    }

private:
    QStringList words_;
};

struct ProxyTab {
    QWidget tab;
    QLineEdit* edit = new QLineEdit;
    QTreeView* view = new QTreeView;
    NavigatorModel source;
    WordsFilterProxy proxy;

    explicit ProxyTab(const NoteTree& notes) {
        source.setTree(&notes);
        proxy.setRecursiveFilteringEnabled(true);
        proxy.setSourceModel(&source);
        view->setModel(&proxy);
        view->setHeaderHidden(true);
        view->setUniformRowHeights(false);
        auto* layout = new QVBoxLayout(&tab);
        layout->addWidget(edit);
        layout->addWidget(view, 1);
        tab.resize(260, 700);
        tab.show();
        tab.grab();
    }
};

size_t matchesOf(const NoteTree& notes, const QString& text) {
    return search::TitleMatches(std::make_shared<search::TitleIndex>(notes), text.toStdU16String())
        .matchCount();
}

// The key that makes `text`, timed from the key to the painted tab; the text before it
// is typed outside the timing.
void typeKey(benchmark::State& state, bool flat, const QString& text) {
    FilteredTab t(tree(flat));
    for (auto _ : state) {
        t.box->edit()->setText(text.chopped(1));
        t.tab.grab();
        QElapsedTimer timer;
        timer.start();
        t.box->edit()->setText(text);
        t.tab.grab();
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
}

void typeKeyBaseline(benchmark::State& state, bool flat, const QString& text) {
    ProxyTab t(tree(flat));
    const bool open = matchesOf(tree(flat), text) <= TitleFilterBox::kOpenMatchesUpTo;
    auto type = [&](const QString& typed) {
        t.edit->setText(typed);
        t.proxy.setText(typed);
        if (open) t.view->expandAll();
        t.tab.grab();
    };
    for (auto _ : state) {
        type(text.chopped(1));
        QElapsedTimer timer;
        timer.start();
        type(text);
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
}

// The first key of a book also folds its names, once.
void firstKey(benchmark::State& state, bool flat) {
    FilteredTab t(tree(flat));
    for (auto _ : state) {
        t.view->navigatorModel()->setTree(&tree(flat));  // a fresh book: no names folded
        t.tab.grab();
        QElapsedTimer timer;
        timer.start();
        t.box->edit()->setText("c");
        t.tab.grab();
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
}

std::string shapeName(bool flat) {
    return flat ? "flat" : "nested";
}

std::string benchName(bool flat, const char* key, bool baseline) {
    return std::string(baseline ? "BM_ProxyKey/" : "BM_FilterKey/") + shapeName(flat) + "/" + key;
}

void registerBenchmarks() {
    for (bool flat : {false, true}) {
        for (const char* key : kKeys)
            for (bool baseline : {false, true})
                benchmark::RegisterBenchmark(benchName(flat, key, baseline).c_str(),
                                             [flat, key, baseline](benchmark::State& s) {
                                                 baseline ? typeKeyBaseline(s, flat, key)
                                                          : typeKey(s, flat, key);
                                             })
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_FirstKey/" + shapeName(flat)).c_str(),
                                     [flat](benchmark::State& s) { firstKey(s, flat); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

void printFigures(std::map<std::string, double>& s) {
    for (bool flat : {false, true}) {
        const std::string book = "title filter, 200,000 notes " + shapeName(flat) + ", key to '";
        for (const char* key : kKeys) {
            const std::string ours = benchName(flat, key, false);
            const std::string proxy = benchName(flat, key, true);
            if (!s.count(ours) || !s.count(proxy)) continue;
            bench::printFigure(book + key + "' painted", bench::milliseconds(s[ours]),
                               "QSortFilterProxyModel recursive " + bench::milliseconds(s[proxy]),
                               s[ours] / s[proxy], "< 16 ms");
        }
        const std::string first = "BM_FirstKey/" + shapeName(flat);
        const std::string proxy = benchName(flat, kKeys[0], true);
        if (s.count(first) && s.count(proxy))
            bench::printFigure(book + "c' as the book's first key, names folded",
                               bench::milliseconds(s[first]),
                               "QSortFilterProxyModel recursive " + bench::milliseconds(s[proxy]),
                               s[first] / s[proxy], "< 16 ms");
    }
}

}  // namespace
}  // namespace qb

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    qb::registerBenchmarks();
    qb::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    qb::printFigures(reporter.seconds);
    benchmark::Shutdown();
    return 0;
}
