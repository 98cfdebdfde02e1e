/*
 * Links a freshly read block tree: captions made by constructors are detached, then the names
 * stored in points are resolved to pointers. runPostLoad drives it in a fixed order: release
 * captions, list the remaining blocks, index them by name, then visit the points of each block.
 * Listing earlier would leave detached captions in the list and the index. A name that cannot be
 * resolved adds a diagnostic and the work goes on.
 */
#include "drawing/post_load.h"

#include <unordered_map>

#include "core/code_page.h"
#include "drawing/text_compare.h"

namespace qb::drawing {

namespace {

void releaseConstructedCaptions(Block& block) {
    for (const auto& child : block.children()) releaseConstructedCaptions(*child);
    // Only the caption the constructor made is let go: it stands before every child read
    // from the stream. A locked text block stored first in the Root or in a text block
    // is content and stays.
    Block* caption = block.constructedCaption();
    // The address is compared, not just the presence of a first child, because detachChild(0)
    // would otherwise remove a block read from the stream.
    if (caption && !block.children().empty() && block.children().front().get() == caption)
        block.detachChild(0);
}

void collectPreOrder(Block& block, std::vector<Block*>& out) {
    out.push_back(&block);
    for (const auto& child : block.children()) collectPreOrder(*child, out);
}

// The first block, parent before children, whose Name or BlockName equals a key.
class BlockIndex {
public:
    // emplace keeps the entry already there, so with duplicate names the earliest block in
    // pre-order wins, and a later block's Name cannot displace an earlier block's BlockName. Keys
    // are folded here and again in find; both sides must use the same folding.
    explicit BlockIndex(const std::vector<Block*>& preOrder) {
        for (Block* b : preOrder) {
            index_.emplace(foldedAscii(wideName(*b)), b);
            index_.emplace(foldedAscii(b->BlockName), b);
        }
    }
    Block* find(std::u16string_view name) const {
        auto it = index_.find(foldedAscii(name));
        return it == index_.end() ? nullptr : it->second;
    }

private:
    // The blocks belong to the tree; the index is valid only while none of them is removed.
    std::unordered_map<std::u16string, Block*> index_;
};

// Damage the steps pass over, told about the point it concerns.
class PointProblems {
public:
    // point.block is dereferenced even when no problem is ever added, so it must be set before
    // this is constructed.
    PointProblems(Diagnostics& out, const BlockPoint& point)
        : out_(out), point_(point), block_(*point.block) {}

    void add(const std::string& what) {
        out_.push_back({ErrorCode::Inconsistent,
                        "point '" + utf16ToUtf8(point_.Name) + "' of block '" +
                            utf16ToUtf8(wideName(block_)) + "' " + what,
                        block_.recordOffset});
    }

private:
    Diagnostics& out_;
    const BlockPoint& point_;
    const Block& block_;
};

void connect(BlockPoint& point, const BlockIndex& index, PointProblems& problems) {
    for (const auto& item : splitCommaList(point.ConnectedPointsList)) {
        auto quoted = [&] { return "'" + utf16ToUtf8(item) + "'"; };
        size_t equals = item.find(u'=');
        if (equals == std::u16string::npos) {
            problems.add("lists the connection " + quoted() + ", which has no '='");
            continue;
        }
        // The first '=' divides the item: "Pump=In=1" means the point "In=1" of the block "Pump".
        std::u16string_view blockName = std::u16string_view(item).substr(0, equals);
        Block* target = index.find(blockName);
        if (!target) {
            problems.add("is connected to " + quoted() + ", but no block has that name");
            continue;
        }
        BlockPoint* found = target->Points.find(std::u16string_view(item).substr(equals + 1));
        if (!found) {
            problems.add("is connected to " + quoted() + ", but that block has no such point");
            continue;
        }
        // The link is recorded on both sides: this point lists the found one, and the found one
        // remembers this point's block. A point named by several lists keeps the block handled
        // last.
        point.connectedPoints.push_back(found);
        found->attachedTo = point.block;
    }
}

// The centre is looked for only among the points of the same block; a failed search leaves
// centerPoint null.
void findCentre(BlockPoint& point, Block& block, PointProblems& problems) {
    if (point.CenterPointName.empty()) return;
    point.centerPoint = block.Points.find(point.CenterPointName);
    if (!point.centerPoint)
        problems.add("turns about '" + utf16ToUtf8(point.CenterPointName) +
                     "', a point its block does not have");
}

}  // namespace

std::u16string wideName(const Block& block) {
    // Pure ASCII can be widened byte by byte; one higher byte sends the whole name through the
    // code page. The cast matters where char is signed, as such bytes would be negative and never
    // reach 0x80.
    for (char c : block.Name)
        if (static_cast<unsigned char>(c) >= 0x80) return decodeAnsi(block.Name);
    return std::u16string(block.Name.begin(), block.Name.end());
}

std::vector<std::u16string> splitCommaList(std::u16string_view text) {
    std::vector<std::u16string> items;
    std::u16string current;
    bool quoted = false;
    // Ends one item. Spaces at its ends go even if they stood inside quotes, and a blank item is
    // kept as an empty string.
    auto finish = [&] {
        size_t first = current.find_first_not_of(u' ');
        size_t last = current.find_last_not_of(u' ');
        items.push_back(first == std::u16string::npos ? u""
                                                      : current.substr(first, last - first + 1));
        current.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'"') {
            // Inside quotes a pair stands for one quote and the second is skipped. The text
            // "a,b""c",d thus gives two items: a,b"c and d.
            if (quoted && i + 1 < text.size() && text[i + 1] == u'"') {
                current += u'"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == u',' && !quoted) {
            finish();
        } else {
            current += c;
        }
    }
    // A trailing comma gives a last, empty item, while empty text gives no items at all.
    if (!current.empty() || !items.empty()) finish();
    return items;
}

std::u16string foldedAscii(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) c = foldAscii(c);
    return out;
}

void runPostLoad(Root& root, Diagnostics& diagnostics) {
    releaseConstructedCaptions(root);
    std::vector<Block*> preOrder;
    collectPreOrder(root, preOrder);
    BlockIndex index(preOrder);
    for (Block* block : preOrder) {
        for (const auto& point : block->Points) {
            PointProblems problems(diagnostics, *point);
            // Emptied first, so that running these steps again does not list each connection
            // twice.
            point->connectedPoints.clear();
            connect(*point, index, problems);
            findCentre(*point, *block, problems);
            point->initialX = point->X;
            point->initialY = point->Y;
        }
    }
}

}  // namespace qb::drawing
