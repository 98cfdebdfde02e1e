/*
 * Builds a fixed-size dialog of captioned value labels and fills them from a NoteInfo. The
 * constructor makes one label per row and keeps it in fields_; fill() writes the same rows by
 * index, so the captions, the texts in fill() and kFirstCount must keep one order. The labels
 * exist once the constructor returns, so fill() can be called again to show another note.
 */
#include "display/note_info_form.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb {
namespace {

constexpr const char* kCaptions[TEB_NoteInfoForm::kRows] = {
    "Title of eBook",
    "Author",
    "Copyright",
    "Name of current note",
    "Size of current note",
    "Number of paragraphs/lines",
    "Number of words",
    "Number of characters",
    "Number of hyperlinks",
};
// Rows 5 to 8 hold the counts and start as "0"; rows 0 to 4 start empty.
constexpr int kFirstCount = 5;

}  // namespace

TEB_NoteInfoForm::TEB_NoteInfoForm(QWidget* parent) : QDialog(parent) {
    setObjectName("EB_NoteInfoForm");
    setWindowTitle("Quillbox eBook");
    // Only the system menu: no minimise, maximise or context help.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(QFont("Verdana", font().pointSize()));
    setFixedSize(428, 291);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int row = 0; row < kRows; ++row) {
        auto* value = new QLabel(row >= kFirstCount ? "0" : "", this);
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Titles and names come from the book; as plain text, a title such as "<b>A</b>" is shown
        // letter for letter instead of being read as markup.
        value->setTextFormat(Qt::PlainText);
        form->addRow(kCaptions[row], value);
        fields_[row] = value;
    }
    auto* close = new QPushButton("&Close", this);
    close->setObjectName("btnClose");
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
}

void TEB_NoteInfoForm::fill(const NoteInfo& info) {
    const QString texts[kRows] = {
        info.title,
        info.author,
        info.copyright,
        info.noteName,
        info.sizeText,
        QString::number(info.counts.paragraphs),
        QString::number(info.counts.words),
        QString::number(info.counts.characters),
        QString::number(info.counts.hyperlinks),
    };
    for (int row = 0; row < kRows; ++row) fields_[row]->setText(texts[row]);
}

}  // namespace qb
