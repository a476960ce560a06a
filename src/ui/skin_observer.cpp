/*
 * Keeps the process-wide list of background receivers and the last background broadcast.
 * FollowSkin applies the current background to a root at once and registers a receiver for later
 * changes. That receiver is removed when the window is destroyed.
 */
#include "ui/skin_observer.h"

#include <QObject>
#include <QPointer>
#include <vector>

#include "ui/controls.h"

namespace tavlin::ui {

int SkinObserver::Add(Receiver receiver) {
  const int key = nextKey_++;
  receivers_.emplace(key, std::move(receiver));
  return key;
}

void SkinObserver::Remove(int key) { receivers_.erase(key); }

void SkinObserver::Broadcast(const SkinChangedParam& change) {
  // Stored before the receivers run, so a window that starts following during the broadcast begins
  // with this background and, being absent from the copied keys, is not called twice.
  current_ = change;
  // A receiver may remove itself (a window closing on the change): walk a copy of the keys.
  std::vector<int> keys;
  for (const auto& [key, receiver] : receivers_) keys.push_back(key);
  for (const int key : keys)
    if (const auto it = receivers_.find(key); it != receivers_.end() && it->second) it->second(change);
}

void SkinObserver::Reset() {
  receivers_.clear();
  current_.reset();
}

SkinObserver& SkinChanges() {
  static SkinObserver observer;
  return observer;
}

void ShowBackground(QWidget* root, const SkinChangedParam& change) {
  if (!root) return;
  if (change.isColour) {
    SetBkImage(root, QString());
    SetBkColor(root, change.colour);
  } else {
    SetBkColor(root, 0);
    SetBkImage(root, change.picture);
  }
}

void FollowSkin(QWidget* window, QWidget* root) {
  if (!window || !root) return;
  if (const auto& current = SkinChanges().Current()) ShowBackground(root, *current);
  const QPointer<QWidget> target(root);
  // The receiver holds a QPointer, so once the root is gone it passes null and ShowBackground
  // returns early.
  const int key = SkinChanges().Add([target](const SkinChangedParam& change) { ShowBackground(target, change); });
  QObject::connect(window, &QObject::destroyed, [key] { SkinChanges().Remove(key); });
}

}  // namespace tavlin::ui
