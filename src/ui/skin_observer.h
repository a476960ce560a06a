#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>

namespace tavlin::ui {

// A change of the windows' background: a plain colour or a picture (skin-relative, such as
// "common/background.png", or a full path).
struct SkinChangedParam {
  bool isColour = false;
  quint32 colour = 0;  // 0xAARRGGBB, when isColour
  QString picture;     // when not isColour

  bool operator==(const SkinChangedParam&) const = default;
};

// The process-wide skin observer: windows that follow the background register a receiver;
// a broadcast reaches every receiver in the order they registered. The last broadcast is kept,
// so a window opened later starts with the background in use.
class SkinObserver {
 public:
  using Receiver = std::function<void(const SkinChangedParam&)>;

  int Add(Receiver receiver);
  void Remove(int key);
  void Broadcast(const SkinChangedParam& change);
  const std::optional<SkinChangedParam>& Current() const { return current_; }
  // Forgets the receivers and the background in use (tests start from a clean state).
  void Reset();

 private:
  std::map<int, Receiver> receivers_;
  int nextKey_ = 0;
  std::optional<SkinChangedParam> current_;
};

SkinObserver& SkinChanges();

// Shows `change` as the background of `root`: a colour removes the picture, a picture clears
// the colour.
void ShowBackground(QWidget* root, const SkinChangedParam& change);

// `root` follows the background from now on (starting with the one in use) until `window` is
// destroyed.
void FollowSkin(QWidget* window, QWidget* root);

}  // namespace tavlin::ui
