#pragma once

#include <QWidget>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search/title_index.h"

class QLabel;
class QLineEdit;

namespace qb {

class NavigatorView;

// The title filter above the Contents tree: typing keeps the notes whose names hold
// every typed word, in any order and without case, with their ancestors. Enter opens
// the first match, Escape clears the filter (the tree comes back as it was), Down moves
// into the tree. A book's names are folded once, when the box is first entered.
class TitleFilterBox : public QWidget {
    Q_OBJECT
public:
    // Up to this many matches, their ancestors open to show them all; the view lays out
    // that many rows within a frame. More stay under closed rows, counted.
    static constexpr size_t kOpenMatchesUpTo = 300;

    // The tree must outlive the box.
    explicit TitleFilterBox(NavigatorView& tree, QWidget* parent = nullptr);

    QLineEdit* edit() const { return edit_; }
    // How many titles match, or that none do; hidden while nothing is typed.
    QLabel* status() const { return status_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFilter();
    // How many titles match; nothing hides the status.
    void showStatus(std::optional<size_t> matches);
    void openFirstMatch();
    void enterTree();
    void prepareIndex();
    void forgetTree();

    NavigatorView& tree_;
    std::vector<std::u16string> words_;  // of the filter shown; none while unfiltered
    QLineEdit* edit_;
    QLabel* status_;
    std::shared_ptr<const search::TitleIndex> index_;  // of the tree shown; made on demand
};

}  // namespace qb
