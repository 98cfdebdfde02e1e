// The model as a QTextDocument: anchors, links, tables, pictures, controls, rendering.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

#include "richtext/qt/rich_text_document.h"
#include "richtext/rtf_reader.h"
#include "richtext/sample_documents.h"

namespace qb::rich {
namespace {

// Text layout and fonts need a QGuiApplication, so one is created before the first test and
// destroyed after the last, while the program is still running normally.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // QGuiApplication keeps references to argc and argv for as long as it lives, so they are
        // static rather than local to this call.
        static int argc = 1;
        static char name[] = "qb_richtext_qt_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QGuiApplication> app_;
};
// Registered while globals are initialised, before the tests run. GoogleTest takes ownership of
// the environment and deletes it, so the pointer here must not be deleted.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

struct Found {
    QStringList anchors, hrefs;
    int images = 0, controls = 0;
    QStringList controlClasses;
};

// Goes through a frame in document order, entering each child frame where it stands, so the
// anchors and links are gathered in reading order. A table is listed before its cells are entered,
// which puts an outer table ahead of those nested in it.
void walk(QTextFrame* frame, Found& found, QList<QTextTable*>& tables) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child)) tables.append(table);
            walk(child, found, tables);
            // At a child frame the iterator has no block of its own to look at.
            continue;
        }
        for (auto f = it.currentBlock().begin(); !f.atEnd(); ++f) {
            QTextCharFormat format = f.fragment().charFormat();
            found.anchors += format.anchorNames();
            if (!format.anchorHref().isEmpty()) found.hrefs += format.anchorHref();
            if (format.isImageFormat()) ++found.images;
            // Controls are inline objects of a custom type, so they are told apart from images by
            // the object type and carry their class name as a property.
            if (format.objectType() == kControlObjectType) {
                ++found.controls;
                found.controlClasses += format.property(kControlClassProperty).toString();
            }
        }
    }
}

TEST(RichTextDocument, SamplePageKeepsAnchorsLinksTablesPicturesAndControls) {
    RichPage page = sampleRichPage();
    auto doc = buildTextDocument(page);
    Found found;
    QList<QTextTable*> tables;
    walk(doc->rootFrame(), found, tables);
    // The footnote's mark comes before the end checkpoint, its text after it.
    EXPECT_EQ(found.anchors, (QStringList{"top", "middle", "_ftnref1", "end", "_ftn1"}));
    EXPECT_EQ(found.hrefs,
              (QStringList{"https://example.com/", "quillbox://id.2#middle", "quillbox://go.Sample",
                           "quillbox://id.1", "https://example.org/", "#_ftn1", "#_ftnref1"}))
        << found.hrefs.join(", ").toStdString();
    EXPECT_EQ(found.images, 4);  // picture, hot picture, bullet, hotspot
    EXPECT_EQ(found.controlClasses, QStringList{"TKaruRVAnnotate"});
    // The tables are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(tables.size(), 2);
    QTextTable* outer = tables[0];
    EXPECT_EQ(outer->rows(), 3);
    EXPECT_EQ(outer->columns(), 3);
    // The first row is a single cell across all three columns, and the first cell of the second
    // row reaches down to the last row.
    EXPECT_EQ(outer->cellAt(0, 0).columnSpan(), 3);
    EXPECT_EQ(outer->cellAt(1, 0).rowSpan(), 2);
    EXPECT_EQ(tables[1]->columns(), 2);
    QString text = doc->toPlainText();
    EXPECT_TRUE(text.contains("Plain 8-bit text, marked and Unicode: Grüße, мир, 日本語."));
    EXPECT_TRUE(text.contains(QString::fromUtf8("Привет")));
    EXPECT_TRUE(text.contains("1. Numbered item"));
}

