#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <map>

#include "richtext/document.h"
#include "richtext/qt/rich_text_document.h"

namespace qb {

class TkaruRichView;

// The live controls of the page a view shows: each control of the page becomes its
// widget, configured as the reader wants it (`rvControlAction`), and is kept over the
// place the page lays out for it as the page scrolls, zooms or is laid out again. When
// anything else paints the page (printing, a picture of the page), each control paints
// itself into that painter in its place.
//
// Owned by the view's document, so the controls go when the page does (their pop-ups,
// balloons and temporary files with them), as soon as the event loop runs again.
class PageControls : public QObject {
    Q_OBJECT
public:
    // Creates the controls for the document `view` shows, built from `page` (which
    // only needs to live during the call). `options` serve the controls' own documents;
    // their zoom scales every control but the annotation markers, whose icons have
    // fixed sizes.
    static PageControls* attach(TkaruRichView& view, const rich::BridgeOptions& options);
    ~PageControls() override;

    // The control at a document position; null when there is none.
    QWidget* controlAt(int position) const;
    std::vector<QWidget*> controls() const;
    // Where the page lays out the control at `position`, in document pixels.
    QRectF controlRect(int position) const;

    // Moves every control over its place in the view.
    void placeControls();

private:
    PageControls(TkaruRichView& view, const rich::BridgeOptions& options);
    void createControls();
    QWidget* createControl(const rich::Control& control) const;
    void rvControlAction(QWidget* control) const;
    void paintControl(QPainter& painter, const QRectF& rect, int position,
                      const QTextFormat& format) const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    friend class ControlObjects;

    TkaruRichView& view_;
    rich::BridgeOptions options_;
    std::map<int, QPointer<QWidget>> controls_;
};

}  // namespace qb
