// RTF reader: tokenizer, destinations, tables, fields, pictures and notes on any bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "exercise_page.h"
#include "fuzz_seeds.h"
#include "richtext/hex.h"
#include "richtext/rtf_reader.h"
#include "richtext/sample_documents.h"

// Each input gets a fresh page, so nothing carries over between runs. Whatever insertRtf made of
// the bytes goes to exercisePage, broken input included.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qb::rich::RichPage page;
    // insertRtf changes the page it is given, so the default styles must be in place first.
    page.styles = qb::rich::StyleSheet::pageDefaults();
    qb::rich::insertRtf(page, {data, size});
    exercisePage(page);
    return 0;
}

std::vector<std::vector<uint8_t>> qbFuzzSeeds() {
    // A \pict group holds its picture as hex digits, so the PNG is encoded before it is spliced
    // into the fourth text.
    std::string png = qb::rich::encodeHex(qb::rich::samplePng());
    const std::string texts[] = {
        "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Arial Cyr;}"
        "{\\f2\\fcharset128 MS Mincho;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "\\f0\\fs20 plain {\\b\\cf1 bold}\\f1\\'e9\\f2\\'83\\'41\\uc2\\u8364\\'80\\'80 X\\par"
        "{\\pard\\qc\\li720\\sl360\\slmult1\\tx1440 centred\\line next\\tab t\\par}}",
        "{\\rtf1{\\*\\bkmkstart a}{\\field{\\*\\fldinst HYPERLINK \"http://x\" \\\\l \"b\"}"
        "{\\fldrslt link}}{\\upr{x}{\\*\\ud{\\u1488 ?}}}{\\*\\shprslt\\bin3 }}}b}{\\v hidden}}",
        "{\\rtf1\\trowd\\clvmgf\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000\\pard\\intbl a\\cell"
        "\\cell b\\cell\\row\\trowd\\clvmrg\\cellx1000\\cellx3000\\intbl\\cell c\\cell\\row"
        "\\pard\\intbl\\itap2 in\\nestcell{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}"
        "\\pard\\intbl\\itap1 x\\cell\\row}",
        "{\\rtf1{\\pict\\pngblip\\picwgoal1500\\pichgoal750 " + png +
            "}{\\pict\\dibitmap0 280000000100000001000000010018000000000004000000000000000000"
            "00000000000000000000000000FF00}}",
        "{\\rtf1{\\header\\pard head\\par}{\\footerl foot}a{\\super\\chftn{\\footnote\\pard"
        "{\\super\\chftn} note\\par}} b{\\super *}{\\footnote{\\super *} star}"
        "\\trowd\\cellx900\\pard\\intbl c\\chftn{\\*\\footnote\\ftnalt\\chftn end}\\cell\\row}",
    };
    std::vector<std::vector<uint8_t>> seeds;
    for (const auto& t : texts) seeds.emplace_back(t.begin(), t.end());
    return seeds;
}
