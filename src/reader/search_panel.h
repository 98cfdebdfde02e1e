#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reader/scan_search_job.h"
#include "search/lexicon.h"
#include "search/note_content.h"
#include "search/search_hit.h"
#include "search/word_index_cache.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QModelIndex;

namespace qb {

class HitMarkOverlay;
class ReaderDocument;
class TSearchResultsView;
class TkaruRichView;
class WordIndexJob;

// The Search tab: the search box, Find, the two check boxes, the result caption and the
// result list. It owns the word index (`wordlist` and `wordlex`) for the window's life,
// runs the lexicon search when the index holds occurrences and the scan search (on a
// thread of its own, with its progress shown here) otherwise, opens the focused result
// on the page and keeps the page's hit marks in step with the search box.
//
// A book without an index beside the program gets one in the background, from the
// user's cache or built there, on its first search (or when it opens, above a size):
// the scan search serves until it is ready. That index leaves out protected notes, so
// once a note password has been given the scan search serves again, to find them too.
class TSearchPanel : public QWidget {
    Q_OBJECT
public:
    using ReaderFactory = ScanSearchJob::ReaderFactory;

    // The wait between the first change of the search box and the instant search: the
    // panel starts it at the first change (later ones do not restart it) and stops it
    // when a search runs; when it ends, SearchTimerTimer() must be called. A single-shot
    // timer serves unless tests put in one that ends when they say.
    class SearchDelay {
    public:
        virtual ~SearchDelay() = default;
        virtual void start(int milliseconds) = 0;
        virtual void stop() = 0;
        virtual bool isActive() const = 0;
    };

    // The document, page and marks must outlive the panel.
    TSearchPanel(ReaderDocument& document, TkaruRichView& page, HitMarkOverlay& marks,
                 QWidget* parent = nullptr);
    ~TSearchPanel() override;

    // Where the scan search reads note contents; one reader per searching thread.
    void setContentReaders(ReaderFactory factory) { readers_ = std::move(factory); }
    // Where the background index build reads them; one reader per build.
    void setIndexContentReaders(ReaderFactory factory) { indexReaders_ = std::move(factory); }
    void setSearchDelay(std::unique_ptr<SearchDelay> delay) { delay_ = std::move(delay); }
    // Where background indexes are kept; none: books without an index beside the
    // program are always scanned. Books whose rich text holds at least `buildOnOpenAbove`
    // bytes (0: none) get their index as soon as they open.
    void useWordIndexCache(std::optional<search::WordIndexCache> cache,
                           uint64_t buildOnOpenAbove = 0);
    // The window's word index step has run; `besideProgram`: it loaded or built the
    // index beside the program, which then serves every book. Until this step no
    // background index is started.
    void wordIndexStepDone(bool besideProgram);
    // Starts the background index of the open book unless it has one, is getting one or
    // failed to get one.
    void buildWordIndex();
    bool buildingWordIndex() const;
    // The navigator's icons, shown beside note rows.
    void setIconLookup(std::function<QIcon(int imageIndex)> icon);

    void btnSearchClick();
    void cbAdvSearchForChange();
    void SearchTimerTimer();
    void cbHighlightFoundClick();
    void ShowSearchHit(const QModelIndex& row);
    // Escape: stops a scan search that runs.
    void cancelSearch();
    // A new book: no rows of the last one remain.
    void clearResults();

    search::Lexicon& lexicon() { return *lexicon_; }
    const std::vector<std::u16string>& SearchWords() const { return searchWords_; }
    int32_t resultCount() const { return resultCount_; }
    bool searching() const;

    QLineEdit* cbAdvSearchFor() const { return searchBox_; }
    QCheckBox* cbHighlightFound() const { return highlight_; }
    QPushButton* btnSearch() const { return findButton_; }
    QCheckBox* cbShowInstantResults() const { return instant_; }
    QLabel* Panel5() const { return caption_; }
    QProgressBar* progress() const { return progress_; }
    TSearchResultsView* vstSearch() const { return results_; }

signals:
    // A search ended and its caption and hint are set.
    void searchFinished();
    // The background index build has read this many words.
    void wordIndexProgressed(qint64 words);
    // The background index is ready, or could not be made: a sentence for the status
    // bar (empty when there is nothing to say).
    void wordIndexFinished(const QString& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    bool lexiconServes() const;
    void bookOpened();
    void takeWordIndex(std::unique_ptr<search::Lexicon> lexicon, const QString& note,
                       const QString& failure);
    void runLexiconSearch(const std::u16string& text);
    void runScanSearch(const std::u16string& text);
    void finishSearch();
    // Searches for the box's words; a search `asTyped` (instant results) opens no result.
    void startSearch(bool asTyped);
    void showSqlFailure(const QString& failure);
    void refreshMarks();

    ReaderDocument& document_;
    TkaruRichView& page_;
    HitMarkOverlay& marks_;
    std::unique_ptr<search::Lexicon> lexicon_;
    ReaderFactory readers_;
    ReaderFactory indexReaders_;
    ScanSearchJob* scan_ = nullptr;
    // Where the index in lexicon_ came from.
    enum class IndexSource { None, BesideProgram, Cache };
    IndexSource indexSource_ = IndexSource::None;
    std::optional<search::WordIndexCache> cache_;
    uint64_t buildOnOpenAbove_ = 0;
    bool indexStepDone_ = false;
    bool indexFailed_ = false;  // for the open book
    WordIndexJob* indexJob_ = nullptr;
    std::vector<std::u16string> searchWords_;
    int32_t resultCount_ = 0;
    QElapsedTimer elapsed_;
    std::unique_ptr<SearchDelay> delay_;
    bool searchAsTyped_ = false;

    QLineEdit* searchBox_ = nullptr;
    QCheckBox* highlight_ = nullptr;
    QPushButton* findButton_ = nullptr;
    QCheckBox* instant_ = nullptr;
    QLabel* caption_ = nullptr;
    QProgressBar* progress_ = nullptr;
    TSearchResultsView* results_ = nullptr;
};

}  // namespace qb
