#include "convert/contents_tree.h"

#include <algorithm>

#include "convert/convert_limits.h"
#include "convert/markup.h"

namespace qb::convert {
namespace {

using Nodes = NoteNode::Children;

// A page's contents repeat on every page: a long name is cut, between characters.
std::u16string cutName(std::u16string name) {
    if (name.size() <= limits::kContentsNameLength) return name;
    size_t end = limits::kContentsNameLength;
    if (name[end - 1] >= 0xD800 && name[end - 1] <= 0xDBFF) --end;
    return name.substr(0, end) + u"\u2026";
}

class TreeWriter {
public:
    // With a `sink`, what is made goes there whenever a piece is full.
    TreeWriter(const SitePlan& plan, const NoteNode* current, bool whole,
               FileStream* sink = nullptr)
        : plan_(plan), whole_(whole), sink_(sink) {
        // The tree's hidden root, above the top level, is no step of the path.
        for (const NoteNode* n = current; n && n->depth() >= 0; n = n->parent()) path_.push_back(n);
        std::ranges::reverse(path_);
        if (!whole_ && path_.size() > limits::kContentsLevels + 1)
            firstDeep_ = path_.size() - limits::kContentsLevels;
    }

    void list(const Nodes& nodes, size_t level = 0) {
        size_t from = 0, to = nodes.size();
        if (!whole_ && nodes.size() > limits::kContentsNotesPerLevel) {
            // The notes around the one on the path, or the first ones.
            const size_t at = level < path_.size() ? path_[level]->index() : 0;
            from = std::min(at - std::min(at, limits::kContentsNotesPerLevel / 2),
                            nodes.size() - limits::kContentsNotesPerLevel);
            to = from + limits::kContentsNotesPerLevel;
        }
        out += "<ul>\n";
        if (from > 0) more(std::to_string(from) + " more");
        for (size_t i = from; i < to; ++i) {
            entry(*nodes[i], level);
            if (sink_ && out.size() >= kStreamPiece) flush();
        }
        if (to < nodes.size()) more(std::to_string(nodes.size() - to) + " more");
        out += "</ul>\n";
    }

    void flush() {
        sink_->append(out);
        out.clear();
    }

    std::string out;

private:
    const SitePlan& plan_;
    bool whole_;
    FileStream* sink_;
    std::vector<const NoteNode*> path_;  // from the top to the current note
    // Levels of the path between the top and this one are left out (0: none is).
    size_t firstDeep_ = 0;

    bool onPath(const NoteNode& node, size_t level) const {
        return level < path_.size() && path_[level] == &node;
    }

    void entry(const NoteNode& node, size_t level) {
        const bool open = onPath(node, level);
        const bool listChildren = node.hasChildren() && (whole_ || open);
        out += "<li>";
        if (listChildren) out += open ? "<details open=\"open\"><summary>" : "<details><summary>";
        title(node, level);
        if (listChildren) {
            out += "</summary>\n";
            children(node, level);
            out += "</details>";
        }
        out += "</li>\n";
    }

    void children(const NoteNode& node, size_t level) {
        if (level > 0 || firstDeep_ == 0) {
            list(node.children(), level + 1);
            return;
        }
        out += "<ul>\n<li><details open=\"open\"><summary>" + moreLink("\u2026") + "</summary>\n";
        list(path_[firstDeep_ - 1]->children(), firstDeep_);
        out += "</details></li>\n</ul>\n";
    }

    // What the page leaves out leads to the whole contents on the title page.
    static std::string moreLink(const std::string& what) {
        return "<a class=\"more\" href=\"index.html\">" + escaped(what) + "</a>";
    }
    void more(const std::string& what) { out += "<li>" + moreLink(what) + "</li>\n"; }

    void title(const NoteNode& node, size_t level) {
        const std::string name = escaped(whole_ ? shownName(node) : cutName(shownName(node)));
        const std::optional<std::string_view> file = plan_.fileOf(node);
        if (!file)
            out += "<span>" + name + "</span>";
        else if (level + 1 == path_.size() && onPath(node, level))
            out += "<a class=\"current\" aria-current=\"page\" href=\"" + escaped(*file) + "\">" +
                   name + "</a>";
        else
            out += "<a href=\"" + escaped(*file) + "\">" + name + "</a>";
    }
};

}  // namespace

std::string contentsTree(const Book& book, const SitePlan& plan, const NoteNode* current,
                         bool whole) {
    TreeWriter writer(plan, current, whole);
    writer.list(book.notes.topLevel());
    return writer.out;
}

void writeWholeContents(const Book& book, const SitePlan& plan, FileStream& out) {
    TreeWriter writer(plan, nullptr, true, &out);
    writer.list(book.notes.topLevel());
    writer.flush();
}

}  // namespace qb::convert
