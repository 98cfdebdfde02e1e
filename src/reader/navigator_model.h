#pragma once

#include <QAbstractItemModel>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "book/note_tree.h"
#include "search/title_matches.h"

namespace qb {

// The navigator's item model over the note tree: one column, one row per note, each
// in the note's caption font, icon and row colour. The tree is owned by the book; the
// model only looks at it.
class NavigatorModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit NavigatorModel(QObject* parent = nullptr);

    // Replaces the whole tree (nullptr: empty), without a filter.
    void setTree(const NoteTree* tree);
    const NoteTree* tree() const { return tree_; }
    // Shows only the notes `filter` keeps, which must be made over this tree; nullptr
    // shows every note again.
    void setFilter(std::shared_ptr<const search::TitleMatches> filter);
    const search::TitleMatches* filter() const { return filter_.get(); }
    // The icons the notes' image indexes point into.
    void setImageList(std::vector<QIcon> icons) { icons_ = std::move(icons); }
    const std::vector<QIcon>& imageList() const { return icons_; }
    // The tree's font, as the book's navigator font record sets it; set it before the tree.
    void setBaseFont(const QFont& font);
    const QFont& baseFont() const { return baseFont_; }
    // Shows the notes' own caption and row colours dark, each caption readable on its
    // row or, without a row colour, on `background` (the navigator's dark background);
    // an invalid background shows them as the book stores them.
    void setDarkColors(const QColor& background);

    // The node's row, or an invalid index when the filter hides it.
    QModelIndex indexOf(const NoteNode* node) const;
    static NoteNode* nodeOf(const QModelIndex& index);
    // Repaints one node (its icon follows its expansion).
    void nodeChanged(const NoteNode* node);

    // The image index the navigator shows for a node: notebooks that are expanded and
    // have children show their open icon.
    static int imageIndexOf(const NoteNode& node);
    // The caption font of a node, from the tree's font and the note's caption fields.
    QFont captionFont(const TNoteRecord& record) const;
    // True when every row of the tree is as high as every other: no note's caption font
    // differs from another's in family, size, weight or slant.
    bool rowsShareOneHeight() const { return rowsShareOneHeight_; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    // The view asks this of every row it lays out: most notes have no children at all,
    // told without a look at the filter.
    bool hasChildren(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // setTree replaced the tree; a filter made over the last one is gone.
    void treeChanged();

private:
    // Books name few caption fonts; each name is decoded from the code page once, not
    // on every paint.
    const QString& fontFamily(const std::string& ansiName) const;

    const NoteTree* tree_ = nullptr;
    std::shared_ptr<const search::TitleMatches> filter_;
    std::vector<QIcon> icons_;
    QFont baseFont_;
    bool rowsShareOneHeight_ = true;
    QColor darkBackground_;
    mutable std::unordered_map<std::string, QString> fontFamilies_;
};

}  // namespace qb
