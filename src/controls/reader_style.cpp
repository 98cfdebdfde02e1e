#include "controls/reader_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include "controls/focus_ring.h"

namespace qb {
namespace {

constexpr int kTabMarkWidth = 2;

void markFocusedTab(const QStyleOptionTab& tab, QPainter* painter) {
    const FocusRingColors colors = focusRingColors(tab.palette);
    const QRect r = tab.rect.adjusted(1, 1, -1, -1);
    for (int i = 0; i < kTabMarkWidth; ++i) {
        const QRect ring = r.adjusted(i, i, -i, -i);
        const QColor color = i == 0 ? colors.outer : colors.inner;
        painter->fillRect(QRect(ring.left(), ring.top(), ring.width(), 1), color);
        painter->fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1), color);
        painter->fillRect(QRect(ring.left(), ring.top(), 1, ring.height()), color);
        painter->fillRect(QRect(ring.right(), ring.top(), 1, ring.height()), color);
    }
}

}  // namespace

ReaderStyle::ReaderStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ReaderStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (tab && element == CE_TabBarTab && (tab->state & State_HasFocus))
        markFocusedTab(*tab, painter);
}

void applyWindowLook(const QPalette& palette) {
    if (!qobject_cast<ReaderStyle*>(QApplication::style())) QApplication::setStyle(new ReaderStyle);
    if (palette == QApplication::palette()) return;
    QApplication::setPalette(palette);
    // Widgets hear of the new palette through posted events: deliver them now, so that
    // whoever reads a widget's palette next reads this one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
    // A widget with a style sheet keeps the palette it was polished with: polished again,
    // it takes this one.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->styleSheet().isEmpty()) continue;
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
}

}  // namespace qb