TEST(RichTextDocument, NoteTextsFollowUnderAShortRuleLinkedBothWays) {
    RichPage page;
    page.styles = StyleSheet::pageDefaults();
    // A header, a footnote and an endnote, which \\ftnalt sets apart from a footnote. In each note
    // \\chftn stands for the automatic number, both at the mark in the text and at the start of
    // the note.
    const std::string rtf =
        "{\\rtf1{\\header\\pard Head\\par}Text{\\super\\chftn{\\footnote\\pard{\\super\\chftn} "
        "Foot.}} more{\\super\\chftn{\\footnote\\ftnalt\\pard{\\super\\chftn} End.}}\\par}";
    insertRtf(page, std::vector<uint8_t>(rtf.begin(), rtf.end()));
    auto doc = buildTextDocument(page);
    Found found;
    QList<QTextTable*> tables;
    walk(doc->rootFrame(), found, tables);
    EXPECT_EQ(found.anchors, (QStringList{"_ftnref1", "_ednref1", "_ftn1", "_edn1"}));
    EXPECT_EQ(found.hrefs, (QStringList{"#_ftn1", "#_edn1", "#_ftnref1", "#_ednref1"}));

    QStringList blocks;
    int shortRules = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        // A rule is a block with a ruler width and no text worth comparing, so it is noted as "--"
        // to keep its place among the texts.
        if (f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
            const QTextLength width =
                f.lengthProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
            // A short rule has a width in per cent below 50, so one across the whole page would be
            // listed but not counted.
            if (width.type() == QTextLength::PercentageLength && width.rawValue() < 50)
                ++shortRules;
            blocks += "--";
        } else {
            blocks += b.text();
        }
    }
    // The header's text does not appear in the body. Footnotes come before endnotes, each kind
    // under its own rule and with its own numbering, so both begin at 1.
    EXPECT_EQ(blocks, (QStringList{"Text1 more1", "--", "1 Foot.", "--", "1 End."}));
    EXPECT_EQ(shortRules, 2);
}

TEST(RichTextDocument, StylesBecomeCharacterAndBlockFormats) {
    RichPage page = sampleRichPage();
    auto doc = buildTextDocument(page);
    // find() returns a null cursor when the text is missing, hence the assertion. Otherwise the
    // match is selected, and charFormat() gives the format of the character before the cursor, the
    // last one of the match.
    QTextCursor found = doc->find("marked");
    ASSERT_FALSE(found.isNull());
    QTextCharFormat marked = found.charFormat();
    EXPECT_TRUE(marked.fontItalic());
    EXPECT_TRUE(marked.fontStrikeOut());
    EXPECT_EQ(marked.verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(marked.background().color(), QColor(0xFF, 0xFF, 0x00));
    QTextCursor heading = doc->find("Sample page");
    EXPECT_EQ(heading.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(heading.charFormat().foreground().color(), QColor(0x00, 0x00, 0x80));
    QTextCursor boxed = doc->find("Boxed paragraph");
    EXPECT_EQ(boxed.blockFormat().tabPositions().size(), 2);
    // The bordered paragraph sits in a frame that draws its border, indent and background.
    QTextFrameFormat frame = boxed.currentFrame()->frameFormat();
    EXPECT_EQ(frame.border(), 1);
    EXPECT_EQ(frame.borderBrush().color(), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(frame.leftMargin(), 20);
    EXPECT_EQ(frame.background().color(), QColor(0xF0, 0xF0, 0xF0));
    // A paragraph without a border gets no frame of its own and stays directly in the root frame.
    EXPECT_EQ(doc->find("Links").currentFrame(), doc->rootFrame());
    EXPECT_EQ(doc->rootFrame()->frameFormat().leftMargin(), 12);
}

TEST(RichTextDocument, ZoomScalesTextSizesWhenBuilding) {
    RichPage page = sampleRichPage();
    // The same page is built three times in a row, so a build that scaled the page's own styles
    // would spoil the sizes of the next one.
    for (int zoom : {100, 150, 20}) {
        SCOPED_TRACE(zoom);
        BridgeOptions options;
        options.zoomPercent = zoom;
        auto doc = buildTextDocument(page, options);
        // The heading is stored at size 16. The expected sizes come from zoomedSize(), so any
        // rounding or limit in it applies to both sides of the comparison.
        EXPECT_EQ(doc->find("Sample page").charFormat().fontPointSize(), zoomedSize(16, zoom));
        EXPECT_EQ(doc->defaultFont().pointSize(), zoomedSize(page.styles.textStyle(0).size, zoom));
    }
    EXPECT_EQ(page.styles.textStyles[6].size, 16);  // the page itself is not touched
}

TEST(RichTextDocument, RendersAtTheRequestedWidth) {
    RichPage page = sampleRichPage();
    QImage image = renderPage(page, 600);
    EXPECT_EQ(image.width(), 600);
    EXPECT_GT(image.height(), 300);
    // The page background and at least some dark text pixels.
    EXPECT_EQ(image.pixelColor(1, 1), QColor(0xFF, 0xFF, 0xF8));
    int dark = 0;
    // Only every second pixel in each direction is looked at, so 100 dark samples stand for
    // roughly 400 dark pixels.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) dark += qGray(image.pixel(x, y)) < 80;
    EXPECT_GT(dark, 100);
}

}  // namespace
}  // namespace qb::rich
