#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui/notifier.h"

namespace tavlin::app {

// The background frame ("skin.xml", window name "skinframe"): a popup under the main window's
// skin button with pictures and plain colours. A choice is broadcast to every window that
// follows the background and remembered in "main.ini". It closes when the user clicks
// elsewhere, and is then destroyed.
class CSkinFrame : public QWidget {
  Q_OBJECT
 public:
  struct Services {
    QString iniFile;  // "main.ini"; empty: nothing is remembered
    // Lets the user choose a picture file of their own; nothing when cancelled.
    std::function<std::optional<QString>(QWidget* owner)> choosePicture;
    // Tells the user why a chosen file was not taken.
    std::function<void(QWidget* owner, const QString& text)> tell;
  };

  CSkinFrame(Services services, QWidget* parent = nullptr);

  // Right edge on the button's right edge, top on its bottom.
  void PlaceUnder(const QWidget* button);
  QWidget* Root() const { return root_; }
  void Notify(const ui::Notification& n);

 private:
  void AddPictures();
  void AddColours();
  void ShowPage(int page);
  void ChooseOwnPicture();
  void TakeOwnPicture(const QString& file);

  Services services_;
  ui::Notifier notifier_;
  QWidget* root_ = nullptr;
};

// The shipped pictures and colours the frame offers.
inline constexpr const char* kSkinPictures[] = {
    "common/backgrounds/deep_sea.png", "common/backgrounds/night_violet.png", "common/backgrounds/forest.png",
    "common/backgrounds/ember.png", "common/backgrounds/graphite.png",
};
inline constexpr quint32 kSkinColours[] = {
    0xFF111419, 0xFF0E2A33, 0xFF1C2340, 0xFF2A1838, 0xFF12301F, 0xFF33200F, 0xFF3A1420, 0xFF2B2F36,
};

}  // namespace tavlin::app
