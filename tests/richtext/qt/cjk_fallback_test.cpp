// Chinese, Japanese and Korean text on the page finds a font that has its glyphs.
#include <gtest/gtest.h>

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

namespace qb::rich {
namespace {

TEST(CjkFallback, PageFontsFallBackToAFontWithTheGlyphs) {
    // Glyph 0 is the missing-glyph box of every font.
    const QString samples[] = {QString::fromUtf8("中文字体"), QString::fromUtf8("日本語のかな"),
                               QString::fromUtf8("한국어")};
    for (const char* family : {"Verdana", "Arial", "Times New Roman"}) {
        for (const QString& text : samples) {
            SCOPED_TRACE(std::string(family) + " " + text.toStdString());
            QTextLayout layout(text, QFont(family, 12));
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            int glyphs = 0;
            for (const QGlyphRun& run : layout.glyphRuns()) {
                for (quint32 glyph : run.glyphIndexes()) {
                    EXPECT_NE(glyph, 0u) << run.rawFont().familyName().toStdString();
                    ++glyphs;
                }
            }
            EXPECT_EQ(glyphs, text.size());
        }
    }
}

}  // namespace
}  // namespace qb::rich
