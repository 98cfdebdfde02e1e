#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/byte_writer.h"
#include "streaming/component_writer.h"
#include "streaming/value.h"

namespace qb::test {

// A drawing stream of our own writer: a rectangle "Rect1" and an ellipse "Ellipse1"
// (both at Left 2), then a block of a class nobody registered, whose record starts at
// `unknownAt`.
struct UnknownClassDrawing {
    std::vector<uint8_t> bytes;
    int64_t unknownAt = 0;
};

inline UnknownClassDrawing unknownClassDrawing() {
    ByteWriter out;
    streaming::ComponentWriter w(out);
    w.writeSignature();
    w.beginObject("BlockDocument", "BlockDocument");
    w.endList();
    w.beginObject("Root", "");
    w.endList();
    for (const char* cls : {"Rect", "Ellipse"}) {
        w.beginObject(cls, std::string(cls) + "1");
        w.writeProperty("Left", streaming::Value::integerValue(2));
        w.endList();
        w.endList();
    }
    UnknownClassDrawing drawing;
    drawing.unknownAt = static_cast<int64_t>(out.size());
    w.beginObject("Spaceship", "S1");
    w.endList();
    w.endList();
    w.endList();
    w.endList();
    drawing.bytes = out.take();
    return drawing;
}

}  // namespace qb::test
