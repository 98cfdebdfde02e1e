/*
 * Lays live widgets over the inline control objects of a rich text page and keeps the two aligned.
 * PageControls::attach creates the widgets first, keyed by text position, then registers the
 * object handler through which the layout asks for their sizes and painters get their picture.
 * Layout size changes, scrolling and viewport resizes lead to placeControls, which turns text
 * positions into viewport coordinates. The widgets must exist before the document is marked dirty,
 * because the new layout takes its sizes from them. The map holds guarded pointers, so its readers
 * treat an entry whose widget is gone as having no control.
 */
#include "display/page_controls.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <algorithm>
#include <cmath>

#include "display/annotation_icons.h"
#include "display/karu_flash_inner.h"
#include "display/karu_rv_annotate.h"
#include "display/karu_rve.h"
#include "display/labelled_control.h"
#include "display/page_view.h"
#include "drawing/viewer/karu_dtp.h"
#include "drawing/viewer/karu_paint.h"
#include "richtext/control_properties.h"

namespace qb {

// Sizes the page's control objects after their widgets and paints them where the view
// does not show the widgets themselves.
class ControlObjects : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    // The handler holds a plain reference, so attach makes the PageControls its parent as well:
    // the handler then goes with the object it refers to.
    ControlObjects(PageControls& controls, QObject* parent)
        : QObject(parent), controls_(controls) {}

    // The widget's current size wins over the stored one, so a resized widget needs a new layout
    // to get matching room. An empty size means either side is zero or less: a stored 0 x 16
    // becomes 80 x 20.
    QSizeF intrinsicSize(QTextDocument*, int position, const QTextFormat& format) override {
        if (const QWidget* w = controls_.controlAt(position)) return w->size();
        const QSizeF size = format.property(rich::kControlSizeProperty).toSizeF();
        return size.isEmpty() ? QSizeF(80, 20) : size;
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int position,
                    const QTextFormat& format) override {
        controls_.paintControl(*painter, rect, position, format);
    }

private:
    PageControls& controls_;
};

namespace {

// Halves round away from zero: 15 pixels at 150% are 22.5 and become 23.
int zoomed(int pixels, int zoomPercent) {
    return static_cast<int>(std::lround(pixels * (zoomPercent / 100.0)));
}

QString qUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The format carries the model's address as an integer and keeps nothing alive, so the result may
// be used only while the page's model exists. A format without the property gives null.
const rich::Control* modelOf(const QTextCharFormat& format) {
    return reinterpret_cast<const rich::Control*>(
        format.property(rich::kControlModelProperty).value<quintptr>());
}

// Returns a widget without a parent, which the caller must own, or null for an unknown kind; its
// object is then drawn as a placeholder. Zoom reaches the kinds differently: markers and text
// boxes get the whole options, drawings and doodles a scale factor, and the rest just the size
// that createControl sets.
QWidget* createLive(const rich::Control& c, const streaming::Object& record,
                    const rich::BridgeOptions& options) {
    const double scale = options.zoomPercent / 100.0;
    switch (rich::controlKindOf(c.className)) {
        case rich::ControlKind::Annotation: {
            auto* marker = new TKaruRVAnnotate;
            marker->applyStoredProperties(record, options);
            return marker;
        }
        case rich::ControlKind::TextBox: {
            auto* box = new TKaruRVE;
            box->applyStoredProperties(record, options);
            return box;
        }
        case rich::ControlKind::Drawing: {
            auto* drawing = new drawing::TKaruDTP;
            drawing->applyStoredProperties(record);
            drawing->setScale(static_cast<float>(scale));
            return drawing;
        }
        case rich::ControlKind::Doodle: {
            auto* doodle = new drawing::TKaruPaint;
            doodle->applyStoredProperties(record);
            // The zoom multiplies the scale the doodle already has: 0.5 at 200% becomes 1.0.
            // Calling this twice would apply the zoom twice.
            doodle->setScale(doodle->Scale() * scale);
            return doodle;
        }
        case rich::ControlKind::Movie: {
            auto* movie = new TKaruFlashInner;
            movie->applyStoredProperties(record);
            return movie;
        }
        case rich::ControlKind::OleObject:
            return new LabelledControl(QObject::tr("OLE object (not shown here)"));
        case rich::ControlKind::RangeBar:
            return new LabelledControl(QObject::tr("Range bar"));
        case rich::ControlKind::Unknown:
            break;
    }
    return nullptr;
}

// Where an inline object of `size` sits on its line, as the text layout places it.
QRectF objectRect(const QTextDocument& doc, int position, QSizeF size,
                  QTextCharFormat::VerticalAlignment align, const QFont& font) {
    const QTextBlock block = doc.findBlock(position);
    const QTextLayout* layout = block.layout();
    // An empty rectangle stands for a position outside the document or, below, one whose line is
    // not laid out yet.
    if (!block.isValid() || !layout) return {};
    const int inBlock = position - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid()) return {};
    const QPointF origin = doc.documentLayout()->blockBoundingRect(block).topLeft();
    const qreal x = origin.x() + line.cursorToX(inBlock);
    const qreal lineTop = origin.y() + line.y();
    // The ascent is the part of the object above the baseline. By default that is its whole
    // height, so it stands on the baseline. In the middle case a height of 20 with an x-height of
    // 8 gives (20 + 4) / 2 = 12 above and 8 below.
    qreal ascent = size.height();
    if (align == QTextCharFormat::AlignMiddle)
        ascent = (size.height() + QFontMetricsF(font).xHeight() / 2) / 2;
    qreal top = lineTop + line.ascent() - ascent;
    if (align == QTextCharFormat::AlignTop) top = lineTop;
    if (align == QTextCharFormat::AlignBottom) top = lineTop + line.height() - size.height();
    return {QPointF(x, top), size};
}

}  // namespace

