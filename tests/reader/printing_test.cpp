// The window's print commands, offered by the book's switch, and the document
// information dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include "display/note_info_form.h"
#include "reader/navigator_view.h"
#include "reader_fixtures.h"

namespace qb::test {
namespace {

// Opens a small book in the real main window, triggers the window's actions and checks which are
// offered and what their modal dialogs show. PrintBook holds the book, which each test writes out
// and passes to the form as its argument. A triggered action does not return while its dialog is
// open, so runAnsweringDialog queues the answer first and the dialog's own event loop runs it.
// DialogScript is made before the form, so its hooks are in place for whatever the form asks and
// outlast it.
void setRtf(NoteNode* node, const std::string& body) {
    const std::string rtf = "{\\rtf1\\ansi " + body + "}";
    node->record.ContentFormat = kContentRtf;
    node->record.ContentStream = std::vector<uint8_t>(rtf.begin(), rtf.end());
}

// Runs `command` and answers the first modal dialog it opens with `answer`, which gets
// the dialog; gives whether one opened.
bool runAnsweringDialog(QAction* command, const std::function<void(QWidget*)>& answer) {
    bool opened = false;
    // Queued before the trigger: a zero timer fires inside the event loop the modal dialog runs,
    // when that dialog is the active modal widget. Once trigger() has returned it would be too
    // late to answer.
    QTimer::singleShot(0, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            opened = true;
            answer(dialog);
        }
    });
    command->trigger();
    // With no dialog opened the timer is still waiting. It fires here, while the locals it
    // captured by reference are alive, and leaves opened false.
    QApplication::processEvents();
    return opened;
}

struct PrintBook {
    BookFixture f;
    NoteNode* page;
    NoteNode* drawing;
    explicit PrintBook(bool allowPrinting) {
        f.allowEverything();
        // Set after allowEverything(), so that this value is the one the book keeps.
        f.book.properties.AllowPrinting = allowPrinting ? 1 : 0;
        f.book.properties.Title = "Field guide";
        f.book.properties.Author = "A. Writer";
        page = f.page(nullptr, u"Birds");
        setRtf(page, "Hello world\\page Next page");
        drawing = f.add(nullptr, nkDrawing, u"Map");
        f.book.initialNoteId = page->record.NoteId;
    }
};

TEST(Printing, CommandsFollowTheBookSwitch) {
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        PrintBook b(allowed);
        DialogScript dialogs;
        TMainReaderForm form({b.f.write()});
        form.ApplyBookProperties();
        const ReaderActions& a = form.actions();
        for (QAction* command :
             {a.MMButton13, a.TBItem81, a.actPrintPreview, a.actPrintChapter, a.actExportChapter}) {
            SCOPED_TRACE(command->text().toStdString());
            EXPECT_EQ(command->isEnabled(), allowed);
            EXPECT_EQ(command->isVisible(), allowed);
        }
        auto* button = form.mainToolbar()->findChild<QWidget*>("PrintButton");
        ASSERT_NE(button, nullptr);
        // The window is never shown here, so isVisible() would be false for the button either way;
        // isHidden() tells whether the button itself was hidden.
        EXPECT_EQ(!button->isHidden(), allowed);
        EXPECT_TRUE(a.MMButton1->isEnabled()) << "document information is always offered";

        QPrintDialog* shown = nullptr;
        int from = 0, to = 0;
        const bool opened = runAnsweringDialog(a.MMButton13, [&](QWidget* dialog) {
            shown = qobject_cast<QPrintDialog*>(dialog);
            if (shown) {
                // Copied while the dialog is open; afterwards the pointer is only compared with
                // null.
                from = shown->minPage();
                to = shown->maxPage();
            }
            static_cast<QDialog*>(dialog)->reject();
        });
        EXPECT_EQ(opened, allowed);
        if (allowed) {
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(from, 1);
            EXPECT_EQ(to, 2) << "the page break starts a second page";
        }
    }
}

TEST(Printing, PrintCurrentPageDoesNothingForOtherKinds) {
    PrintBook b(true);
    DialogScript dialogs;
    TMainReaderForm form({b.f.write()});
    form.ApplyBookProperties();
    form.vst()->SelectNoteById(b.drawing->record.NoteId);
    ASSERT_EQ(form.vst()->focusedNode()->record.Kind, nkDrawing);
    EXPECT_FALSE(runAnsweringDialog(form.actions().MMButton13, [](QWidget* dialog) {
        static_cast<QDialog*>(dialog)->reject();
    }));
}

TEST(Printing, DocumentInformationShowsTheFocusedNoteAndTheLastPage) {
    PrintBook b(true);
    DialogScript dialogs;
    TMainReaderForm form({b.f.write()});
    auto readFields = [&] {
        std::vector<QString> fields;
        const bool opened = runAnsweringDialog(form.actions().MMButton1, [&](QWidget* dialog) {
            auto* info = qobject_cast<TEB_NoteInfoForm*>(dialog);
            // Closes an unexpected dialog too, so that the test fails on empty fields rather than
            // hanging.
            if (!info) return static_cast<QDialog*>(dialog)->reject();
            for (int row = 0; row < TEB_NoteInfoForm::kRows; ++row)
                fields.push_back(info->field(row)->text());
            info->findChild<QPushButton*>("btnClose")->click();
        });
        EXPECT_TRUE(opened);
        return fields;
    };
    // 12 bytes of opening, 26 of body and the closing brace make 39 for the page.
    const QString size = QString("%1 bytes").arg(b.page->record.ContentStream.size());
    EXPECT_EQ(readFields(), (std::vector<QString>{"Field guide", "A. Writer", "", "Birds", size,
                                                  "2", "4", "20", "0"}));
    form.vst()->SelectNoteById(b.drawing->record.NoteId);
    EXPECT_EQ(readFields(), (std::vector<QString>{"Field guide", "A. Writer", "", "Map", "0 bytes",
                                                  "2", "4", "20", "0"}));
}

}  // namespace
}  // namespace qb::test
