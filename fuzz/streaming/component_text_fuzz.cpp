// The text form: parse, and what parses must print to text that parses to the same tree.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_seeds.h"
#include "streaming/component_reader.h"
#include "streaming/text_form.h"

using namespace qb::streaming;

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// Printing cannot express infinities and NaNs (a single such as 1e39S overflows).
bool finite(const Value& v) {
    // Infinity minus itself is NaN, and NaN differs from 0, so both infinities and NaNs fail here,
    // while 2.5 - 2.5 gives 0 and passes. The test relies on IEEE arithmetic and would break under
    // fast-math options.
    if (v.number - v.number != 0) return false;
    for (const auto& element : v.list)
        if (!finite(element)) return false;
    for (const auto& item : v.items)
        for (const auto& p : item.properties)
            if (!finite(p.value)) return false;
    return true;
}

// Walks the whole tree, since one such number at any depth is enough to spoil the printed text.
bool printable(const Object& o) {
    for (const auto& p : o.properties)
        if (!finite(p.value)) return false;
    for (const auto& c : o.children)
        if (!printable(c)) return false;
    return true;
}

}  // namespace

// The first tree comes from text by way of the binary form, the second straight from
// parseTextForm, so the comparison also holds the two routes against each other.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto binary = convertTextToBinary({data, size});
    if (!binary) return 0;
    auto read = readComponent(binary.value());
    if (!read) return 0;
    const Object& o = read.value();
    // Without this check, a number that overflowed to infinity would abort the run as a false
    // finding.
    if (printable(o)) {
        auto again = parseTextForm(bytesOf(printTextForm(o)));
        if (!again || !(again.value() == o)) std::abort();
    }
    return 0;
}

std::vector<std::vector<uint8_t>> qbFuzzSeeds() {
    return {
        bytesOf("object Doc: TThing [2]\n  Tag = -42\n  Colour = $FF000000\n"
                "  Scale = 1.5\n  Half = 0.5S\n  Price = 1.25C\n  When = 4.5D\n"
                "  Caption = 'It''s' + #13#10 +\n 'x'#$263A\n  Kind = alClient\n"
                "  Ok = True\n  Owner = nil\n  Style = [fsBold, fsItalic]\n"
                "  Items = (\n 1\n 'x')\n  Points = <\n item\n X = 1.0\n end\n"
                "  item [4]\n Name = 'p'\n end>\n  Data = {00FF10}\n"
                "  inherited Child: TPart\n Font.Size = 8\n end\nend\n")};
}
