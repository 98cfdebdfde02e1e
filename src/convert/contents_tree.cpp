#include "convert/contents_tree.h"

#include "convert/markup.h"

namespace qb::convert {
namespace {

class TreeWriter {
public:
    // With a `sink`, what is made goes there whenever a piece is full.
    TreeWriter(const SitePlan& plan, const NoteNode* current, bool whole,
               FileStream* sink = nullptr)
        : plan_(plan), current_(current), whole_(whole), sink_(sink) {}

    void list(const std::vector<std::unique_ptr<NoteNode>>& nodes) {
        out += "<ul>\n";
        for (const auto& node : nodes) {
            entry(*node);
            if (sink_ && out.size() >= kStreamPiece) flush();
        }
        out += "</ul>\n";
    }

    void flush() {
        sink_->append(out);
        out.clear();
    }

    std::string out;

private:
    const SitePlan& plan_;
    const NoteNode* current_;
    bool whole_;
    FileStream* sink_;

    bool onPath(const NoteNode& node) const {
        for (const NoteNode* n = current_; n; n = n->parent())
            if (n == &node) return true;
        return false;
    }

    void entry(const NoteNode& node) {
        const bool open = onPath(node);
        const bool listChildren = node.hasChildren() && (whole_ || open);
        out += "<li>";
        if (listChildren) out += open ? "<details open=\"open\"><summary>" : "<details><summary>";
        title(node);
        if (listChildren) {
            out += "</summary>\n";
            list(node.children());
            out += "</details>";
        }
        out += "</li>\n";
    }

    void title(const NoteNode& node) {
        const std::string name = escaped(shownName(node));
        const std::optional<std::string_view> file = plan_.fileOf(node);
        if (!file)
            out += "<span>" + name + "</span>";
        else if (&node == current_)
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
