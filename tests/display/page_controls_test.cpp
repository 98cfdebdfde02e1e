/*
 * Builds rich-text pages with embedded controls in memory, shows them in a view and checks the
 * widgets made for those controls: their class, place, size, painting and lifetime. ShownPage
 * turns a page into a text document, hands it to the view and only then attaches the controls,
 * which tests find by class or by text position. Widgets of a replaced page go through deferred
 * deletion, so tests that check their end deliver those events by hand.
 */
#include "display/page_controls.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextObjectInterface>
#include <map>

#include "display/karu_flash_inner.h"
#include "display/karu_rv_annotate.h"
#include "display/karu_rve.h"
#include "display/labelled_control.h"
#include "display/page_view.h"
#include "drawing/viewer/karu_dtp.h"
#include "drawing/viewer/karu_paint.h"
#include "qt_test_app.h"
#include "richtext/control_fixtures.h"
#include "richtext/rich_page.h"
#include "richtext/style_sheet.h"

namespace qb {
namespace {

using test::Value;

// The flag is set on the item that append returns; with newParagraph false the run carries on the
// current line.
void addText(rich::Document& doc, const std::u16string& text, bool newParagraph) {
    doc.append(rich::TextRun{text, true, ""}).startsParagraph = newParagraph;
}

// A control never starts a paragraph, so it sits in the line of the text added before it.
void addControl(rich::Document& doc, rich::Control control) {
    doc.append(std::make_unique<rich::Control>(std::move(control))).startsParagraph = false;
}

std::vector<streaming::Property> sized(int width, int height,
                                       std::vector<streaming::Property> more = {}) {
    // The size goes ahead of the class's own properties; sized(70, 30) yields just Width and
    // Height.
    more.insert(more.begin(), {{"Width", Value::integerValue(width), -1},
                               {"Height", Value::integerValue(height), -1}});
    return more;
}

// One of every kind the reader knows, and one it does not, among lines of text.
rich::RichPage pageWithControls(int lines = 3) {
    rich::RichPage page;
    page.styles = rich::StyleSheet::pageDefaults();
    rich::Document& doc = page.document;
    addText(doc, u"An annotation ", true);
    addControl(doc, test::storedControl("TKaruRVAnnotate",
                                        test::annotationProperties(u"Remark", u"The note.")));
    addText(doc, u" and a box ", false);
    addControl(doc,
               test::storedControl(
                   "TKaruRVE",
                   sized(120, 50,
                         {{"KaruRVDocument",
                           test::storedDocument(test::textDocument(u"Inside the box")), -1}})));
    for (int i = 0; i < lines; ++i) addText(doc, u"Some words to fill the page.", true);
    addText(doc, u"A movie ", true);
    addControl(
        doc,
        test::storedControl(
            "TKaruFlashInner",
            sized(60, 40,
                  {{"FlashMovie",
                    Value::binary(test::lengthPrefixed(std::vector<uint8_t>{'F', 'W', 'S', 1})),
                    -1}})));
    addText(doc, u" an object ", false);
    addControl(doc, test::storedControl("TOleContainer", sized(70, 30)));
    addText(doc, u" a drawing ", true);
    addControl(doc, test::storedControl("TKaruDTP", sized(90, 60)));
    addText(doc, u" a doodle ", false);
    addControl(doc, test::storedControl("TKaruPaint", sized(50, 50)));
    // This class gets no widget but still takes up an object's place in the text, so the page has
    // seven control objects and six widgets.
    addText(doc, u" a stranger ", false);
    addControl(doc, test::storedControl("TSomethingElse", sized(30, 30)));
    return page;
}

struct ShownPage {
    explicit ShownPage(const rich::RichPage& page, int zoom = 100) {
        view.resize(420, 200);
        view.show();
        // The same options go to the document and to the controls, so both work at one zoom.
        rich::BridgeOptions options;
        options.zoomPercent = zoom;
        view.setPageDocument(rich::buildTextDocument(page, options));
        controls = PageControls::attach(view, options);
    }
    template <typename T>
    T* find() const {
        // Gives the first widget of the class in the order of the controls list, or null if there
        // is none.
        for (QWidget* w : controls->controls())
            if (auto* t = qobject_cast<T*>(w)) return t;
        return nullptr;
    }
    // The reverse of controlAt: asks it about the start of each fragment until it answers with
    // this widget. Gives -1 for a widget that is not on the page.
    int positionOf(const QWidget* control) const {
        for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (controls->controlAt(it.fragment().position()) == control)
                    return it.fragment().position();
        return -1;
    }
    TkaruRichView view;
    PageControls* controls = nullptr;
};

// Records where the page itself draws each control object.
class ObjectRecorder : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit ObjectRecorder(const PageControls& controls) : controls_(controls) {}
    // Reports the widget's present size, so the layout gives each object the room its widget
    // takes. The unknown class has no widget and gets a fixed 80 by 20.
    QSizeF intrinsicSize(QTextDocument*, int position, const QTextFormat&) override {
        const QWidget* w = controls_.controlAt(position);
        return w ? QSizeF(w->size()) : QSizeF(80, 20);
    }
    void drawObject(QPainter*, const QRectF& rect, QTextDocument*, int position,
                    const QTextFormat&) override {
        // The rectangle is in page coordinates, with no scrolling taken off.
        drawn[position] = rect;
    }
    std::map<int, QRectF> drawn;

private:
    const PageControls& controls_;
};

TEST(PageControls, EveryKnownClassBecomesItsControl) {
    ShownPage shown(pageWithControls());
    std::vector<std::string> kinds;
    for (QWidget* w : shown.controls->controls()) kinds.push_back(w->metaObject()->className());
    // The order is that of the page, and the list ends at TKaruPaint because TSomethingElse has no
    // widget. The TOleContainer is the one that becomes a LabelledControl.
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"qb::TKaruRVAnnotate", "qb::TKaruRVE",
                                        "qb::TKaruFlashInner", "qb::LabelledControl",
                                        "qb::drawing::TKaruDTP", "qb::drawing::TKaruPaint"}));
    auto* marker = shown.find<TKaruRVAnnotate>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->TitleCaption(), "Remark");
    EXPECT_EQ(marker->size(), QSize(10, 16));
    EXPECT_EQ(shown.find<TKaruRVE>()->toPlainText(), "Inside the box");
    EXPECT_EQ(shown.find<TKaruRVE>()->size(), QSize(120, 50));
    EXPECT_EQ(shown.find<drawing::TKaruDTP>()->ViewKind(), drawing::TViewKind::vkBlank);
    EXPECT_FALSE(shown.find<TKaruFlashInner>()->moviePath().isEmpty());
}

