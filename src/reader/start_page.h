#pragma once

#include <QStringList>
#include <QWidget>

class QListWidget;
class QListWidgetItem;

namespace qb {

// What the page shows while no book is open: a button to open one, the books opened
// recently (most recent first; a file that is gone is marked and cannot be chosen)
// and a hint that a book file can be dropped on the window.
class StartPage : public QWidget {
    Q_OBJECT
public:
    explicit StartPage(QWidget* parent = nullptr);

    // Lists `books` (paths), marking those that do not exist now.
    void setRecentBooks(const QStringList& books);
    QListWidget* recentList() const { return recent_; }

    static QString missingMark() { return " (missing)"; }

signals:
    void openRequested();
    void bookChosen(const QString& path);

private:
    void choose(QListWidgetItem* item);

    QListWidget* recent_;
    QWidget* recentHeading_;
};

}  // namespace qb
