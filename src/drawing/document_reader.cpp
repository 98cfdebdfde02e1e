#include <unordered_set>

#include "core/error.h"
#include "drawing/block_document.h"
#include "drawing/block_properties.h"
#include "drawing/post_load.h"
#include "streaming/component_reader.h"

namespace qb::drawing {

// Builds a document from the object tree of a component stream. The tree is complete
// before anything is applied, so a damaged stream never reaches the model.
class DocumentReader {
public:
    explicit DocumentReader(BlockDocument& document) : document_(document) {}

    void read(const streaming::Object& record) {
        document_.Name = record.name;
        for (const auto& p : record.properties) applyDocumentProperty(document_, p);
        std::unique_ptr<Root> root;
        for (const auto& child : record.children) {
            if (child.className != "Root")
                throw Error(ErrorCode::Inconsistent, child.offset,
                            "the document holds a " + child.className + " where its Root belongs");
            // A later Root record replaces an earlier one, freeing it.
            std::unique_ptr<Block> block = readBlock(child);
            root.reset(static_cast<Root*>(block.release()));
        }
        if (root) {
            runPostLoad(*root);
            document_.replaceRoot(std::move(root));
        }
    }

private:
    std::unique_ptr<Block> readBlock(const streaming::Object& record) {
        auto cls = findBlockClass(record.className);
        if (!cls)
            throw Error(ErrorCode::Inconsistent, record.offset,
                        "\"" + record.className + "\" is no block class");
        std::unique_ptr<Block> block = createBlock(*cls);
        claimName(record);
        block->Name = record.name;
        for (const auto& p : record.properties) applyBlockProperty(*block, p);
        for (const auto& child : record.children) block->AddChild(readBlock(child));
        return block;
    }

    // Connections find blocks by name, so names are unique within a document (compared
    // as the look-ups compare them); empty names may repeat.
    void claimName(const streaming::Object& record) {
        if (record.name.empty()) return;
        std::string folded = record.name;
        for (char& c : folded)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (!names_.insert(std::move(folded)).second)
            throw Error(ErrorCode::Inconsistent, record.offset,
                        "two blocks are named " + record.name);
    }

    BlockDocument& document_;
    std::unordered_set<std::string> names_;
};

void BlockDocument::ReadBinary(std::span<const uint8_t> data) {
    Clear();
    try {
        DocumentReader(*this).read(streaming::readComponent(data));
    } catch (const Error&) {
        Clear();
        throw;
    }
}

}  // namespace qb::drawing