TEST(PageControls, ControlsSitWhereThePageLaysThemOutAndScrollWithIt) {
    // Thirty lines of filler make the page tall enough for the 200 pixel high view to scroll by
    // 150.
    ShownPage shown(pageWithControls(30));
    QTextDocument* doc = shown.view.document();
    auto* recorder = new ObjectRecorder(*shown.controls);
    // The layout does not own its handlers, so the document is made the parent and deletes the
    // recorder.
    recorder->setParent(doc);
    // Takes the place of the handler registered for control objects, so the next painting reports
    // to the recorder.
    doc->documentLayout()->registerHandler(rich::kControlObjectType, recorder);
    // The image only gives the painter something to draw on; the rectangles passed to drawObject
    // are what the test uses.
    QImage image(420, static_cast<int>(doc->size().height()) + 1, QImage::Format_ARGB32);
    QPainter painter(&image);
    doc->drawContents(&painter);
    painter.end();
    ASSERT_EQ(recorder->drawn.size(), 7u);

    for (int scroll : {0, 150}) {
        SCOPED_TRACE(scroll);
        shown.view.scrollToPosition(scroll);
        // A scroll bar clamps a value beyond its range, so this makes sure the page really moved
        // before positions are compared.
        ASSERT_EQ(shown.view.scrollPosition(), scroll);
        for (QWidget* w : shown.controls->controls()) {
            SCOPED_TRACE(w->metaObject()->className());
            const QRectF drawn = recorder->drawn.at(shown.positionOf(w));
            // Widgets are placed relative to the viewport: one drawn at y 300 on the page must be
            // at y 150 after scrolling by 150.
            EXPECT_EQ(w->geometry(), drawn.toRect().translated(0, -scroll));
        }
    }
}

TEST(PageControls, ZoomScalesControlsButNotMarkers) {
    ShownPage shown(pageWithControls(), 200);
    // The stored 120 by 50 doubles at 200 percent, while the marker below keeps the 10 by 16 it
    // has at 100 percent.
    EXPECT_EQ(shown.find<TKaruRVE>()->size(), QSize(240, 100));
    EXPECT_EQ(shown.find<drawing::TKaruDTP>()->size(), QSize(180, 120));
    EXPECT_EQ(shown.find<TKaruRVAnnotate>()->size(), QSize(10, 16));
}

