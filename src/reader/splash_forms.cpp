/*
 * Holds two splash windows. The first paints itself and stays up for a minimum time:
 * showAndPaint() starts its clock and closeWhenShownLongEnough() waits out the rest. The second is
 * a dialog with a picture, whose timer raises an opacity value that the picture area reads on each
 * paint; showing the dialog starts the timer and hiding it stops the timer.
 */
#include "reader/splash_forms.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

#include "controls/win_magnet_form.h"
#include "core/program_name.h"
#include "desktop/about_form.h"
#include "display/links.h"
#include "reader/message_box.h"

namespace qb {
namespace {

constexpr int kFadeIntervalMs = 50;
constexpr int kFadeStep = 10;

void centreOnScreen(QWidget* w) {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        w->move((r.width() - w->width()) / 2, (r.height() - w->height()) / 2);
    }
}

}  // namespace

TSplashForm::TSplashForm() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setFixedSize(329, 421);
    // paintEvent() fills the whole rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    centreOnScreen(this);
}

void TSplashForm::showAndPaint() {
    show();
    // Paints at once instead of waiting for the event loop, which may not run while the program is
    // loading. The clock starts last, so the time counts from when the window has been painted.
    repaint();
    QApplication::processEvents();
    shownAt_.start();
}

void TSplashForm::closeWhenShownLongEnough() {
    // If showAndPaint() never ran, the clock is invalid and the window closes without waiting. The
    // short sleep keeps the loop from using a whole processor core.
    while (shownAt_.isValid() && shownAt_.elapsed() <= kMinimumShowMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    close();
}

void TSplashForm::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(rect(), Qt::black);
    QLinearGradient glow(0, 0, 0, height());
    glow.setColorAt(0, QColor(0x1F3B63));
    glow.setColorAt(1, Qt::black);
    // In the 329 by 421 window this covers 313 by 293 pixels and ends at y = 301, leaving a black
    // band for the lines of text from y = 330 down.
    g.fillRect(rect().adjusted(8, 8, -8, -120), glow);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(0xD6E6F5));
    g.setPen(Qt::NoPen);
    g.drawRoundedRect(QRectF(104, 80, 120, 150), 8, 8);
    g.setBrush(QColor(0x3B6FB6));
    g.drawRect(QRectF(118, 80, 10, 150));
    g.setPen(Qt::white);
    QFont f("Verdana");
    f.setPixelSize(11);
    g.setFont(f);
    g.drawText(QRect(0, 330, width(), 18), Qt::AlignCenter,
               QString("%1 v%2").arg(kProgramName, kProgramVersion));
    g.setPen(QColor(0xA0A0A0));
    g.drawText(QRect(0, 352, width(), 18), Qt::AlignCenter, "Karu Software");
    g.drawText(QRect(0, 370, width(), 18), Qt::AlignCenter, kMakerWebAddress);
}

class TcustomSplashForm::PictureArea : public QWidget {
public:
    // Keeps a reference to the picture, so it must be given the dialog's own picture_ and not the
    // constructor's argument, which may be gone by the time of painting.
    PictureArea(const QImage& picture, TcustomSplashForm* owner)
        : QWidget(owner), picture_(picture), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter g(this);
        g.setOpacity(owner_->opacity() / 255.0);
        // A picture larger than the area gets a negative offset and is cropped equally on opposite
        // sides.
        const QPoint at((width() - picture_.width()) / 2, (height() - picture_.height()) / 2);
        g.drawImage(at, picture_);
    }

private:
    const QImage& picture_;
    TcustomSplashForm* owner_;
};

TcustomSplashForm::TcustomSplashForm(const QString& title, const QImage& picture, bool fadeIn,
                                     QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), picture_(picture) {
    setWindowTitle("Quillbox eBook");
    new TWinMagnetForm(this);
    opacity_ = fadeIn ? 0 : 255;

    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName("splashTitle");
    titleLabel->setTextFormat(Qt::PlainText);  // the book's title is the book's data
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setStyleSheet("background:#3B6FB6;color:white;font:bold 12px Verdana;padding:6px;");
    title_ = titleLabel;
    area_ = new PictureArea(picture_, this);
    area_->setMinimumSize(300, 150);

    buttons_ = new QWidget(this);
    auto* open = new QPushButton("&Open...", buttons_);
    auto* close = new QPushButton("&Close", buttons_);
    open->setDefault(true);
    // The dialog's result tells the caller which button was chosen: accepted for Open, rejected
    // for Close.
    connect(open, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttonLayout = new QHBoxLayout(buttons_);
    buttonLayout->addStretch(1);
    buttonLayout->addWidget(open);
    buttonLayout->addWidget(close);

    footer_ = new QWidget(this);
    auto* footerLayout = new QHBoxLayout(footer_);
    for (const QString& text : {QString("Created with Quillbox Pro"), QString(kMakerWebAddress)}) {
        auto* link =
            new QLabel(QString("<a href=\"%1\">%2</a>").arg(kMakerWebAddress, text), footer_);
        // The label does not open links itself; a click goes through LaunchUrl(), which is handed
        // AskYesNo for its question.
        connect(link, &QLabel::linkActivated, this,
                [](const QString& url) { LaunchUrl(url, AskYesNo); });
        footerLayout->addWidget(link);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title_);
    layout->addWidget(area_, 1);
    layout->addWidget(buttons_);
    layout->addWidget(footer_);

    timer_.setInterval(kFadeIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &TcustomSplashForm::fadeStep);
}

QSize TcustomSplashForm::fittedSize(QSize picture, int titleHeight, int buttonRowHeight,
                                    int footerHeight, QPoint pictureOffset) {
    // A 400 by 300 picture with heights 28, 40 and 30 and no offset gives 402 by 400; the 2 extra
    // pixels are added in both directions.
    return {picture.width() + 2 * pictureOffset.x() + 2, titleHeight + buttonRowHeight +
                                                             footerHeight + picture.height() +
                                                             2 * pictureOffset.y() + 2};
}

void TcustomSplashForm::fadeStep() {
    if (opacity_ >= 255) return;
    opacity_ += kFadeStep;
    // Steps of 10 from 0 would miss 255, so 240 jumps to it. A full fade takes 24 steps, about 1.2
    // seconds; later ticks return without repainting.
    if (opacity_ > 239) opacity_ = 255;
    area_->update();
}

void TcustomSplashForm::showEvent(QShowEvent* event) {
    // Both sides must exceed the picture area's minimum of 300 by 150; a 400 by 100 picture leaves
    // the size to the layout.
    if (picture_.width() > 300 && picture_.height() > 150) {
        resize(fittedSize(picture_.size(), title_->sizeHint().height(),
                          buttons_->sizeHint().height(), footer_->sizeHint().height(),
                          QPoint(0, 0)));
        centreOnScreen(this);
    }
    timer_.start();
    QDialog::showEvent(event);
}

void TcustomSplashForm::hideEvent(QHideEvent* event) {
    // opacity_ is kept, so a dialog shown again continues its fade where it stopped.
    timer_.stop();
    QDialog::hideEvent(event);
}

}  // namespace qb
