/*
 * Builds the page offered when no book is open, with a button, a list of recent books and a hint
 * about dropping files. It opens nothing itself: the button emits openRequested and an activated
 * list entry emits bookChosen with its path, leaving the rest to whoever is connected.
 */
#include "reader/start_page.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb {

StartPage::StartPage(QWidget* parent) : QWidget(parent) {
    setObjectName("StartPage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* title = new QLabel("Karu eBook Reader", this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title);

    auto* open = new QPushButton(QString("Open a book") + QChar(0x2026), this);
    open->setObjectName("OpenABook");
    connect(open, &QPushButton::clicked, this, &StartPage::openRequested);
    layout->addWidget(open, 0, Qt::AlignLeft);

    auto* heading = new QLabel("Recently opened books:", this);
    recentHeading_ = heading;
    layout->addWidget(heading);
    recent_ = new QListWidget(this);
    recent_->setObjectName("RecentBooks");
    recent_->setAccessibleName("Recently opened books");
    heading->setBuddy(recent_);
    // Activation covers the keyboard as well as the mouse, so both ways end in choose().
    connect(recent_, &QListWidget::itemActivated, this, &StartPage::choose);
    layout->addWidget(recent_, 1);

    auto* hint = new QLabel("You can also drop a book file (.qbp or .qbx) on this window.", this);
    hint->setObjectName("DropHint");
    hint->setWordWrap(true);
    layout->addWidget(hint);
}

// Replaces the whole list, keeping the order given. Files are checked only here, so a book that
// disappears later stays enabled until the next call.
void StartPage::setRecentBooks(const QStringList& books) {
    recent_->clear();
    for (const QString& path : books) {
        const QFileInfo file(path);
        auto* item = new QListWidgetItem(recent_);
        // The full path travels with the item because the visible text is rearranged and may carry
        // the missing mark.
        item->setData(Qt::UserRole, path);
        item->setToolTip(path);
        if (file.isFile()) {
            item->setText(file.fileName() + "  " + QChar(0x2014) + "  " + file.absolutePath());
        } else {
            item->setText(file.fileName() + missingMark() + "  " + QChar(0x2014) + "  " +
                          file.absolutePath());
            // A path that is missing or is not a file stays listed but cannot be chosen.
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        }
    }
    // With no books, the heading is hidden together with the list so that it does not stand over
    // nothing.
    recentHeading_->setVisible(!books.isEmpty());
    recent_->setVisible(!books.isEmpty());
}

void StartPage::choose(QListWidgetItem* item) {
    // Checks the flag again, so a disabled entry never emits its path.
    if (item && (item->flags() & Qt::ItemIsEnabled))
        emit bookChosen(item->data(Qt::UserRole).toString());
}

}  // namespace qb
