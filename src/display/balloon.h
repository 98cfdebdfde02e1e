#pragma once

#include <QTimer>
#include <QWidget>

#include "display/balloon_rules.h"

namespace qb {

enum class BalloonIcon { Info, Error, Warning };

// A hint that points at a place on the screen: a rounded box with a tail, an icon, a
// bold title and a text, in the tool-tip colours. It never takes the focus and hides
// itself after the given time.
class TBalloon : public QWidget {
    Q_OBJECT
public:
    explicit TBalloon(QWidget* parent = nullptr);

    // Lays out, places the tail's tip at `tip` (screen pixels), shows the balloon
    // without activating it and hides it after `seconds`.
    void ShowBalloon(const QString& title, const QString& text, QPoint tip, TailPlace place,
                     int seconds, BalloonIcon icon = BalloonIcon::Info);
    // The window width the balloon takes for these texts (the tail place does not
    // change it). A title wider than half the screen at `tip` is cut with an ellipsis.
    int balloonWidth(const QString& title, const QString& text, QPoint tip) const;

    QString title() const { return title_; }
    QString text() const { return text_; }
    TailPlace tailPlace() const { return place_; }
    const QTimer& hideTimer() const { return hideTimer_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;
    QString fittedTitle(const QString& title, QPoint tip) const;
    BalloonLayout layOut(const QString& title, const QString& text, QPoint tip,
                         TailPlace place) const;

    QString title_;
    QString text_;
    TailPlace place_ = TailPlace::BottomLeft;
    BalloonIcon icon_ = BalloonIcon::Info;
    BalloonLayout layout_;
    QTimer hideTimer_;
};

}  // namespace qb
