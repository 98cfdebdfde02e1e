// Block documents in either form: the tolerant read keeps what it can; whatever the strict
// read takes whole must write bytes that read back, and once written, read and write
// again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drawing/block_document.h"
#include "fuzz_seeds.h"
#include "streaming/text_form.h"

using namespace qb::drawing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> input(data, size);
    BlockDocument tolerant;
    tolerant.ReadAnyForm(input);
    (void)tolerant.WriteBinary();

    auto text = qb::streaming::convertTextToBinary(input);
    BlockDocument d;
    if (!d.ReadBinary(text ? std::span<const uint8_t>(text.value()) : input)) return 0;
    // The format leaves floats equal to 0 out, and a block reads them back as its
    // constructor's values (a stroke width of 0 comes back as 0.01): the first write may
    // change such values, every write after it must be exact.
    BlockDocument normalised;
    if (!normalised.ReadBinary(d.WriteBinary())) std::abort();
    auto bytes = normalised.WriteBinary();
    BlockDocument again;
    if (!again.ReadBinary(bytes) || again.WriteBinary() != bytes) std::abort();
    return 0;
}

std::vector<std::vector<uint8_t>> qbFuzzSeeds() {
    BlockDocument d;
    for (auto cls : {BlockClass::Rect, BlockClass::Line, BlockClass::TextBlock, BlockClass::Arrow,
                     BlockClass::Polygon, BlockClass::Image}) {
        auto b = createBlock(cls);
        b->Left = 1.5;
        d.root().AddChild(std::move(b));
    }
    Block& line = *d.root().children()[1];
    line.Points.find(u"end")->connectedPoints.push_back(
        d.root().children()[0]->Points.find(u"left"));
    std::string text =
        "object BlockDocument: BlockDocument\n UnitType = Millimeter\n Paper.Kind = A3\n"
        " object Root\n  object R: Rect\n   BlockName = 'Box'\n   Fill.Color = -1\n"
        "   Points = <item\n Name = 'start'\n ConnectedPointsList = 'box=left'\n end>\n"
        "   object C: TextBlock\n    Text = 'Hi'\n    Locked = True\n   end\n  end\n end\nend\n";
    return {d.WriteBinary(), std::vector<uint8_t>(text.begin(), text.end())};
}
