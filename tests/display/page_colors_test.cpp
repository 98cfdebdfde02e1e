#include "display/page_colors.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <vector>

#include "book/book_loader.h"
#include "core/dark_colors.h"
#include "qt_test_app.h"
#include "richtext/note_content.h"
#include "richtext/qt/rich_text_document.h"
#include "richtext/sample_documents.h"

namespace qb {
namespace {

constexpr ReadingColors kLight{false, false}, kDark{true, false}, kDarkDimmed{true, true};

RgbBytes bytesOf(const QColor& c) {
    return {static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
            static_cast<uint8_t>(c.blue())};
}

// The colour painted under `position` as Qt paints a page: the run's background over
// the paragraph's, over the cell's, over the enclosing frames', over the view's base.
QColor paintedBackground(const QTextDocument& page, const QTextBlock& block,
                         const QTextCharFormat& run, ReadingColors colors) {
    if (run.background().style() == Qt::SolidPattern) return run.background().color();
    if (block.blockFormat().background().style() == Qt::SolidPattern)
        return block.blockFormat().background().color();
    for (QTextFrame* f = page.frameAt(block.position()); f; f = f->parentFrame()) {
        if (auto* table = qobject_cast<QTextTable*>(f)) {
            const QBrush cell = table->cellAt(block.position()).format().background();
            if (cell.style() == Qt::SolidPattern) return cell.color();
        }
        if (f->frameFormat().background().style() == Qt::SolidPattern)
            return f->frameFormat().background().color();
    }
    return pageBaseColor(colors);
}

struct TextRun {
    QString text;
    double contrast;
};

// Every run of visible text on the page with the contrast it is painted at.
std::vector<TextRun> textRuns(const QTextDocument& page, ReadingColors colors) {
    std::vector<TextRun> runs;
    for (QTextBlock b = page.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QString text = f.text().trimmed();
            if (text.isEmpty() || text == QString(QChar::ObjectReplacementCharacter)) continue;
            const QColor fore = f.charFormat().foreground().style() == Qt::SolidPattern
                                    ? f.charFormat().foreground().color()
                                    : QColor(Qt::black);
            runs.push_back(
                {text, contrastRatio(bytesOf(fore),
                                     bytesOf(paintedBackground(page, b, f.charFormat(), colors)))});
        }
    return runs;
}

// Every format the page shows, in document order, to compare a page with itself later.
std::vector<QMap<int, QVariant>> formatsOf(const QTextDocument& page) {
    std::vector<QMap<int, QVariant>> formats;
    std::function<void(QTextFrame*)> frames = [&](QTextFrame* frame) {
        formats.push_back(frame->frameFormat().properties());
        if (auto* table = qobject_cast<QTextTable*>(frame))
            for (int r = 0; r < table->rows(); ++r)
                for (int c = 0; c < table->columns(); ++c)
                    formats.push_back(table->cellAt(r, c).format().properties());
        for (QTextFrame* child : frame->childFrames()) frames(child);
    };
    frames(page.rootFrame());
    for (QTextBlock b = page.begin(); b.isValid(); b = b.next()) {
        formats.push_back(b.blockFormat().properties());
        for (auto it = b.begin(); !it.atEnd(); ++it)
            formats.push_back(it.fragment().charFormat().properties());
    }
    return formats;
}

// The rich-text notes of the sample book as `qbtool make-sample` writes it.
std::vector<std::pair<std::string, rich::RichPage>> sampleBookNotes() {
    QTemporaryDir dir;
    const QString path = dir.filePath("sample.qbp");
    QProcess tool;
    tool.start(QStringLiteral(QBTOOL_PATH), {"make-sample", path});
    EXPECT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    auto book = LoadBookFile(path.toStdString());
    EXPECT_TRUE(book.ok());
    std::vector<std::pair<std::string, rich::RichPage>> notes;
    if (!book.ok()) return notes;
    book.value().notes.forEach([&](const NoteNode& node) {
        if (node.record.Kind != nkRichText) return;
        notes.emplace_back(std::to_string(node.record.NoteId),
                           rich::loadPage(node.record.ContentFormat, node.record.ContentStream.load()));
    });
    return notes;
}

// Each rich-text note of the sample book as the page shows it.
std::vector<std::pair<std::string, std::unique_ptr<QTextDocument>>> sampleBookPages() {
    std::vector<std::pair<std::string, std::unique_ptr<QTextDocument>>> pages;
    for (const auto& [note, page] : sampleBookNotes())
        pages.emplace_back(note, rich::buildTextDocument(page));
    return pages;
}

TEST(PageColors, EveryTextOfTheSampleBookIsReadableInTheDark) {
    const auto pages = sampleBookPages();
    ASSERT_GE(pages.size(), 5u);
    size_t runs = 0;
    for (const auto& [note, page] : pages) {
        SCOPED_TRACE("note " + note);
        applyPageColors(*page, kDark);
        for (const TextRun& run : textRuns(*page, kDark)) {
            ++runs;
            EXPECT_GE(run.contrast, kReadableContrast) << run.text.toStdString();
        }
    }
    EXPECT_GT(runs, 50u);  // the sample's pages were read, not skipped
}

TEST(PageColors, SwitchingBackRestoresTheBooksColoursExactly) {
    auto page = rich::buildTextDocument(rich::sampleRichPage());
    const auto book = formatsOf(*page);
    const QString text = page->toPlainText();
    for (ReadingColors there : {kDark, kDarkDimmed}) {
        applyPageColors(*page, there);
        EXPECT_NE(formatsOf(*page), book);
        EXPECT_EQ(page->toPlainText(), text);  // recoloured where it stands
        applyPageColors(*page, kDark);         // and across switches between dark ones
        applyPageColors(*page, kLight);
        EXPECT_EQ(formatsOf(*page), book);
    }
}

// A page built in the dark is, format for format, the book's page recoloured, and it
// shows the book's own formats again in the light.
TEST(PageColors, APageBuiltInTheDarkIsTheBooksPageRecoloured) {
    const auto notes = sampleBookNotes();
    ASSERT_GE(notes.size(), 5u);
    for (ReadingColors dark : {kDark, kDarkDimmed})
        for (const auto& [note, content] : notes) {
            SCOPED_TRACE("note " + note + (dark.dimPictures ? ", dimmed" : ""));
            auto recoloured = rich::buildTextDocument(content);
            const auto book = formatsOf(*recoloured);
            applyPageColors(*recoloured, dark);
            rich::BridgeOptions options;
            options.showStyle = styleColors(dark);
            auto built = rich::buildTextDocument(content, options);
            applyPageColors(*built, dark);
            EXPECT_EQ(formatsOf(*built), formatsOf(*recoloured));
            applyPageColors(*built, kLight);
            EXPECT_EQ(formatsOf(*built), book);
        }
}

// The format of every run of the page, by the index the page shares it under.
std::vector<int> runFormatIndexes(const QTextDocument& page) {
    std::vector<int> indexes;
    for (QTextBlock b = page.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            indexes.push_back(it.fragment().charFormatIndex());
    return indexes;
}

// Runs of plain paragraphs built in the dark leave recolouring nothing to change, so
// that showing a long note costs no edit per run.
TEST(PageColors, RunsBuiltInTheDarkNeedNoEdit) {
    const std::string rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}}{\\colortbl;\\red0\\green0\\blue128;}"
        "\\f0 Plain, \\b bold\\b0  and {\\cf1 coloured}.\\par Again.\\par}";
    const rich::RichPage content = rich::loadPage(
        kContentRtf, std::span(reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size()));
    rich::BridgeOptions options;
    options.showStyle = styleColors(kDark);
    auto page = rich::buildTextDocument(content, options);
    const std::vector<int> built = runFormatIndexes(*page);
    ASSERT_EQ(built.size(), 6u);
    applyPageColors(*page, kDark);
    EXPECT_EQ(runFormatIndexes(*page), built);
    applyPageColors(*page, kLight);
    EXPECT_NE(runFormatIndexes(*page), built) << "the light takes the book's formats back";
}

// Text whose book colours are hard to map: light text on a dark paragraph, on a dark
// cell and on a dark run, and dark text on a pale page. Each must be readable on the
// background it is painted on, which is not the page's.
TEST(PageColors, TextIsReadableOnTheBackgroundItIsPaintedOn) {
    QTextDocument page;
    QTextCursor c(&page);
    QTextCharFormat white;
    white.setForeground(Qt::white);
    QTextBlockFormat navy;
    navy.setBackground(QColor(0, 0, 0x80));
    c.setBlockFormat(navy);
    c.insertText("white on a navy paragraph", white);
    QTextCharFormat onYellow;
    onYellow.setForeground(QColor(0x80, 0x80, 0x80));
    onYellow.setBackground(QColor(0xFF, 0xFF, 0));
    c.insertBlock(QTextBlockFormat());
    c.insertText("grey on a yellow run", onYellow);
    QTextTable* table = c.insertTable(1, 1);
    QTextTableCellFormat black;
    black.setBackground(Qt::black);
    table->cellAt(0, 0).setFormat(black);
    table->cellAt(0, 0).firstCursorPosition().insertText("white in a black cell", white);
    QTextFrameFormat pale;
    pale.setBackground(QColor(0xFF, 0xF0, 0xD0));
    page.rootFrame()->setFrameFormat(pale);
    c.movePosition(QTextCursor::End);
    QTextCharFormat brown;
    brown.setForeground(QColor(0x60, 0x40, 0x20));
    c.insertText("brown on the pale page", brown);

    applyPageColors(page, kDark);
    const auto runs = textRuns(page, kDark);
    ASSERT_EQ(runs.size(), 4u);
    for (const TextRun& run : runs) {
        SCOPED_TRACE(run.text.toStdString());
        EXPECT_GE(run.contrast, kReadableContrast);
    }
    // The pale page turned dark, and the black cell light.
    EXPECT_LT(relativeLuminance(bytesOf(page.rootFrame()->frameFormat().background().color())),
              0.05);
    EXPECT_GT(relativeLuminance(bytesOf(table->cellAt(0, 0).format().background().color())), 0.5);
}

// Colours the author gave a background (a highlight, table cells) keep their hue in the
// dark and still stand out from the page; the text on them stays readable.
TEST(PageColors, AuthorsBackgroundColoursKeepTheirHueInTheDark) {
    const QColor colours[] = {QColor(0xFF, 0xFF, 0x00), QColor(0xFF, 0x00, 0x00),
                              QColor(0x00, 0xC0, 0x00), QColor(0x00, 0xFF, 0xFF),
                              QColor(0xFF, 0xA5, 0x00), QColor(0xFF, 0x00, 0xFF)};
    const int n = static_cast<int>(std::size(colours));
    QTextDocument page;
    QTextCursor c(&page);
    QTextCharFormat marked;
    marked.setBackground(colours[0]);
    c.insertText("marked text", marked);
    QTextTable* table = c.insertTable(n, 1);
    for (int i = 0; i < n; ++i) {
        QTextTableCellFormat cell;
        cell.setBackground(colours[i]);
        table->cellAt(i, 0).setFormat(cell);
        table->cellAt(i, 0).firstCursorPosition().insertText(colours[i].name());
    }

    applyPageColors(page, kDark);
    const QColor base = pageBaseColor(kDark);
    auto check = [&base](const QColor& book, const QColor& shown) {
        EXPECT_NEAR(shown.hslHue(), book.hslHue(), 8);
        EXPECT_GE(contrastRatio(bytesOf(shown), bytesOf(base)), 1.8) << "stands out from the page";
        EXPECT_LT(relativeLuminance(bytesOf(shown)), relativeLuminance(bytesOf(book)));
    };
    {
        SCOPED_TRACE("marked text");
        check(colours[0], page.begin().begin().fragment().charFormat().background().color());
    }
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(colours[i].name().toStdString());
        check(colours[i], table->cellAt(i, 0).format().background().color());
    }
    for (const TextRun& run : textRuns(page, kDark)) {
        SCOPED_TRACE(run.text.toStdString());
        EXPECT_GE(run.contrast, kReadableContrast);
    }
}

TEST(PageColors, PicturesAreDimmedOnlyWhenAsked) {
    QTextDocument page;
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(QColor(200, 100, 50));
    page.addResource(QTextDocument::ImageResource, QUrl("picture"), picture);
    QTextImageFormat image;
    image.setName("picture");
    QTextCursor(&page).insertImage(image);
    auto shown = [&page] {
        const QTextFragment f = page.begin().begin().fragment();
        const QString name = f.charFormat().toImageFormat().name();
        const QImage painted =
            page.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
        return std::pair(name, painted.pixelColor(4, 4));
    };
    struct Row {
        ReadingColors colors;
        bool dimmed;
    };
    const Row rows[] = {{kDark, false}, {kDarkDimmed, true}, {kLight, false}, {kDarkDimmed, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dimmed);
        applyPageColors(page, row.colors);
        const auto [name, color] = shown();
        EXPECT_EQ(name == "picture", !row.dimmed);
        if (row.dimmed) {
            EXPECT_LT(color.red(), 200);
            EXPECT_GT(color.red(), color.green());  // the same picture, darker
        } else {
            EXPECT_EQ(color, QColor(200, 100, 50));
        }
    }
}

}  // namespace
}  // namespace qb
