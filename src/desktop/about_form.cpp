/*
 * Builds a dialog with a picture on the left and a column of text lines and buttons on the right.
 * Everything is made in the constructor, and the memory lines are formatted there from the figures
 * passed in, so they stay as they are while the box is open. The link and the website button share
 * one function that opens the maker's address.
 */
#include "desktop/about_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/program_name.h"
#include "platform/reader_utilities.h"
#include "platform/url_launcher.h"

namespace qb {
namespace {

// The parent widget owns the label and the layout only places it; the label is returned for
// callers that restyle it or keep it.
QLabel* addLine(QVBoxLayout* column, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    column->addWidget(label);
    return label;
}

void openMakerSite() {
    ShellOpen(kMakerWebAddress);
}

}  // namespace

QString totalMemoryText(const MemoryStatus& memory) {
    return "Total RAM (Physical Mem): " + FormatByteSize(memory.totalPhysical);
}

QString availableMemoryText(const MemoryStatus& memory) {
    return "Available RAM (Physical Mem): " + FormatByteSize(memory.availablePhysical) +
           "  ( Virt. RAM: " + FormatByteSize(memory.availableVirtual) + ")";
}

TAboutForm::TAboutForm(const MemoryStatus& memory, QWidget* parent) : QDialog(parent) {
    setObjectName("TAboutForm");
    setWindowTitle(QString(kProgramName) + " - About");

    auto* picture = new QLabel(this);
    const int side = 64;
    // An application without a window icon gets the style's information icon, so the picture is
    // not blank.
    picture->setPixmap(QApplication::windowIcon().isNull()
                           ? style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(side)
                           : QApplication::windowIcon().pixmap(side));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* text = new QVBoxLayout;
    QLabel* title =
        addLine(text, QString("%1 version %2").arg(kProgramName, kProgramVersion), this);
    // font() gives the label's font to copy, so the change shows only once it is set again.
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    addLine(text, "Made by Karu Software.", this);
    addLine(text, "Reads books published with Quillbox.", this);
    addLine(text,
            "This program is protected by copyright law. It is provided as it is, "
            "without warranty of any kind.",
            this);
    auto* link = addLine(text, QString("<a href=\"%1\">%1</a>").arg(kMakerWebAddress), this);
    QFont underlined = link->font();
    underlined.setUnderline(true);
    link->setFont(underlined);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The label does not open external links by itself; it emits this signal and the handler opens
    // the address.
    connect(link, &QLabel::linkActivated, this, [] { openMakerSite(); });
    text->addSpacing(8);
    totalMemory_ = addLine(text, totalMemoryText(memory), this);
    availableMemory_ = addLine(text, availableMemoryText(memory), this);

    auto* buttons = new QHBoxLayout;
    website_ = new QPushButton("Karu website", this);
    email_ = new QPushButton("Send an e-mail", this);
    // A hidden button takes no room in the row, and emailButton() still returns it.
    email_->hide();
    close_ = new QPushButton("Close", this);
    // Enter presses the default button, so it closes the box.
    close_->setDefault(true);
    buttons->addWidget(website_);
    buttons->addWidget(email_);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    connect(website_, &QPushButton::clicked, this, [] { openMakerSite(); });
    connect(email_, &QPushButton::clicked, this,
            [] { ShellOpen(QString("mailto:") + kMakerWebAddress); });
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    text->addLayout(buttons);

    // Given the dialog as parent, this becomes its top layout; the stretch of 1 below hands spare
    // width to the text.
    auto* columns = new QHBoxLayout(this);
    columns->addWidget(picture);
    columns->addLayout(text, 1);
}

}  // namespace qb
