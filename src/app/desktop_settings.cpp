/*
 * Finds a settings program for the desktop's keyboard (0) or mouse (1) by walking a fixed table in
 * order and taking the first program the lookup finds. OpenDesktopDeviceSettings looks programs up
 * with QStandardPaths and starts the one found detached; the lookup is a parameter, so a caller
 * can supply its own.
 */
#include "app/desktop_settings.h"

#include <QProcess>
#include <QStandardPaths>
#include <array>

namespace tavlin::app {

namespace {
// A table row: the device it serves (0 or 1), the program's name, and an optional argument, where
// null means none.
struct Candidate {
  int which;
  const char* program;
  const char* argument;
};

// GNOME, KDE Plasma, Xfce, Cinnamon, MATE: keyboard rows first, then mouse rows.
constexpr std::array<Candidate, 10> kCandidates{{
    {0, "gnome-control-center", "keyboard"},
    {0, "systemsettings", "kcm_keyboard"},
    {0, "xfce4-keyboard-settings", nullptr},
    {0, "cinnamon-settings", "keyboard"},
    {0, "mate-keyboard-properties", nullptr},
    {1, "gnome-control-center", "mouse"},
    {1, "systemsettings", "kcm_mouse"},
    {1, "xfce4-mouse-settings", nullptr},
    {1, "cinnamon-settings", "mouse"},
    {1, "mate-mouse-properties", nullptr},
}};
}  // namespace

std::optional<DesktopCommand> DesktopSettingsCommand(
    int which, const std::function<QString(const QString&)>& findExecutable) {
  for (const Candidate& c : kCandidates) {
    // Table order decides: for 0 with both gnome-control-center and systemsettings installed, the
    // GNOME program wins with argument "keyboard".
    if (c.which != which) continue;
    const QString path = findExecutable(QString::fromLatin1(c.program));
    if (path.isEmpty()) continue;
    DesktopCommand command{path, {}};
    if (c.argument) command.arguments << QString::fromLatin1(c.argument);
    return command;
  }
  // Reached when no program for `which` is found, or when `which` is neither 0 nor 1.
  return std::nullopt;
}

bool OpenDesktopDeviceSettings(int which) {
  const auto command =
      DesktopSettingsCommand(which, [](const QString& name) { return QStandardPaths::findExecutable(name); });
  // False both when no program was found and when startDetached fails.
  return command && QProcess::startDetached(command->program, command->arguments);
}

}  // namespace tavlin::app
