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

bool isViewItem(QStyle::PrimitiveElement e) {
    return e == QStyle::PE_PanelItemViewItem || e == QStyle::PE_PanelItemViewRow;
}

// The item as drawn by a view: without the keyboard focus it takes the Inactive group.
QStyleOptionViewItem itemAsShown(const QStyleOptionViewItem& item, const QWidget* view) {
    QStyleOptionViewItem shown = item;
    if (view && !view->hasFocus()) shown.state &= ~QStyle::State_Active;
    return shown;
}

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

void ReaderStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
    if (item && isViewItem(element)) {
        const QStyleOptionViewItem shown = itemAsShown(*item, widget);
        QProxyStyle::drawPrimitive(element, &shown, painter, widget);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ReaderStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
    if (item && element == CE_ItemViewItem) {
        const QStyleOptionViewItem shown = itemAsShown(*item, widget);
        QProxyStyle::drawControl(element, &shown, painter, widget);
        return;
    }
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
