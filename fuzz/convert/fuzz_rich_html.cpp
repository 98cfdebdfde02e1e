// A rich-text note of any bytes (RVF, or RTF when the first byte says so) as the HTML of a
// converted book: it must be well-formed, and no text, name or link of the page may open
// markup or script.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "convert/rich_html.h"
#include "core/ascii.h"
#include "fuzz_seeds.h"
#include "richtext/note_content.h"
#include "richtext/rvf_writer.h"
#include "richtext/sample_documents.h"
#include "xml_check.h"

namespace {

void fault(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const qb::rich::RichPage page =
        qb::rich::loadPage(data[0] == 'R' ? qb::kContentRtf : 0, {data + 1, size - 1});
    // Links lead where the page says, so that a hostile target reaches the markup.
    qb::convert::RichHtmlLinks links{
        [](const std::string& target) -> std::optional<std::string> { return target; },
        [](const qb::rich::Picture&) -> std::optional<std::string> { return "picture.png"; },
        [](const qb::rich::Control&) -> std::optional<std::string> { return "control.svg"; }};
    qb::convert::CssClasses classes;
    const std::string html = qb::convert::richHtml(page.document, page.styles, links, classes);
    if (std::string why = qb::test::xmlFault("<body>" + html + "</body>"); !why.empty())
        fault("not well-formed: " + why);
    if (qb::asciiLower(html).find("<script") != std::string::npos) fault("a script in the page");
    (void)classes.styleSheet();
    return 0;
}

std::vector<std::vector<uint8_t>> qbFuzzSeeds() {
    const qb::rich::RichPage sample = qb::rich::sampleRichPage();
    std::vector<uint8_t> rvf{'V'};
    const std::vector<uint8_t> written = qb::rich::writeRvf(sample.document, &sample.styles);
    rvf.insert(rvf.end(), written.begin(), written.end());
    const std::string rtf =
        "R{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "{\\field{\\*\\fldinst HYPERLINK \"javascript:alert('x')\"}{\\fldrslt <b>&amp;</b>}}"
        "\\trowd\\clvmgf\\cellx1000\\clmrg\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"
        "{\\pard\\qc\\cf1 </p><script>x</script>\\par}}";
    return {rvf, std::vector<uint8_t>(rtf.begin(), rtf.end())};
}
