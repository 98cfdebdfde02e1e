#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "display/balloon.h"
#include "display/popup_rve.h"
#include "richtext/qt/rich_text_document.h"
#include "streaming/object.h"

namespace qb {

// An annotation marker in the page: an icon that shows and hides a pop-up note on a
// click and a balloon with the note's beginning while the mouse rests on it. The
// pop-up and the balloon live and die with the marker.
class TKaruRVAnnotate : public QWidget {
    Q_OBJECT
public:
    using ImageList = std::function<QImage(int index)>;

    explicit TKaruRVAnnotate(QWidget* parent = nullptr);
    ~TKaruRVAnnotate() override;

    // Applies "TitleCaption", "ImageIndexOpen", "LastWidth", "LastHeight" and the note
    // in "KaruRVAnnotate"; a damaged note shows what could be read, values of an
    // unexpected kind keep the defaults.
    void applyStoredProperties(const streaming::Object& record,
                               const rich::BridgeOptions& options = {});

    QString TitleCaption() const { return titleCaption_; }
    void setTitleCaption(const QString& caption);
    int ImageIndexOpen = -1;
    int LastWidth = 200;
    int LastHeight = 200;
    // Where the note's balloon text comes from (the pop-up document's plain text).
    const std::u16string& noteText() const { return noteText_; }

    void setImageLists(ImageList first, ImageList second);

    bool open() const { return open_; }
    bool hot() const { return hot_; }
    TPopupRVE& popup() { return *popup_; }
    TBalloon& balloon() { return *balloon_; }

    // Shows the pop-up under the marker, or hides it remembering its size.
    void Click();
    // Draws the marker at `origin`: the icon, and the hot outline.
    void paintMarker(QPainter& painter, QPoint origin) const;

    // The marker the mouse rests on, if any, and the timer that watches it leave.
    static TKaruRVAnnotate* hotMarker();
    static const QTimer* hoverTimer();
    // One tick of that timer: the hot marker lets go once the mouse has left it. The
    // timer calls it; tests may too.
    static void hoverTick();
    // Which widget the cursor is over; tests replace it, as a headless screen has no
    // pointer to move.
    static void setWidgetUnderCursor(std::function<QWidget*()> finder);

signals:
    void rvJump(const QString& target);
    void mouseEntered();
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void enterHot();
    void leaveHot();
    void pollHover();
    void showBalloon();

    QString titleCaption_;
    std::u16string noteText_;
    ImageList lists_[2];
    bool open_ = false;
    bool hot_ = false;
    std::unique_ptr<TPopupRVE> popup_;
    std::unique_ptr<TBalloon> balloon_;
};

}  // namespace qb
