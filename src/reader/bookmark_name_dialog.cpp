/*
 * Runs a modal text prompt for a bookmark's name; a hook that is set answers instead, and its
 * answer is returned as it is, neither trimmed nor cut.
 */
#include "reader/bookmark_name_dialog.h"

#include <QInputDialog>
#include <QLineEdit>

#include "document/custom_bookmark.h"

namespace qb {
namespace {

AskBookmarkNameHook& hook() {
    static AskBookmarkNameHook h;
    return h;
}

}  // namespace

void setAskBookmarkNameHook(AskBookmarkNameHook h) {
    hook() = std::move(h);
}

std::optional<QString> askBookmarkName(QWidget* parent, const QString& proposed) {
    if (hook()) return hook()(proposed);
    QInputDialog dialog(parent);
    dialog.setObjectName("BookmarkNameDialog");
    dialog.setWindowTitle("Add a Bookmark");
    dialog.setLabelText("&Name of the bookmark:");
    dialog.setTextValue(proposed);
    // QInputDialog has no length setting, so the limit goes on its line edit, which also cuts a
    // longer proposed text.
    if (auto* edit = dialog.findChild<QLineEdit*>()) edit->setMaxLength(kBookmarkNameLength);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QString name = dialog.textValue().trimmed();
    // A name of blanks alone falls back to the proposed one.
    return name.isEmpty() ? proposed : name;
}

}  // namespace qb
