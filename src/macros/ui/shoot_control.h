// The mouse page's shooting-assist panel ("ShootControlItem"): four gun sequences of 30 bullets, each
// bullet a horizontal and a vertical move and a pause, kept in the documents "ShootData_<gun>.Shoot" of
// the mouse's product folder. The panel edits one bullet at a time; the save button hands the four
// sequences to the mouse (Handlers::upload).
#pragma once

#include <QHBoxLayout>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "macros/shoot_bullet.h"
#include "profiles/ui/profile_strip_prompts.h"
#include "ui/notification.h"

namespace tavlin::macros {

class CShootControlUI : public QWidget {
  Q_OBJECT
 public:
  struct Handlers {
    std::function<bool()> upload;  // the mouse's UploadShootData; true when the mouse took the sequences
  };

  explicit CShootControlUI(QWidget* parent = nullptr);

  void SetHandlers(Handlers handlers) { handlers_ = std::move(handlers); }
  void SetPrompts(std::unique_ptr<profiles::ui::ProfileStripPrompts> prompts);
  void SetDataFolder(std::filesystem::path folder) { dataFolder_ = std::move(folder); }
  void SetTemplateFolder(std::filesystem::path folder) { templateFolder_ = std::move(folder); }
  // Each gun's document that is missing, empty or no sequence gets the template in its place; the
  // bytes of a damaged one are kept beside it, and the panel says so.
  void InitPage();

  int Gun() const { return gun_; }
  int Bullet() const { return bullet_; }
  void SelectGun(int gun);
  void SelectBullet(int bullet);
  void LoadBullet(int gun, int bullet);
  void SaveBullet(int gun, int bullet);
  void ResetGun(int gun);
  void ImportGun();
  void ExportGun();
  void UpdateDirectionTexts();

  bool Notify(const ui::Notification& n);

 private:
  QWidget* Find(const QString& name) const;
  QWidget* Find(const char* name) const { return Find(QLatin1String(name)); }
  std::filesystem::path Document(int gun) const;
  void ShowNotice(const char* textKey);
  bool NotifyClick(const QString& name);

  QWidget* root_ = nullptr;
  Handlers handlers_;
  std::unique_ptr<profiles::ui::ProfileStripPrompts> prompts_;
  std::filesystem::path dataFolder_;
  std::filesystem::path templateFolder_;
  int gun_ = 0;
  int bullet_ = -1;
};

// Registers the panel class with the layout loader.
void RegisterShootPage();

}  // namespace tavlin::macros
