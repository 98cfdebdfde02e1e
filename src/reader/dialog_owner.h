#pragma once

class QWidget;

namespace qb {

// The window a dialog opens over: the active window, else the reader's main window
// when it is on screen (it need not be active: a password asked for at start-up or
// from a click that moved the focus elsewhere), else none (the dialog is centred on
// the screen).
QWidget* dialogOwner();

}  // namespace qb
