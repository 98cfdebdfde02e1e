#pragma once

#include <QWidget>
#include <cstdint>

class QLabel;
class QProgressBar;

namespace qb {

// The word index build's progress in the status bar: a busy bar and the words read so
// far; asked to close meanwhile, it says why the window stays.
class LexiconProgress : public QWidget {
    Q_OBJECT
public:
    explicit LexiconProgress(QWidget* parent = nullptr);

    void start();
    void setWordsSoFar(int64_t words);
    // The person tried to close the window during the build.
    void refuseClose();
    void finish();

    QLabel* label() const { return label_; }
    QProgressBar* bar() const { return bar_; }

    static const char* const kStillBuilding;

private:
    QLabel* label_;
    QProgressBar* bar_;
    int64_t words_ = 0;
    bool closeRefused_ = false;
};

}  // namespace qb
