#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace qb {

// Asks for the name of a new bookmark, `proposed` filled in and selected so that Enter
// takes it and typing replaces it; nothing when the person cancels. The name is cut
// as a bookmark keeps names.
std::optional<QString> askBookmarkName(QWidget* parent, const QString& proposed);

// Tests answer in place of the dialog; an empty hook brings the dialog back.
using AskBookmarkNameHook = std::function<std::optional<QString>(const QString& proposed)>;
void setAskBookmarkNameHook(AskBookmarkNameHook hook);

}  // namespace qb
