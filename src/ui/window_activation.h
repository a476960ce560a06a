// Bringing one of the program's windows to the front and giving it the keyboard.
//
// An X11 window manager does so on request. A Wayland compositor does so only for a request that carries
// an activation token (xdg-activation) which the desktop handed out for something the user did, such as
// starting the program from its launcher: the launcher puts it in the started program's environment
// (XDG_ACTIVATION_TOKEN). A second start passes its token on to the running program, whose window then
// comes to the front with it. Without a token (started from a terminal, or a compositor that hands out
// none) the compositor decides: a window being shown again is usually mapped on top, one already shown
// may only be marked as wanting attention.
#pragma once

#include <QString>

class QWidget;

namespace tavlin::ui {

// The variable a launcher puts the token in.
inline constexpr char kActivationTokenVariable[] = "XDG_ACTIVATION_TOKEN";

// Activates the shown top-level `window`, with `activationToken` where the window system takes one.
void ActivateWindow(QWidget& window, const QString& activationToken);

}  // namespace tavlin::ui
