/*
 * Feeds the same drawing to two writers, one for each kind of metafile. A null pen is selected
 * before the first shape so that none gets an outline, and the white ground comes first because
 * later records paint over earlier ones.
 */
#include "pictures/sample_metafiles.h"

#include "pictures/metafile_writer.h"

namespace qb {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000;
constexpr int kNullPen = 5;
constexpr uint32_t kSolid = 0;

// EMF record types and stock objects.
constexpr uint32_t kCreateBrush = 39, kSelectObject = 37;
constexpr uint32_t kRectangle = 43, kEllipse = 42;
constexpr uint32_t kStockNullPen = 0x80000008;

}  // namespace

std::vector<uint8_t> sampleWmf(bool placeable) {
    const WmfRect frame{0, 0, 1440, 720};
    WmfWriter w;
    w.setWindow(frame);
    w.createPen(kNullPen, 0, 0);
    w.createBrush(kSolid, kWhite);
    w.createBrush(kSolid, kRed);
    w.createBrush(kSolid, kBlue);
    // Objects are numbered from 0 in order of creation: the pen is 0, the brushes 1 to 3.
    w.selectObject(0);
    w.selectObject(1);
    w.rectangle(frame);
    w.selectObject(2);
    w.rectangle({0, 0, 720, 720});
    w.selectObject(3);
    w.ellipse({720, 0, 1440, 720});
    return placeable ? w.finishPlaceable(frame, 1440) : w.finish();
}

std::vector<uint8_t> sampleEmf() {
    EmfWriter w;
    w.record(kSelectObject, {kStockNullPen});
    w.record(kCreateBrush, {1, kSolid, kWhite, 0});
    w.record(kSelectObject, {1});
    w.record(kRectangle, {0, 0, 96, 48});
    w.record(kCreateBrush, {2, kSolid, kRed, 0});
    w.record(kSelectObject, {2});
    w.record(kRectangle, {0, 0, 48, 48});
    w.record(kCreateBrush, {3, kSolid, kBlue, 0});
    w.record(kSelectObject, {3});
    w.record(kEllipse, {48, 0, 96, 48});
    // 2540 hundredths of a millimetre are one inch, 96 pixels here; the pixel bounds include their
    // last column and row, hence 95 and 47.
    return w.finish({0, 0, 2540, 1270}, {0, 0, 95, 47});
}

}  // namespace qb
