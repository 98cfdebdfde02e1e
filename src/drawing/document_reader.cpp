#include <unordered_set>

#include "core/error.h"
#include "drawing/block_document.h"
#include "drawing/block_properties.h"
#include "drawing/post_load.h"
#include "streaming/component_reader.h"

namespace qb::drawing {

// Builds a document from a component stream, applying each entry as it is read, so
// that memory stays proportional to the nesting, not to the document. Each block joins
// its parent before its own entries are read, so when a fault stops the read the tree
// holds every block read before it; the new Root takes the document's place either way.
class DocumentReader {
public:
    DocumentReader(BlockDocument& document, std::span<const uint8_t> data)
        : document_(document), bytes_(data), in_(bytes_) {}

    size_t read() {
        in_.readSignature();
        streaming::ComponentReader::NestingGuard guard(in_);
        // The class of the document record is not checked: it is read into this document.
        document_.Name = in_.readObjectHeader().name;
        for (streaming::Property p; in_.readProperty(p); p = {})
            applyDocumentProperty(document_, p);
        while (!in_.readListEnd()) {
            streaming::Object header = in_.readObjectHeader();
            BlockClass cls = classOf(header);
            if (cls != BlockClass::Root)
                throw Error(ErrorCode::Inconsistent, header.offset,
                            "the document holds a " + header.className + " where its Root belongs");
            claimName(header);
            // A later Root record replaces an earlier one, freeing it.
            root_.reset(static_cast<Root*>(createBlock(cls).release()));
            readInto(*root_, header);
        }
        return static_cast<size_t>(bytes_.position());
    }

    // Runs the post-load steps on what was read, whole or not, and hands it to the document.
    void finish() {
        if (!root_) return;
        runPostLoad(*root_, document_.diagnostics);
        document_.replaceRoot(std::move(root_));
    }

private:
    static BlockClass classOf(const streaming::Object& header) {
        auto cls = findBlockClass(header.className);
        if (!cls)
            throw Error(ErrorCode::Inconsistent, header.offset,
                        "unknown class '" + header.className + "'");
        return *cls;
    }

    void readInto(Block& block, const streaming::Object& header) {
        streaming::ComponentReader::NestingGuard guard(in_);
        block.Name = header.name;
        block.recordOffset = header.offset;
        for (streaming::Property p; in_.readProperty(p); p = {}) applyBlockProperty(block, p);
        while (!in_.readListEnd()) {
            streaming::Object child = in_.readObjectHeader();
            BlockClass cls = classOf(child);
            claimName(child);
            readInto(block.AddChild(createBlock(cls)), child);
        }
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
                        "two blocks are named '" + header.name + "'");
    }

    BlockDocument& document_;
    ByteReader bytes_;
    streaming::ComponentReader in_;
    std::unique_ptr<Root> root_;
    std::unordered_set<std::string> names_;
};

Result<size_t> BlockDocument::ReadBinary(std::span<const uint8_t> data) {
    Clear();
    diagnostics.clear();
    DocumentReader reader(*this, data);
    Result<size_t> read = catchError([&] { return reader.read(); });
    reader.finish();
    return read;
}

}  // namespace qb::drawing
