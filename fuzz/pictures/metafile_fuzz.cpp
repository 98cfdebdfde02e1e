// Metafile readers on any bytes: the WMF player laid out over every record, and the
// record checks in front of the EMF converter together with the converter itself.
#include "core/error.h"
#include "fuzz_seeds.h"
#include "pictures/dib.h"
#include "pictures/emf_svg.h"
#include "pictures/metafile_writer.h"
#include "pictures/sample_metafiles.h"
#include "pictures/wmf_frame.h"
#include "seed_images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        qb::layOutWmf({data, size});
    } catch (const qb::Error&) {
    }
    try {
        qb::convertEmfToSvg({data, size});
    } catch (const qb::Error&) {
    }
    return 0;
}

namespace {

// Every kind of record the player knows, once.
std::vector<uint8_t> everyWmfRecord() {
    qb::WmfWriter w;
    w.setWindow({-100, -100, 300, 200});
    w.record(0x020F, {5, 5});        // offset the window
    w.record(0x0410, {1, 2, 1, 2});  // scale the window
    w.createPen(2, 3, 0x123456);
    w.createBrush(2, 0x00FF00, 4);
    w.createFont(-20, "Arial", 204);
    w.record(0x00F7, {0x300, 0});  // a palette takes a slot
    for (int i = 0; i < 4; ++i) w.selectObject(i);
    w.record(0x001E, {});           // save
    w.record(0x0201, {0x00FF, 0});  // background colour
    w.record(0x0102, {2});
    w.record(0x0106, {2});
    w.record(0x0209, {0, 0xFF});
    w.record(0x012E, {24 | 1});
    w.record(0x0214, {10, 10});
    w.record(0x0213, {50, 60});
    w.record(0x061C, {20, 20, 90, 90, 10, 10});
    w.polygon({{0, 0}, {40, 0}, {20, 30}});
    w.record(0x0325, {3, 0, 0, 9, 9, 0, 9});
    w.record(0x0538, {2, 3, 3, 0, 0, 5, 0, 5, 5, 1, 1, 2, 1, 2, 2});
    w.textOut({20, 20}, "\xCF\xF0\xE8");
    w.record(0x0A32, {40, 40, 3, 6, 0, 0, 50, 20, 'a' | 'b' << 8, 'c'});
    w.record(0x0127, {-1});  // restore
    w.record(0x01F0, {1});
    w.stretchDib({0, 0, 50, 50}, 5, 3, qb::writeDib(seedImage(5, 3)));
    return w.finishPlaceable({-100, -100, 300, 200}, 576);
}

// An enhanced metafile with lines, polygons and a mapping.
std::vector<uint8_t> drawingEmf() {
    qb::EmfWriter w;
    w.record(17, {8});                     // anisotropic mapping
    w.record(9, {200, 100});               // window extent
    w.record(11, {100, 50});               // viewport extent
    w.record(38, {1, 0, 3, 0, 0x0000FF});  // a pen
    w.record(37, {1});
    w.record(86, {0, 0, 100, 100, 3, 0x00000000, 0x00640064, 0x00000064});  // polygon16
    w.record(87, {0, 0, 100, 100, 2, 0x000A000A, 0x00500050});              // polyline16
    w.record(40, {1});                                                      // delete the pen
    return w.finish({0, 0, 5000, 2500}, {0, 0, 99, 49});
}

}  // namespace

std::vector<std::vector<uint8_t>> qbFuzzSeeds() {
    return {qb::sampleWmf(true), qb::sampleWmf(false), everyWmfRecord(), qb::sampleEmf(),
            drawingEmf()};
}
