#include <unordered_set>

#include "core/error.h"
#include "drawing/block_document.h"
#include "drawing/block_properties.h"
#include "drawing/post_load.h"
#include "streaming/component_reader.h"

namespace qb::drawing {

// Builds a document from a component stream, applying each entry as it is read, so
// that memory stays proportional to the nesting, not to the document. The blocks are
// built under a new Root that replaces the document's only once everything has read.
class DocumentReader {
public:
    DocumentReader(BlockDocument& document, streaming::ComponentReader& in)
        : document_(document), in_(in) {}

    void read() {
        in_.readSignature();
        streaming::ComponentReader::NestingGuard guard(in_);
        // The class of the document record is not checked: it is read into this document.
        document_.Name = in_.readObjectHeader().name;
        for (streaming::Property p; in_.readProperty(p); p = {})
            applyDocumentProperty(document_, p);
        std::unique_ptr<Root> root;
        while (!in_.readListEnd()) {
            streaming::Object header = in_.readObjectHeader();
            if (header.className != "Root")
                throw Error(ErrorCode::Inconsistent, header.offset,
                            "the document holds a " + header.className + " where its Root belongs");
            // A later Root record replaces an earlier one, freeing it.
            std::unique_ptr<Block> block = readBlock(header);
            root.reset(static_cast<Root*>(block.release()));
        }
        if (root) {
            runPostLoad(*root);
            document_.replaceRoot(std::move(root));
        }
    }

private:
    std::unique_ptr<Block> readBlock(const streaming::Object& header) {
        streaming::ComponentReader::NestingGuard guard(in_);
        auto cls = findBlockClass(header.className);
        if (!cls)
            throw Error(ErrorCode::Inconsistent, header.offset,
                        "\"" + header.className + "\" is no block class");
        std::unique_ptr<Block> block = createBlock(*cls);
        claimName(header);
        block->Name = header.name;
        for (streaming::Property p; in_.readProperty(p); p = {}) applyBlockProperty(*block, p);
        while (!in_.readListEnd()) block->AddChild(readBlock(in_.readObjectHeader()));
        return block;
    }

    // Connections find blocks by name, so names are unique within a document (compared
    // as the look-ups compare them); empty names may repeat.
    void claimName(const streaming::Object& header) {
        if (header.name.empty()) return;
        std::string folded = header.name;
        for (char& c : folded)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (!names_.insert(std::move(folded)).second)
            throw Error(ErrorCode::Inconsistent, header.offset,
                        "two blocks are named " + header.name);
    }

    BlockDocument& document_;
    streaming::ComponentReader& in_;
    std::unordered_set<std::string> names_;
};

void BlockDocument::ReadBinary(std::span<const uint8_t> data) {
    Clear();
    try {
        ByteReader bytes(data);
        streaming::ComponentReader in(bytes);
        DocumentReader(*this, in).read();
    } catch (const Error&) {
        Clear();
        throw;
    }
}

}  // namespace qb::drawing
