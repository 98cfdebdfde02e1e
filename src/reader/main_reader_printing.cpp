// Printing and document information: the current page, a chapter to the printer, its
// preview or a PDF file, printer setup, and the document information dialog. The print
// commands are offered only when the book allows printing.
#include <QFileDialog>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "display/note_info_form.h"
#include "display/note_print_job.h"
#include "document/reader_document.h"
#include "reader/main_reader_form.h"
#include "reader/message_box.h"
#include "reader/navigator_view.h"

namespace qb {
namespace {

// What a person reads after a print: why nothing was printed, or the notes left out.
QString printOutcomeMessage(const PrintReport& report) {
    // A refusal hides any skipped notes, since nothing reached the paper at all. With neither a
    // refusal nor skipped notes the result is empty, and reportPrint takes that as nothing to say.
    if (!report.refusal.isEmpty()) return QStringLiteral("Nothing was printed. ") + report.refusal;
    QString text;
    for (const SkippedNote& skipped : report.skipped)
        text += QStringLiteral("The note \"%1\" could not be read and was not printed: %2.\n")
                    .arg(QString::fromStdU16String(skipped.name), skipped.reason);
    // Every skipped note ends its sentence with a line break, so two notes give two lines;
    // trimming drops the break after the last one.
    return text.trimmed();
}

}  // namespace

// The chapter commands build their job at the moment of the click, from the note focused then. A
// null job means there is nothing to print or printing is not allowed, and the command quietly
// does nothing.
void TMainReaderForm::createPrintActions() {
    ReaderActions& a = actions_;
    a.MMButton13 = addCommand("&Print Current Page", QKeySequence("Ctrl+P"),
                              &TMainReaderForm::MMButton13Click);
    a.TBItem81 =
        addCommand("P&rinter Setup", QKeySequence("Ctrl+Shift+P"), &TMainReaderForm::TBItem81Click);
    // No null check is needed here: previewPrint takes the job over and returns at once when it is
    // null.
    a.actPrintPreview =
        addCommand("Print Pre&view", {}, [this] { previewPrint(currentPageJob()); });
    a.actPrintChapter = addCommand("Print &Chapter...", {}, [this] {
        if (auto job = chapterJob()) runPrintDialog(*job);
    });
    a.actPreviewChapter = addCommand("Pre&view Chapter", {}, [this] {
        if (auto job = chapterJob()) previewPrint(std::move(job));
    });
    a.actExportChapter =
        addCommand("&Export Chapter to PDF...", {}, &TMainReaderForm::exportChapterToPdf);
    a.MMButton1 = addCommand("Document Information", QKeySequence("Ctrl+I"),
                             &TMainReaderForm::MMButton1Click);
    a.MMButton13->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    a.MMButton1->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
}

// The toolbar's "Print..." drop-down: a click prints the current page.
void TMainReaderForm::addPrintButtons() {
    const ReaderActions& a = actions_;
    auto* menu = new QMenu(this);
    menu->addActions({a.MMButton13, a.actPrintPreview, a.TBItem81});
    auto* print = new QToolButton(mainToolbar_);
    print->setObjectName("PrintButton");
    print->setMenu(menu);
    print->setPopupMode(QToolButton::MenuButtonPopup);
    // applyPrintSwitch finds this button through showToolbarButton, which compares default
    // actions, so MMButton13 has to stay the default action for the button to be hidden with the
    // command.
    print->setDefaultAction(a.MMButton13);
    print->setToolTip("Print...");
    mainToolbar_->addWidget(print);
    mainToolbar_->addAction(a.MMButton1);
}

// No open book counts as printing not allowed. The toolbar item is hidden separately because it
// belongs to the button, not to the command. Disabling the actions also stops their shortcuts,
// such as Ctrl+P. Document Information is not in the list and stays available.
void TMainReaderForm::applyPrintSwitch() {
    const Book* book = document_->book();
    const bool allowed = book && book->properties.allowPrinting();
    const ReaderActions& a = actions_;
    showToolbarButton(a.MMButton13, allowed);
    for (QAction* command : {a.MMButton13, a.TBItem81, a.actPrintPreview, a.actPrintChapter,
                             a.actPreviewChapter, a.actExportChapter}) {
        command->setVisible(allowed);
        command->setEnabled(allowed);
    }
}

// The printer is made on first use and then kept by the window, so what the user picks in the
// setup or print dialog still holds for the next print, preview or PDF. preparePrinter runs on
// every call, not just on the first.
QPrinter& TMainReaderForm::printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    preparePrinter(*printer_);
    return *printer_;
}

