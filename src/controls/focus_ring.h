#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <array>

class QPalette;
class QWidget;

namespace qb {

// The two lines of a focus ring: the outer one stands out against the window colour and
// the inner one against the outer, so that the ring shows on any background, light,
// dark or in the user's own theme colour.
struct FocusRingColors {
    QColor outer;
    QColor inner;
};
FocusRingColors focusRingColors(const QPalette& palette);

// Marks the widget of `window` that has the keyboard focus with a ring of two 1-pixel
// lines, one just outside the widget and one on its edge, in colours taken from the
// window's palette; the ring follows the widget as it or its parents move or resize,
// and goes when the focus leaves the window. Drawn by small opaque lines of its own
// above the window's other children, so every widget gets the same mark whatever
// paints it, and the view inside a framed scroll area is never covered (covering it
// would make every scroll step repaint the whole view). A child of the window.
class FocusRing : public QObject {
    Q_OBJECT

public:
    explicit FocusRing(QWidget* window);

    // The widget the ring marks; null while it shows none.
    QWidget* target() const;
    FocusRingColors colors() const { return colors_; }
    // Where the inner line runs, in the window: on the widget's edge, or around the view
    // of a scroll area that has no frame. The outer line runs one pixel further out.
    QRect ringRect() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* focused);
    void watchChain(bool watch);
    void place();

    QWidget* window_;
    QPointer<QWidget> target_;
    FocusRingColors colors_;
    std::array<QWidget*, 8> lines_{};  // outer top, bottom, left, right; then the inner
};

}  // namespace qb
