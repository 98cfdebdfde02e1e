#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reader/scan_search_job.h"
#include "search/lexicon.h"
#include "search/note_content.h"
#include "search/search_hit.h"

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

// The Search tab: the search box, Find, the two check boxes, the result caption and the
// result list. It owns the word index (`wordlist` and `wordlex`) for the window's life,
// runs the lexicon search when the index holds occurrences and the scan search (on a
// thread of its own, with its progress shown here) otherwise, opens the focused result
// on the page and keeps the page's hit marks in step with the search box.
class TSearchPanel : public QWidget {
    Q_OBJECT
public:
    using ReaderFactory = ScanSearchJob::ReaderFactory;

    // The document, page and marks must outlive the panel.
    TSearchPanel(ReaderDocument& document, TkaruRichView& page, HitMarkOverlay& marks,
                 QWidget* parent = nullptr);
    ~TSearchPanel() override;

    // Where the scan search reads note contents; one reader per searching thread.
    void setContentReaders(ReaderFactory factory) { readers_ = std::move(factory); }
    // The navigator's icons, shown beside note rows.
    void setIconLookup(std::function<QIcon(int imageIndex)> icon);

    void btnSearchClick();
    void cbAdvSearchForChange();
    void SearchTimerTimer();
    void cbHighlightFoundClick();
    void ShowSearchHit(const QModelIndex& row);
    // Escape: stops a scan search that runs.
    void cancelSearch();
    // Offers "Show Instant Results", checked, exactly when the index holds occurrences.
    void offerInstantResults(bool offered);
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
    QTimer& SearchTimer() { return timer_; }

signals:
    // A search ended and its caption and hint are set.
    void searchFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void runLexiconSearch(const std::u16string& text);
    void runScanSearch(const std::u16string& text);
    void finishSearch();
    void showSqlFailure(const QString& failure);
    void refreshMarks();

    ReaderDocument& document_;
    TkaruRichView& page_;
    HitMarkOverlay& marks_;
    std::unique_ptr<search::Lexicon> lexicon_;
    ReaderFactory readers_;
    ScanSearchJob* scan_ = nullptr;
    std::vector<std::u16string> searchWords_;
    int32_t resultCount_ = 0;
    QElapsedTimer elapsed_;
    QTimer timer_;

    QLineEdit* searchBox_ = nullptr;
    QCheckBox* highlight_ = nullptr;
    QPushButton* findButton_ = nullptr;
    QCheckBox* instant_ = nullptr;
    QLabel* caption_ = nullptr;
    QProgressBar* progress_ = nullptr;
    TSearchResultsView* results_ = nullptr;
};

}  // namespace qb
