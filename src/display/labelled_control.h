#pragma once

#include <QWidget>

namespace qb {

// A control whose content the reader cannot show (an OLE object, a range bar, a movie):
// a framed box that says what it stands for.
class LabelledControl : public QWidget {
    Q_OBJECT
public:
    explicit LabelledControl(const QString& label, QWidget* parent = nullptr);

    QString label() const { return label_; }
    void setLabel(const QString& label);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
};

}  // namespace qb
