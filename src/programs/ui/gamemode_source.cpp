/*
 * Subscribes to GameMode's two signals and keeps the registered games in registration order, with
 * each game's names read from /proc when it registers. Every change in the list reports the last
 * game still registered, or an empty identity once none is left.
 */
#include "programs/ui/gamemode_source.h"

#include <algorithm>

#include "programs/process_names.h"

namespace tavlin::programs::ui {

namespace {
const QString kInterface = QStringLiteral("com.feralinteractive.GameMode");
const QString kPath = QStringLiteral("/com/feralinteractive/GameMode");
}  // namespace

GameModeSource::GameModeSource(std::function<void(ProgramIdentity)> report, QObject* parent)
    : QObject(parent), report_(std::move(report)) {}

bool GameModeSource::Start(QDBusConnection bus) {
  if (!bus.isConnected()) return false;
  // Any sender: the daemon's unique name changes when it restarts.
  const bool registered = bus.connect(QString(), kPath, kInterface, QStringLiteral("GameRegistered"), this,
                                      SLOT(GameRegistered(int, QDBusObjectPath)));
  const bool unregistered = bus.connect(QString(), kPath, kInterface, QStringLiteral("GameUnregistered"), this,
                                        SLOT(GameUnregistered(int, QDBusObjectPath)));
  return registered && unregistered;
}

// The game's names are read now, while its process runs.
void GameModeSource::GameRegistered(int pid, const QDBusObjectPath&) {
  // A pid that registers again moves to the end and becomes the latest.
  std::erase_if(games_, [pid](const auto& game) { return game.first == pid; });
  // A process already gone gives an empty identity, which the follower treats as nothing in front.
  games_.emplace_back(pid, MakeProgramIdentity(ProcessNames(pid)));
  ReportLatest();
}

void GameModeSource::GameUnregistered(int pid, const QDBusObjectPath&) {
  // A pid never seen, such as a game registered before Start, changes nothing and sends no report.
  if (std::erase_if(games_, [pid](const auto& game) { return game.first == pid; }) == 0) return;
  ReportLatest();
}

void GameModeSource::ReportLatest() {
  if (report_) report_(games_.empty() ? ProgramIdentity{} : games_.back().second);
}

}  // namespace tavlin::programs::ui
