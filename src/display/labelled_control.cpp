/*
 * Paints a placeholder box from label_, which also serves as the tooltip; setLabel changes both
 * together and schedules the repaint.
 */
#include "display/labelled_control.h"

#include <QPainter>

#include "richtext/qt/rich_text_document.h"

namespace qb {

LabelledControl::LabelledControl(const QString& label, QWidget* parent)
    : QWidget(parent), label_(label) {
    setToolTip(label);
}

void LabelledControl::setLabel(const QString& label) {
    label_ = label;
    setToolTip(label);
    update();
}

void LabelledControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    rich::drawControlPlaceholder(painter, rect(), label_);
}

}  // namespace qb
