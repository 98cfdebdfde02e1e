#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QRect>
#include <QString>
#include <functional>

namespace qb {

// What assistive technology needs of a widget that paints its items itself (overview
// cells, a drawing's text blocks): how many there are and, for each, its name, a longer
// description, where it lies (widget coordinates) and whether it is selected or focused.
// Asked afresh every time, so the answers follow the widget as it changes.
struct PaintedItems {
    std::function<int()> count;
    std::function<QString(int)> name;
    std::function<QString(int)> description;
    std::function<QRect(int)> rect;
    std::function<bool(int)> selected;
    std::function<bool(int)> focused;
};

// A painted widget as a container of items with role `itemRole`. The container keeps
// one registered interface per item index; an index that no longer exists reports
// itself invalid.
class PaintedItemsAccessible : public QAccessibleWidget {
public:
    PaintedItemsAccessible(QWidget* widget, QAccessible::Role role, QAccessible::Role itemRole,
                           PaintedItems items);
    ~PaintedItemsAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    const PaintedItems& items() const { return items_; }
    QAccessible::Role itemRole() const { return itemRole_; }

private:
    QAccessible::Role itemRole_;
    PaintedItems items_;
    mutable QHash<int, QAccessible::Id> children_;
};

}  // namespace qb
