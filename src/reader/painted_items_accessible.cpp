/*
 * Presents the items a widget paints itself to assistive technology as child objects that have no
 * QObject of their own. The container creates an item's interface when it is first asked for and
 * keeps its registration id by index until the container is destroyed. Each item stores just the
 * widget and its index, and goes back through the widget's interface to the container's callbacks
 * for every answer, so nothing about an item is cached.
 */
#include "reader/painted_items_accessible.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace qb {
namespace {

class PaintedItem : public QAccessibleInterface {
public:
    PaintedItem(QWidget* widget, int index) : widget_(widget), index_(index) {}

    // Count is read again on each call, so an item turns invalid when the list shrinks past its
    // index and valid again when it grows back.
    bool isValid() const override { return container() && index_ < container()->childCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return widget_ ? widget_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(widget_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        if (t == QAccessible::Name) return container()->items().name(index_);
        if (t == QAccessible::Description) return container()->items().description(index_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) return {};
        const QRect local = container()->items().rect(index_);
        // With the widget's corner at screen (100, 50), an item at (10, 20) is reported at (110,
        // 70), its size unchanged.
        return QRect(widget_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override {
        return container() ? container()->itemRole() : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const PaintedItems& items = container()->items();
        s.selectable = s.focusable = true;
        s.selected = items.selected(index_);
        s.focused = items.focused(index_);
        // An item partly in view still counts as visible; it must lie wholly outside the widget to
        // be reported otherwise.
        s.invisible = !widget_->rect().intersects(items.rect(index_));
        s.offscreen = s.invisible;
        return s;
    }

private:
    const PaintedItemsAccessible* container() const {
        // The cast is unchecked: the widget's registered interface must be a
        // PaintedItemsAccessible.
        return widget_ ? static_cast<const PaintedItemsAccessible*>(
                             QAccessible::queryAccessibleInterface(widget_))
                       : nullptr;
    }

    // Becomes null once the widget is destroyed, which makes the item invalid.
    QPointer<QWidget> widget_;
    int index_;
};

}  // namespace

PaintedItemsAccessible::PaintedItemsAccessible(QWidget* widget, QAccessible::Role role,
                                               QAccessible::Role itemRole, PaintedItems items)
    : QAccessibleWidget(widget, role), itemRole_(itemRole), items_(std::move(items)) {}

PaintedItemsAccessible::~PaintedItemsAccessible() {
    for (QAccessible::Id id : children_) QAccessible::deleteAccessibleInterface(id);
}

int PaintedItemsAccessible::childCount() const {
    return items_.count();
}

QAccessibleInterface* PaintedItemsAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    // Repeated requests must give the same pointer, since indexOfChild() recognises items by
    // address.
    if (auto found = children_.constFind(index); found != children_.constEnd())
        return QAccessible::accessibleInterface(*found);
    auto* item = new PaintedItem(widget(), index);
    children_.insert(index, QAccessible::registerAccessibleInterface(item));
    return item;
}

int PaintedItemsAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (auto it = children_.constBegin(); it != children_.constEnd(); ++it)
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key() < childCount() ? it.key() : -1;
    return -1;
}

// The topmost item under the point: items paint in order, so the last one is on top.
QAccessibleInterface* PaintedItemsAccessible::childAt(int x, int y) const {
    // The point comes in screen coordinates, the item rectangles in the widget's.
    const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
    for (int i = childCount() - 1; i >= 0; --i)
        if (items_.rect(i).contains(local)) return child(i);
    return nullptr;
}

}  // namespace qb