// Null when no note is focused or no page is loaded. The book is used without a check of its own:
// a loaded page is taken to mean that a book is open.
std::unique_ptr<NotePrintJob> TMainReaderForm::currentPageJob() const {
    const rich::RichPage* page = document_->page();
    if (!vst_->focusedNode() || !page) return nullptr;
    auto job = std::make_unique<NotePrintJob>(*document_->book(), document_->zoom());
    job->addPage(*page);
    return job;
}

// Checks the printing permission itself, in addition to applyPrintSwitch, so a chapter job cannot
// be made for a book that forbids printing. A job that is not null also proves that a note is
// focused, which exportChapterToPdf relies on.
std::unique_ptr<NotePrintJob> TMainReaderForm::chapterJob() const {
    const NoteNode* node = vst_->focusedNode();
    if (!node || !document_->book() || !document_->book()->properties.allowPrinting())
        return nullptr;
    auto job = std::make_unique<NotePrintJob>(*document_->book(), document_->zoom());
    job->addChapter(*node);
    return job;
}

void TMainReaderForm::MMButton13Click() {
    if (auto job = currentPageJob()) runPrintDialog(*job);
}

// The pages are counted before the dialog opens, because the dialog needs the range to offer. A
// count of 0 is raised to 1: the range would otherwise run from 1 to 0.
void TMainReaderForm::runPrintDialog(const NotePrintJob& job) {
    QPrinter& target = printer();
    const int pages = std::max(1, job.countPages(target));
    QPrintDialog dialog(&target, this);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, pages);
    dialog.setFromTo(1, pages);
    // The printer outlives the dialog, so a page range chosen for the last print would still be
    // set; each print starts again from all pages.
    target.setPrintRange(QPrinter::AllPages);
    if (dialog.exec() != QDialog::Accepted) return;
    // The range is read only after the dialog is accepted, when the user's choice has been written
    // to the printer.
    reportPrint(job.print(target, pageRangeOf(target)));
}

// Owns the job for as long as the preview is open. The preview asks for painting again whenever
// its pages must be laid out anew, for example after a change of paper, and the lambda holds only
// a reference to the job. The report of each painting is dropped, so a preview shows no message
// about skipped notes.
void TMainReaderForm::previewPrint(std::unique_ptr<NotePrintJob> job) {
    if (!job) return;
    QPrintPreviewDialog preview(&printer(), this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&job](QPrinter* target) { job->print(*target, {}); });
    preview.exec();
}

// The job comes first, so that no file dialog appears when there is no chapter to export. An empty
// path means the user cancelled.
void TMainReaderForm::exportChapterToPdf() {
    auto job = chapterJob();
    if (!job) return;
    const QString name = QString::fromStdU16String(vst_->focusedNode()->record.Name);
    const QString path = QFileDialog::getSaveFileName(this, "Export Chapter to PDF", name + ".pdf",
                                                      "PDF files (*.pdf)");
    if (path.isEmpty()) return;
    // A printer object of its own keeps the PDF format and file name out of the window's printer,
    // which would otherwise go on writing to that file. Only the page layout is taken over, so the
    // PDF has the paper and margins chosen in the printer setup.
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    pdf.setPageLayout(printer().pageLayout());
    preparePrinter(pdf);
    reportPrint(job->print(pdf, {}));
}

void TMainReaderForm::reportPrint(const PrintReport& report) {
    const QString message = printOutcomeMessage(report);
    if (!message.isEmpty()) ShowMessageBox(mkWarning, message);
}

// The dialog works on the window's own printer, so accepted changes need no further saving here:
// later calls of printer() return the same object.
void TMainReaderForm::TBItem81Click() {
    QPageSetupDialog setup(&printer(), this);
    setup.exec();
}

void TMainReaderForm::MMButton1Click() {
    const NoteNode* node = vst_->focusedNode();
    const Book* book = document_->book();
    if (!node || !book) return;
    TEB_NoteInfoForm form(this);
    form.fill(readNoteInfo(*book, node->record, document_->lastPage()));
    form.exec();
}

}  // namespace qb
