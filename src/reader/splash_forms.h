#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace qb {

// The reader's own splash, shown only when the program runs under the reader's name.
// It stays at least one second, however fast the book loads.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    TSplashForm();
    void showAndPaint();
    // Keeps processing events until a second has passed since showing, then closes.
    void closeWhenShownLongEnough();

    static constexpr int kMinimumShowMs = 1000;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QElapsedTimer shownAt_;
};

// The book's own splash: its title, its picture fading in when the book asks, and
// "&Open..." (go on) or "&Close" (end the reader).
class TcustomSplashForm : public QDialog {
    Q_OBJECT
public:
    TcustomSplashForm(const QString& title, const QImage& picture, bool fadeIn,
                      QWidget* parent = nullptr);

    int opacity() const { return opacity_; }
    // One step of the 50 ms fade-in timer.
    void fadeStep();

    // The window size that fits the picture, per the form's own layout offsets.
    static QSize fittedSize(QSize picture, int titleHeight, int buttonRowHeight, int footerHeight,
                            QPoint pictureOffset);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class PictureArea;
    PictureArea* area_;
    QWidget* title_;
    QWidget* buttons_;
    QWidget* footer_;
    QImage picture_;
    QTimer timer_;
    int opacity_ = 255;
};

}  // namespace qb