// The parent is the document the view holds at this moment, so the page must be set in the view
// before the controls are attached.
PageControls::PageControls(TkaruRichView& view, const rich::BridgeOptions& options)
    : QObject(view.document()), view_(view), options_(options) {}

// A link in a control can load another page while the control is still handling the
// click: the controls go once that is over.
PageControls::~PageControls() {
    // The widgets are children of the viewport, not of this object, and would outlive the page.
    // Hiding takes effect at once, while deleteLater waits for the event loop; without it, old
    // controls would stay visible over the next page.
    for (const auto& [position, control] : controls_)
        if (control) {
            control->hide();
            control->deleteLater();
        }
}

PageControls* PageControls::attach(TkaruRichView& view, const rich::BridgeOptions& options) {
    auto* controls = new PageControls(view, options);
    controls->createControls();
    QTextDocument* doc = view.document();
    doc->documentLayout()->registerHandler(rich::kControlObjectType,
                                           new ControlObjects(*controls, controls));
    // Sizes are known only now: the objects are laid out again with them. Without a
    // widget an object keeps the size it was laid out with.
    if (!controls->controls_.empty()) doc->markContentsDirty(0, doc->characterCount());
    // The connections name the controls object as context, so they end with it and the captured
    // pointer is not used afterwards.
    auto place = [controls] { controls->placeControls(); };
    connect(doc->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, controls,
            place);
    connect(view.verticalScrollBar(), &QScrollBar::valueChanged, controls, place);
    connect(view.horizontalScrollBar(), &QScrollBar::valueChanged, controls, place);
    view.viewport()->installEventFilter(controls);
    // The signals report later changes only, so the first placement is made here.
    controls->placeControls();
    return controls;
}

void PageControls::createControls() {
    QTextDocument* doc = view_.document();
    // A long page without controls is not walked run by run: its few formats tell.
    const QList<QTextFormat> formats = doc->allFormats();
    if (std::none_of(formats.begin(), formats.end(), [](const QTextFormat& f) {
            return f.objectType() == rich::kControlObjectType;
        }))
        return;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.objectType() != rich::kControlObjectType) continue;
            const rich::Control* model = modelOf(format);
            if (!model) continue;
            QWidget* control = createControl(*model);
            if (!control) continue;
            rvControlAction(control);
            // Setting a parent hides a widget, so show has to follow it.
            control->setParent(view_.viewport());
            control->show();
            // The fragment's start is the document position that the layout passes to the handler,
            // which is why it serves as the key for sizing, painting and placing.
            controls_[it.fragment().position()] = control;
        }
}

