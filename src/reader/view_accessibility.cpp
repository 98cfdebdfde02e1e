/*
 * Describes the self-painted views to Qt's accessibility layer. Qt calls viewAccessible with an
 * object; for a known view it wraps a PaintedItems, a set of callbacks that answer by item index,
 * in a PaintedItemsAccessible. The callbacks keep no copy of the content but look it up in the
 * live view at each call. An index is therefore valid only against the current count, which is 0
 * once the view has been destroyed.
 */
#include "reader/view_accessibility.h"

#include <QAccessible>
#include <QPointer>
#include <vector>

#include "drawing/block.h"
#include "drawing/block_document.h"
#include "drawing/viewer/block_viewer.h"
#include "overview/mindscape.h"
#include "reader/painted_items_accessible.h"

namespace qb {
namespace {

size_t at(int index) {
    return static_cast<size_t>(index);
}

// The QPointer turns null when the view is deleted, and `count` tests it. The other callbacks use
// the view directly, so they may be called only with an index below a count just taken.
PaintedItems overviewCells(TMindscape* overview) {
    QPointer<TMindscape> view(overview);
    auto cell = [view](int i) { return view->Cells()[at(i)].get(); };
    PaintedItems items;
    items.count = [view] { return view ? static_cast<int>(view->Cells().size()) : 0; };
    items.name = [cell](int i) { return cell(i)->Caption; };
    items.description = [cell](int i) { return cell(i)->Text; };
    items.rect = [view, cell](int i) { return view->viewRect(*cell(i)); };
    items.selected = [cell](int i) { return cell(i)->Selected; };
    items.focused = [view, cell](int i) {
        return view->hasFocus() && view->FocusedCell() == cell(i);
    };
    return items;
}

// Goes depth first, a block before its children. Blocks with empty text are left out, so an item's
// index counts only the blocks that have something to read.
void collectTextBlocks(const drawing::Block& block, std::vector<const drawing::TextBlock*>& out) {
    if (block.blockClass() == drawing::BlockClass::TextBlock) {
        const auto& text = static_cast<const drawing::TextBlock&>(block);
        if (!text.Text.empty()) out.push_back(&text);
    }
    for (const auto& child : block.children()) collectTextBlocks(*child, out);
}

// The drawing's text blocks in painting order, read afresh on each question: the viewer
// may have loaded another drawing since.
std::vector<const drawing::TextBlock*> textBlocks(const drawing::TBlockViewer* viewer) {
    std::vector<const drawing::TextBlock*> blocks;
    if (viewer && viewer->document()) collectTextBlocks(viewer->document()->root(), blocks);
    return blocks;
}

// Each callback walks the block tree again through textBlocks, so a question costs time in
// proportion to the drawing's size, but no block pointer outlives the call.
PaintedItems drawingTexts(drawing::TBlockViewer* viewer) {
    QPointer<drawing::TBlockViewer> view(viewer);
    PaintedItems items;
    items.count = [view] { return static_cast<int>(textBlocks(view).size()); };
    items.name = [view](int i) { return QString::fromStdU16String(textBlocks(view)[at(i)]->Text); };
    items.description = [](int) { return QString(); };
    items.rect = [view](int i) {
        const drawing::RectF box = textBlocks(view)[at(i)]->GetBoxBounds();
        const QPointF a = view->DocToDevice(box.left, box.top);
        const QPointF b = view->DocToDevice(box.right, box.bottom);
        // Normalizing keeps width and height positive should the mapping swap the corners, and the
        // aligned rectangle rounds outward so that no part of the text is cut off. The shift by
        // the viewport's position turns viewport coordinates into the viewer's own.
        return QRectF(a, b).normalized().toAlignedRect().translated(view->viewport()->pos());
    };
    items.selected = [](int) { return false; };
    items.focused = [](int) { return false; };
    return items;
}

// The class name goes unused because qobject_cast also recognises derived classes. A null result
// leaves the object to Qt's other factories.
QAccessibleInterface* viewAccessible(const QString&, QObject* object) {
    if (auto* overview = qobject_cast<TMindscape*>(object))
        return new PaintedItemsAccessible(overview, QAccessible::List, QAccessible::ListItem,
                                          overviewCells(overview));
    if (auto* viewer = qobject_cast<drawing::TBlockViewer*>(object))
        return new PaintedItemsAccessible(viewer, QAccessible::Canvas, QAccessible::StaticText,
                                          drawingTexts(viewer));
    return nullptr;
}

}  // namespace

void installViewAccessibility() {
    // The initialiser of the static runs once, so a repeated call installs nothing more.
    static const bool installed = [] {
        QAccessible::installFactory(viewAccessible);
        return true;
    }();
    (void)installed;
}

}  // namespace qb
