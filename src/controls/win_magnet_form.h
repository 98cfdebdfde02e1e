#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>

class QWidget;

namespace qb {

// A work area by its edges, as the snapping rule compares them (right and bottom are
// the first pixels outside).
struct WorkAreaEdges {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct MagnetRule {
    int MagnetDistance = 8;
    bool Magnetic = true;
    bool KeepInWorkArea = false;
    bool KeepInWorkAreaSuspended = false;
};

// Where a window proposed at `proposed` with `size` ends up: edges closer than the
// magnet distance (strictly) snap to the work area's edges, right and bottom winning
// over left and top; then, when asked, the window is kept inside. The size never
// changes.
QPoint MagnetPosition(QPoint proposed, QSize size, const WorkAreaEdges& workArea,
                      const MagnetRule& rule);

// What every reader window (except the reader's splash) adds to a plain window: it
// snaps to the edges of the screen's work area when moved near them (the theme colour
// comes with the application palette). Attached to the window as its child.
class TWinMagnetForm : public QObject {
    Q_OBJECT
public:
    explicit TWinMagnetForm(QWidget* window);

    MagnetRule rule;
    WorkAreaEdges WorkArea;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readWorkArea();
    QWidget* window_;
    bool moving_ = false;
};

}  // namespace qb