QWidget* PageControls::createControl(const rich::Control& c) const {
    streaming::Object record;
    record.className = c.className;
    record.properties = c.properties;
    // The component stream could not be read: say so rather than show an empty control.
    if (rich::controlCannotBeRead(c))
        return new LabelledControl(tr("%1 (cannot be read)").arg(qUtf8(c.className)));
    QWidget* control = createLive(c, record, options_);
    if (!control) return nullptr;
    const bool marker = qobject_cast<TKaruRVAnnotate*>(control) != nullptr;
    // Marker icons keep their size at every zoom. Width and height fall back separately when not
    // positive: a text box stored as 40 x 0 at 150% becomes 60 x 30.
    const int zoom = marker ? 100 : options_.zoomPercent;
    const QSize stored = marker ? QSize(10, 16) : QSize(80, 20);
    control->resize(zoomed(c.width > 0 ? c.width : stored.width(), zoom),
                    zoomed(c.height > 0 ? c.height : stored.height(), zoom));
    return control;
}

// Jumps from markers and text boxes are passed on as the view's own rvJump, so listeners connect
// to the view alone. Kinds without a branch here stay as createLive made them.
void PageControls::rvControlAction(QWidget* control) const {
    if (auto* marker = qobject_cast<TKaruRVAnnotate*>(control)) {
        marker->setImageLists(ImageListAnnotations, ImageListAnnotationsSmall);
        connect(marker, &TKaruRVAnnotate::rvJump, &view_, &TkaruRichView::rvJump);
    } else if (auto* box = qobject_cast<TKaruRVE*>(control)) {
        connect(box, &TkaruRichView::rvJump, &view_, &TkaruRichView::rvJump);
    } else if (auto* drawing = qobject_cast<drawing::TKaruDTP*>(control)) {
        drawing->setViewKind(drawing::TViewKind::vkBlank);
        drawing->setToolTip({});
    }
}

// Null also covers a widget that was destroyed while its entry stayed in the map.
QWidget* PageControls::controlAt(int position) const {
    const auto it = controls_.find(position);
    return it == controls_.end() ? nullptr : it->second.data();
}

// The map is sorted by position, so the widgets come in text order.
std::vector<QWidget*> PageControls::controls() const {
    std::vector<QWidget*> all;
    for (const auto& [position, control] : controls_)
        if (control) all.push_back(control);
    return all;
}

QRectF PageControls::controlRect(int position) const {
    const QTextDocument& doc = *view_.document();
    QTextCursor at(view_.document());
    at.setPosition(position);
    // A cursor reports the format of the character before it. Moving past the object makes that
    // the object itself; at its start, the cursor would give the alignment and font of the
    // preceding text.
    at.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    const QTextCharFormat format = at.charFormat();
    const QWidget* control = controlAt(position);
    return objectRect(doc, position, control ? QSizeF(control->size()) : QSizeF(),
                      format.verticalAlignment(), format.font());
}

// Each place is worked out afresh from the layout, so repeated calls do not add up. A control at
// 500 in the document with the view scrolled to 120 goes to 380.
void PageControls::placeControls() {
    const QPoint scrolled(view_.horizontalScrollBar()->value(), view_.verticalScrollBar()->value());
    for (const auto& [position, control] : controls_)
        if (control) control->move(controlRect(position).topLeft().toPoint() - scrolled);
}

void PageControls::paintControl(QPainter& painter, const QRectF& rect, int position,
                                const QTextFormat& format) const {
    QWidget* control = controlAt(position);
    // On the view's own screen the widget is there already.
    if (control && painter.device() == view_.viewport()) return;
    if (control)
        control->render(&painter, rect.topLeft().toPoint(), QRegion(), QWidget::DrawChildren);
    else
        rich::drawControlPlaceholder(painter, rect,
                                     format.property(rich::kControlClassProperty).toString());
}

// The filter only watches: the base class returns false, so the viewport still gets the event. The
// queued call is dropped if this object is destroyed first.
bool PageControls::eventFilter(QObject* watched, QEvent* event) {
    // The view lays the page out again after its viewport has its new size.
    if (watched == view_.viewport() && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &PageControls::placeControls, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

}  // namespace qb

#include "page_controls.moc"
