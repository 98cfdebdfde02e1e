#pragma once

#include <cstdint>
#include <vector>

namespace qb {

class NoteNode;
class NoteTree;

// Places notes stored in pre-order with their depth: the first note is top-level
// whatever its level; each later one is placed by comparing its level with the
// previous note's. A note more than one level deeper than the previous one, or
// deeper than the tree-depth limit, is not placed (nullptr).
class NoteTreeBuilder {
public:
    explicit NoteTreeBuilder(NoteTree& tree) : tree_(tree) {}
    NoteNode* place(int32_t level);

private:
    NoteNode* appendAt(NoteNode* parent, int32_t level);

    NoteTree& tree_;
    // The stored level of each node on the path from the top to the previous note.
    std::vector<NoteNode*> path_;
    std::vector<int32_t> levels_;
};

}  // namespace qb