TEST(PageControls, AnyPainterGetsTheControlsPaintedInPlace) {
    ShownPage shown(pageWithControls());
    QTextDocument* doc = shown.view.document();
    QImage page(420, static_cast<int>(doc->size().height()) + 1, QImage::Format_ARGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    doc->drawContents(&painter);
    painter.end();
    for (QWidget* w : shown.controls->controls()) {
        auto* labelled = qobject_cast<LabelledControl*>(w);
        // Only labelled controls are compared pixel for pixel, which on this page means the
        // TOleContainer.
        if (!labelled) continue;
        SCOPED_TRACE(labelled->label().toStdString());
        // The page was painted from its top without scrolling, so page coordinates serve as image
        // coordinates.
        const QRect at = shown.controls->controlRect(shown.positionOf(w)).toRect();
        // Images of different formats compare as unequal, so both sides are brought to RGB32
        // first.
        EXPECT_EQ(page.copy(at).convertToFormat(QImage::Format_RGB32),
                  w->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
}

TEST(PageControls, LinksInControlsAreThePagesLinks) {
    ShownPage shown(pageWithControls());
    QSignalSpy jumps(&shown.view, &TkaruRichView::rvJump);
    // The signals are emitted directly in place of clicks. A link in the box and one in the
    // marker's popup must both come out as rvJump of the view, in that order.
    emit shown.find<TKaruRVE>()->anchorClicked(QUrl("quillbox://id.5"));
    emit shown.find<TKaruRVAnnotate>()->popup().editor().anchorClicked(QUrl("https://a.example/"));
    ASSERT_EQ(jumps.count(), 2);
    EXPECT_EQ(jumps[0][0].toString(), "quillbox://id.5");
    EXPECT_EQ(jumps[1][0].toString(), "https://a.example/");
}

TEST(PageControls, AnotherPageTakesTheControlsAway) {
    ShownPage shown(pageWithControls());
    QPointer<TKaruRVAnnotate> marker = shown.find<TKaruRVAnnotate>();
    // Opens the popup, so that its removal along with the marker is tested while it is in use.
    marker->Click();
    QPointer<TPopupRVE> popup = &marker->popup();
    // The path is copied now, because the widget that knows it will be gone when the file is
    // looked for again.
    const QString movie = shown.find<TKaruFlashInner>()->moviePath();
    ASSERT_TRUE(QFileInfo::exists(movie));
    shown.view.setPageDocument(std::make_unique<QTextDocument>());
    // No event loop runs here, so deferred deletions wait until they are sent by hand; null means
    // for all objects. The QPointers turn null once their widgets are destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(marker.isNull());
    EXPECT_TRUE(popup.isNull());
    EXPECT_FALSE(QFileInfo::exists(movie));
}

TEST(PageControls, ALinkThatLoadsAnotherPageOutlivesItsClick) {
    ShownPage shown(pageWithControls());
    // The page is replaced while the box is still emitting its signal. Deleting the box at once
    // would return control into a destroyed object, so it must only be hidden now and deleted
    // later.
    QObject::connect(&shown.view, &TkaruRichView::rvJump, &shown.view,
                     [&] { shown.view.setPageDocument(std::make_unique<QTextDocument>()); });
    QPointer<TKaruRVE> box = shown.find<TKaruRVE>();
    emit box->anchorClicked(QUrl("quillbox://id.2"));
    EXPECT_FALSE(box.isNull());
    EXPECT_FALSE(box->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());
}

TEST(PageControls, DamagedControlsStillLeaveAPage) {
    rich::RichPage page;
    page.styles = rich::StyleSheet::pageDefaults();
    addText(page.document, u"Before ", true);
    // Here the property stream itself cannot be parsed, and the widget becomes a label that says
    // so. The next TKaruDTP has readable properties around a damaged document.
    rich::Control unreadable{"TKaruDTP", {'T', 'P', 'F', '0', 0xFF, 0x13}};
    rich::readControlProperties(unreadable);
    addControl(page.document, std::move(unreadable));
    std::vector<uint8_t> garbage(200, 0xA5);
    addControl(page.document,
               test::storedControl(
                   "TKaruDTP",
                   sized(90, 60,
                         {{"KaruDTPDocument", Value::binary(test::lengthPrefixed(garbage)), -1}})));
    addControl(page.document,
               test::storedControl("TKaruPaint",
                                   sized(40, 40, {{"Bitmap.Data", Value::binary(garbage), -1}})));
    // A title of 1,048,576 characters with an empty note: well formed, but far beyond any usual
    // size.
    addControl(page.document,
               test::storedControl("TKaruRVAnnotate",
                                   test::annotationProperties(std::u16string(1 << 20, u'T'), u"")));
    addText(page.document, u" after", false);
    ShownPage shown(page);
    // Each damaged control still gets a widget, and the text after them must survive too.
    ASSERT_EQ(shown.controls->controls().size(), 4u);
    auto* first = qobject_cast<LabelledControl*>(shown.controls->controls()[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->label().contains("cannot be read"));
    EXPECT_TRUE(shown.view.toPlainText().endsWith("after"));
    // Grabbing the view makes it and its child widgets paint, so damaged content is also put
    // through drawing.
    EXPECT_FALSE(shown.view.grab().isNull());
}

}  // namespace
}  // namespace qb

#include "page_controls_test.moc"
