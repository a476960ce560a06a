// Games started through GameMode: its daemon announces each game it takes on the session bus
// (com.feralinteractive.GameMode GameRegistered / GameUnregistered, with the game's process id). The
// latest game still registered is the program this source sees; none once every game has ended.
#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <functional>
#include <utility>
#include <vector>

#include "programs/program_identity.h"

namespace tavlin::programs::ui {

class GameModeSource : public QObject {
  Q_OBJECT
 public:
  explicit GameModeSource(std::function<void(ProgramIdentity)> report, QObject* parent = nullptr);

  // Listens for GameMode's announcements on `bus` (it may start later); false without a bus.
  bool Start(QDBusConnection bus = QDBusConnection::sessionBus());

 private slots:
  void GameRegistered(int pid, const QDBusObjectPath& path);
  void GameUnregistered(int pid, const QDBusObjectPath& path);

 private:
  void ReportLatest();

  std::function<void(ProgramIdentity)> report_;
  std::vector<std::pair<int, ProgramIdentity>> games_;  // in the order they registered
};

}  // namespace tavlin::programs::ui
