/*
 * Shows a running word count beside a busy bar; every label change goes through setWordsSoFar,
 * which rebuilds the text from the count and the refusal flag.
 */
#include "reader/lexicon_progress.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>

namespace qb {

const char* const LexiconProgress::kStillBuilding =
    "The word index is still being built. The window can be closed when it is done.";

LexiconProgress::LexiconProgress(QWidget* parent) : QWidget(parent) {
    setObjectName("LexiconProgress");
    label_ = new QLabel(this);
    bar_ = new QProgressBar(this);
    // How many words a book holds is known only at the end: the bar shows activity.
    bar_->setRange(0, 0);
    bar_->setMaximumWidth(120);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    // An explicit hide keeps the widget hidden when its parent is shown, until start().
    hide();
}

void LexiconProgress::start() {
    words_ = 0;
    // Cleared before the label is built, or a refusal from the previous build would show again.
    closeRefused_ = false;
    setWordsSoFar(0);
    show();
}

void LexiconProgress::setWordsSoFar(int64_t words) {
    words_ = words;
    const QString count = "Building the word index: " + QLocale().toString(words) + " words so far";
    label_->setText(closeRefused_ ? count + ". " + kStillBuilding : count);
}

void LexiconProgress::refuseClose() {
    QApplication::beep();
    closeRefused_ = true;
    // Repeats the last count so that the explanation appears at once; later counts keep it.
    setWordsSoFar(words_);
}

void LexiconProgress::finish() {
    hide();
}

}  // namespace qb
