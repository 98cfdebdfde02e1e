/*
 * Checks how WMF files are recognised, measured and played. Metafiles are assembled record by
 * record with a writer, then played onto a canvas that draws nothing and instead notes each figure
 * as a line of text. Since a line also carries the pen and brush in force, comparing lines shows
 * whether objects, saved states and damaged records were handled properly. Header and layout tests
 * skip the canvas and look at the errors or sizes directly.
 */
#include "pictures/wmf_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "pictures/dib.h"
#include "pictures/metafile_writer.h"
#include "pictures/sample_metafiles.h"
#include "pictures/wmf_frame.h"
#include "read_errors.h"

namespace qb {
namespace {

using Bytes = std::vector<uint8_t>;

// Record function numbers for calls that the tests write through the general `record`, with
// parameters as raw 16-bit words in file order.
constexpr uint16_t kSaveDc = 0x001E, kRestoreDc = 0x0127, kDeleteObject = 0x01F0;
constexpr uint16_t kExtTextOut = 0x0A32, kPolyPolygon = 0x0538, kSetBkMode = 0x0102;

// Writes each figure as a line naming what it was drawn with, so that tests read
// which objects and states the player resolved.
class Recorder final : public WmfCanvas {
public:
    std::vector<std::string> calls;

    void polygons(const WmfState& s, const std::vector<std::vector<WmfPoint>>& rings) override {
        std::string line = "polygons";
        // Only the number of points in each ring is noted, so a wrong split between rings shows
        // while wrong coordinates do not.
        for (const auto& ring : rings) line += " " + std::to_string(ring.size());
        add(s, line);
    }
    void polyline(const WmfState& s, const std::vector<WmfPoint>& points) override {
        add(s, "polyline " + std::to_string(points.size()));
    }
    // The unnamed point is left out of the line, so no test here checks it.
    void rectangle(const WmfState& s, const WmfRect& b, WmfPoint) override {
        add(s, "rect " + box(b));
    }
    void ellipse(const WmfState& s, const WmfRect& b) override { add(s, "ellipse " + box(b)); }
    void text(const WmfState& s, WmfPoint at, const std::u16string& text,
              const WmfRect* opaque) override {
        std::string line = "text " + std::to_string(at.x) + "," + std::to_string(at.y) + " ";
        // Characters from 128 up are written as their number in decimal, not in the usual
        // hexadecimal: U+041F appears as "U+1055".
        for (char16_t c : text)
            line += c < 128 ? std::string(1, char(c)) : "U+" + std::to_string(c);
        if (opaque) line += " opaque " + box(*opaque);
        add(s, line);
    }
    // Noting the first two bytes is enough to see whether the data begins like a BMP file. The
    // buffer must hold at least two bytes.
    void bitmap(const WmfState& s, const WmfRect& target, const WmfRect& source,
                const std::vector<uint8_t>& bmp) override {
        add(s, "bitmap " + box(target) + " from " + box(source) + " " +
                   std::string(bmp.begin(), bmp.begin() + 2));
    }

private:
    static std::string box(const WmfRect& b) {
        return std::to_string(b.left) + "," + std::to_string(b.top) + "," +
               std::to_string(b.right) + "," + std::to_string(b.bottom);
    }
    void add(const WmfState& s, const std::string& what) {
        // The longest possible text, with an 11-character pen number and 8 hex digits, stays well
        // under 64 bytes.
        char colours[64];
        std::snprintf(colours, sizeof colours, " pen %d brush %06X", s.pen.style, s.brush.color);
        calls.push_back(what + colours);
    }
};

std::vector<std::string> play(const Bytes& wmf) {
    Recorder recorder;
    playWmf(wmf, recorder);
    return recorder.calls;
}

TEST(WmfReader, ObjectsTakeTheLowestFreeSlotAndStatesComeBack) {
    WmfWriter w;
    w.createPen(5, 0, 0);        // 0
    w.createBrush(0, 0x0000FF);  // 1
    w.createBrush(0, 0x00FF00);  // 2
    w.selectObject(0);
    w.selectObject(1);
    w.record(kSaveDc, {});
    w.selectObject(2);
    w.rectangle({0, 0, 10, 10});
    // Goes back to the most recently saved state, so the brush from slot 1 is in force again for
    // the next rectangle.
    w.record(kRestoreDc, {-1});
    w.rectangle({0, 0, 20, 20});
    // Frees the slot between two used ones. Were the next brush appended as number 3 instead,
    // selecting 1 would not yield FF0000.
    w.record(kDeleteObject, {1});
    w.createBrush(0, 0xFF0000);  // takes slot 1 again
    w.selectObject(1);
    w.ellipse({1, 2, 3, 4});
    w.selectObject(7);  // no such object: nothing changes
    // Two rings of 3 and 4 points: the ring count, both sizes, then 7 points as 14 words.
    w.record(kPolyPolygon, {2, 3, 4, 0, 0, 1, 0, 1, 1, 0, 0, 2, 0, 2, 2, 0, 2});
    EXPECT_EQ(play(w.finish()), (std::vector<std::string>{
                                    "rect 0,0,10,10 pen 5 brush 00FF00",
                                    "rect 0,0,20,20 pen 5 brush 0000FF",
                                    "ellipse 1,2,3,4 pen 5 brush FF0000",
                                    "polygons 3 4 pen 5 brush FF0000",
                                }));
}

TEST(WmfReader, TextIsDecodedInTheFontsCharacterSet) {
    WmfWriter w;
    w.createFont(-12, "Arial", 204);  // Cyrillic
    w.selectObject(0);
    // Byte 0xCF is U+041F in the Cyrillic set but a different letter in the Western one, so the
    // result depends on the selected font.
    w.textOut({5, 6}, "\xCF!");
    // ExtTextOut with ETO_OPAQUE: y, x, length, options, box, text.
    w.record(kExtTextOut, {8, 7, 2, 2, 1, 2, 3, 4, 'A' | 'B' << 8});
    EXPECT_EQ(play(w.finish()),
              (std::vector<std::string>{"text 5,6 U+1055! pen 0 brush FFFFFF",
                                        "text 7,8 AB opaque 1,2,3,4 pen 0 brush FFFFFF"}));
}

TEST(WmfReader, BitmapsBecomeBmpFiles) {
    ArgbImage pixels = makeArgbImage(2, 1);
    WmfWriter w;
    // The record holds a bare DIB, which has no file header, so the "BM" expected below has to be
    // added by the player.
    w.stretchDib({10, 20, 30, 40}, 2, 1, writeDib(pixels));
    EXPECT_EQ(play(w.finish()),
              (std::vector<std::string>{"bitmap 10,20,30,40 from 0,0,2,1 BM pen 0 brush FFFFFF"}));
}

TEST(WmfReader, DamagedRecordsAreSkippedAndACutRecordEndsThePicture) {
    WmfWriter w;
    w.record(kSetBkMode, {});  // no parameter at all: skipped
    w.rectangle({0, 0, 1, 1});
    // Announces one ring of 500 points and then ends. The record's own size still tells where the
    // next one starts, so playing can go on.
    w.record(kPolyPolygon, {1, 500});  // claims more points than it holds: skipped
    w.ellipse({0, 0, 2, 2});
    w.rectangle({0, 0, 3, 3});
    Bytes whole = w.finish();
    EXPECT_EQ(play(whole).size(), 3u);
    // Cut inside the last rectangle (and its end-of-file record).
    EXPECT_EQ(play(cut(whole, 10)),
              (std::vector<std::string>{"rect 0,0,1,1 pen 0 brush FFFFFF",
                                        "ellipse 0,0,2,2 pen 0 brush FFFFFF"}));
}

TEST(WmfReader, HeadersThatCannotBeReadSayWhy) {
    Bytes placeable = sampleWmf(true);
    // Units per inch lie at 14 in the placeable header, after the 4-byte key, the 2-byte handle
    // and the 8-byte box.
    Bytes noUnits = patched(placeable, 14, {0, 0});
    // The lambda captures nothing and so converts to the plain function pointer the helper takes.
    // The empty image only fills the result type, as these cases expect the header read to fail.
    // The cuts leave 12 bytes, inside the 22-byte placeable header, and 30, inside the 18-byte
    // header after it.
    expectReadErrors(
        [](std::span<const uint8_t> data) {
            return catchError([&] {
                readWmfHeader(data);
                return ArgbImage{};
            });
        },
        {
            {"garbage", Bytes(40, 'x'), ErrorCode::NotAPicture, "not a Windows metafile"},
            {"cut in the placeable header", cut(placeable, placeable.size() - 12),
             ErrorCode::Truncated},
            {"cut in the metafile header", cut(placeable, placeable.size() - 30),
             ErrorCode::Truncated},
            {"no units per inch", noUnits, ErrorCode::Inconsistent, "units per inch"},
        });
}

TEST(WmfReader, LayoutComesFromTheFrameTheWindowOrTheDrawing) {
    WmfWriter unframed;
    unframed.rectangle({-10, 5, 30, 25});
    WmfWriter large;
    large.setWindow({0, 0, 4000, 100});
    large.rectangle({0, 0, 1, 1});
    // The size follows from the frame. With 1440 units per inch, 1440 x 720 units are 1 x 0.5
    // inch, or 96 x 48 pixels at 96 per inch. Without that scale, units count as pixels and the
    // longer side is limited to 1024: 4000 x 100 becomes 1024 x 25.6, and the fraction is dropped.
    struct Case {
        const char* name;
        Bytes wmf;
        WmfRect frame;
        int width, height;
    } cases[] = {
        {"placeable, 1440 units per inch", sampleWmf(true), {0, 0, 1440, 720}, 96, 48},
        {"window only, brought down", sampleWmf(false), {0, 0, 1440, 720}, 1024, 512},
        {"no window: the drawing's bounds", unframed.finish(), {-10, 5, 30, 25}, 40, 20},
        {"a wide window, brought down", large.finish(), {0, 0, 4000, 100}, 1024, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WmfLayout layout = layOutWmf(c.wmf);
        EXPECT_EQ(layout.frame.left, c.frame.left);
        EXPECT_EQ(layout.frame.top, c.frame.top);
        EXPECT_EQ(layout.frame.right, c.frame.right);
        EXPECT_EQ(layout.frame.bottom, c.frame.bottom);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
    }
    WmfWriter empty;
    // Without frame, window or figures there is nothing to take a size from.
    EXPECT_THROW(layOutWmf(empty.finish()), Error);
}

TEST(WmfReader, SniffsPlainAndPlaceableMetafiles) {
    EXPECT_TRUE(looksLikeWmf(sampleWmf(true)));
    EXPECT_TRUE(looksLikeWmf(sampleWmf(false)));
    // An EMF also starts with the word 1, like a plain WMF, so the first word alone cannot decide.
    EXPECT_FALSE(looksLikeWmf(sampleEmf()));
    // Starts the way a plain metafile does, but three bytes are too few for a header.
    EXPECT_FALSE(looksLikeWmf(Bytes{1, 0, 9}));
}

}  // namespace
}  // namespace qb
