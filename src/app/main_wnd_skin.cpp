// The main window's background: the frame under the skin button, and the remembered choice.
#include "app/main_wnd.h"
#include "app/skin_choice.h"
#include "app/skin_frame.h"
#include "ui/message_box.h"
#include "ui/skin_observer.h"

namespace tavlin::app {

void CMainWnd::FollowBackground() {
  ui::FollowSkin(this, root_);
  if (const auto saved = ReadSkinChoice(services_.skinIniFile)) ui::SkinChanges().Broadcast(*saved);
}

void CMainWnd::OpenSkinFrame() {
  if (skinFrame_ && skinFrame_->isVisible()) return;
  const auto tell = [this](QWidget* owner, const QString& text) { ShowMessageBox(owner, QString(), text, dpi_, false, 0); };
  auto* frame = new CSkinFrame({services_.skinIniFile, services_.choosePicture, tell}, this);
  frame->PlaceUnder(Find(QStringLiteral("skinbtn")));
  skinFrame_ = frame;
  frame->show();
}

}  // namespace tavlin::app
