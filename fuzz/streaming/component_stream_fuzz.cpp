// Binary component streams: read, and whatever reads must write back to the same bytes
// the reader accepts again.
#include <cstdint>
#include <cstdlib>

#include "fuzz_seeds.h"
#include "streaming/component_reader.h"
#include "streaming/component_writer.h"
#include "streaming/text_form.h"

using namespace qb::streaming;

// Input the reader rejects ends the run quietly; only an accepted object has to survive the round
// trip, and abort reports one that does not.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto read = readComponent({data, size});
    if (!read) return 0;
    const Object& o = read.value();
    // The two object trees are compared, not the bytes, so input that the writer encodes
    // differently still passes if it reads back equal.
    auto again = readComponent(writeComponent(o));
    if (!again || !(again.value() == o)) std::abort();
    (void)printTextForm(o);
    return 0;
}

std::vector<std::vector<uint8_t>> qbFuzzSeeds() {
    Object o;
    o.className = "TForm";
    o.name = "F";
    o.add("Width", Value::extended(2.5));
    o.add("Caption", Value::text(u"caf\u00e9 \u65e5"));
    o.add("Set", Value::set({"a", "b"}));
    o.add("Data", Value::binary(std::vector<uint8_t>{1, 2, 3}));
    CollectionItem item;
    item.order = 1;
    // -70000 lies below the 16-bit minimum of -32768, so this seed needs a wider integer.
    item.properties.push_back({"X", Value::integerValue(-70000), -1});
    o.add("Items", Value::collection({item}));
    Object child;
    child.className = "TChild";
    child.flags = kHasChildPosition;
    child.childPosition = 2;
    o.children.push_back(child);
    return {writeComponent(o)};
}
