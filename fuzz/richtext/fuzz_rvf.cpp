// RVF reader: any bytes, in both forms, nested documents and style collections included.
#include <cstddef>
#include <cstdint>

#include "exercise_page.h"
#include "fuzz_seeds.h"
#include "richtext/sample_documents.h"

// Nothing is checked after insertRvf: whatever page the input leaves goes on to exercisePage, so a
// fault shows only as a crash there or in the reader.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qb::rich::RichPage page;
    page.styles = qb::rich::StyleSheet::pageDefaults();
    qb::rich::insertRvf(page, {data, size});
    exercisePage(page);
    return 0;
}

std::vector<std::vector<uint8_t>> qbFuzzSeeds() {
    using namespace qb::rich;
    RichPage sample = sampleRichPage();
    std::vector<std::vector<uint8_t>> seeds;
    // Gives four seeds: in each form, the sample page with its styles and a large page with none.
    for (bool binary : {true, false}) {
        RvfWriteOptions options;
        options.binary = binary;
        seeds.push_back(writeRvf(sample.document, &sample.styles, options));
        seeds.push_back(writeRvf(largeRichPage(2000).document, nullptr, options));
    }
    return seeds;
}
