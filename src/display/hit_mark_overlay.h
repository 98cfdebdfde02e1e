#pragma once

#include <QColor>
#include <QObject>
#include <array>
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace qb {

class TkaruRichView;

namespace search {
class HitMarkWords;
}

// The query-word marks on the page: a thick bracket in the word's colour under the
// first whole occurrence of each query word in each drawn fragment (a run of one text
// format within one line). It is painted over the page once the page has drawn itself,
// so the page's layout never changes for it.
class HitMarkOverlay : public QObject {
    Q_OBJECT
public:
    // Colours by the word's position in the query word list, modulo 5.
    static const std::array<QColor, 5> kHighlightColors;

    // Paints over `page` from now on; the page owns the overlay.
    explicit HitMarkOverlay(TkaruRichView& page);
    ~HitMarkOverlay() override;

    // The query words to mark; none marks nothing.
    void setWords(const std::vector<std::u16string>& words);

    struct Mark {
        QColor color;
        int x1, x2, y;  // in viewport pixels; y is the fragment's bottom
    };
    // The marks of what the viewport shows now.
    std::vector<Mark> visibleMarks() const;

    void paint(QPainter& painter) const;

private:
    TkaruRichView& page_;
    std::unique_ptr<search::HitMarkWords> words_;
};

}  // namespace qb
