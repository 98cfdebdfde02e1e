#pragma once

#include <QElapsedTimer>
#include <QTreeView>

#include "reader/navigator_model.h"

namespace qb {

// The navigator (`vst`): the note tree with one focused, selected note. A focus move,
// by the user or by focusNode, is reported once through focusChanged; the window
// gates and shows the note there.
class NavigatorView : public QTreeView {
    Q_OBJECT
public:
    explicit NavigatorView(QWidget* parent = nullptr);

    NavigatorModel* navigatorModel() const { return model_; }
    // The note of the current row, or the focused note whose row a filter hides.
    NoteNode* focusedNode() const;

    // Selects and focuses the node (its ancestors expanded), which reports the move. A
    // note the filter hides is focused without a current row.
    void focusNode(NoteNode* node);
    // Focuses without reporting (while a book is loaded).
    void focusNodeQuietly(NoteNode* node);
    void clearNavigatorSelection();
    // Expands or collapses every node as its `expanded` says.
    void applyExpansion();
    // Shows only the notes `matches` keeps, or every note again for nullptr, expanded as
    // the notes' flags say. The focused note stays focused, its row current where it is
    // shown. While filtered, rows open and close for the moment only: the flags are the
    // reading position and stay as they were.
    void showFiltered(std::shared_ptr<const search::TitleMatches> matches);

    void setNavigatorColors(const QColor& text, const QColor& background);
    // Draws `picture` tiled behind the rows; a null picture switches it off.
    void setBackgroundPicture(const QPixmap& picture);
    bool hasBackgroundPicture() const { return hasBackground_; }

    // SelectNoteById: focuses the first node in tree order with that id.
    bool SelectNoteById(int32_t noteId);

    // Typing in the tree: unlike a plain tree view, the search covers collapsed nodes
    // too (not those a filter hides), from the focused node onward and round to the start.
    void keyboardSearch(const QString& search) override;

signals:
    void focusChanged(NoteNode* previous, NoteNode* current);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void onExpansion(const QModelIndex& index, bool expanded);
    void focusHiddenNode(NoteNode* node);
    void restoreFocus(NoteNode* node);
    NavigatorModel* model_;
    NoteNode* hiddenFocus_ = nullptr;
    bool quiet_ = false;
    bool hasBackground_ = false;
    QColor background_;
    QString typed_;
    QElapsedTimer typedTimer_;
};

// The rule of incremental search: both texts as 8-bit text, compared without case
// over the length of the shorter one.
bool incrementalSearchMatches(const QString& typed, const QString& name);

}  // namespace qb
