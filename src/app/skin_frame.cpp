/*
 * Builds the background popup from a layout file and fills its two grids with one button for each
 * shipped picture and each shipped colour. Clicks come back through the notifier into Notify. A
 * picture or colour click is broadcast to the skin listeners and then saved. Reset broadcasts the
 * default picture and saves the reset flag. The two tab buttons switch the stacked page, and the
 * custom button hands off to the file chooser that the caller supplies through Services.
 */
#include "app/skin_frame.h"

#include <QGridLayout>
#include <QImageReader>
#include <QPushButton>
#include <QStackedWidget>

#include "app/skin_choice.h"
#include "ui/controls.h"
#include "ui/refused_file.h"
#include "ui/skin_observer.h"
#include "ui/window_layout.h"

namespace tavlin::app {

namespace {
// Buttons are placed row by row: picture i sits at row i/3, column i%3, so the fifth picture (i=4)
// lands at row 1, column 1. Colours use six columns in the same way.
constexpr int kPictureColumns = 3;
constexpr int kColourColumns = 6;

// All buttons of one grid share one object name, and that name is what Notify matches. NoFocus
// keeps a click from taking keyboard focus.
QPushButton* ChoiceButton(const char* name, const char* tipKey) {
  auto* button = new QPushButton;
  button->setObjectName(QLatin1String(name));
  button->setCursor(Qt::PointingHandCursor);
  button->setFocusPolicy(Qt::NoFocus);
  ui::SetToolTip(button, QLatin1String(tipKey), true);
  return button;
}
}  // namespace

CSkinFrame::CSkinFrame(Services services, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), services_(std::move(services)) {
  setObjectName(QStringLiteral("skinframe"));
  setAttribute(Qt::WA_DeleteOnClose);
  // The handler is set before the layout is installed, so controls attached while the layout is
  // built already report to Notify.
  notifier_.SetHandler([this](const ui::Notification& n) { Notify(n); });
  root_ = ui::InstallWindowLayout(this, QStringLiteral("skin.xml"), &notifier_);
  AddPictures();
  AddColours();
  adjustSize();
}

void CSkinFrame::AddPictures() {
  // When the layout or the named grid is missing, the page stays empty.
  auto* grid = root_ ? root_->findChild<QGridLayout*>(QStringLiteral("skin_image_grid")) : nullptr;
  if (!grid) return;
  int i = 0;
  for (const char* picture : kSkinPictures) {
    QPushButton* button = ChoiceButton("skin_image_btn", "skin_image_btn_tip");
    // The picture path is stored on the button so that Notify can read back which picture was
    // clicked.
    ui::SetUserData(button, QLatin1String(picture));
    ui::SetBkImage(button, QLatin1String(picture));
    grid->addWidget(button, i / kPictureColumns, i % kPictureColumns);
    notifier_.Attach(button);
    ++i;
  }
}

void CSkinFrame::AddColours() {
  auto* grid = root_ ? root_->findChild<QGridLayout*>(QStringLiteral("skin_color_grid")) : nullptr;
  if (!grid) return;
  int i = 0;
  for (const quint32 colour : kSkinColours) {
    QPushButton* button = ChoiceButton("skin_color_btn", "skin_color_btn_tip");
    // The colour is kept as the button's background, and Notify reads it back with BkColor.
    ui::SetBkColor(button, colour);
    grid->addWidget(button, i / kColourColumns, i % kColourColumns);
    notifier_.Attach(button);
    ++i;
  }
}

void CSkinFrame::PlaceUnder(const QWidget* button) {
  if (!button) return;
  // For a button at global (400,50) sized 40×20 and a frame 300 wide, the corner is (440,70) and
  // the frame moves to (140,70).
  const QPoint corner = button->mapToGlobal(QPoint(button->width(), button->height()));
  move(corner.x() - width(), corner.y());
}

void CSkinFrame::Notify(const ui::Notification& n) {
  // Only clicks count, and names are compared without regard to case.
  if (n.type != QLatin1String("click")) return;
  const auto is = [&n](const char* name) { return n.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
  if (is("skin_image_btn")) {
    const ui::SkinChangedParam picture{false, 0, ui::UserData(n.sender)};
    ui::SkinChanges().Broadcast(picture);
    return SaveSkinChoice(services_.iniFile, picture);
  }
  if (is("skin_color_btn")) {
    const ui::SkinChangedParam colour{true, ui::BkColor(n.sender), QString()};
    ui::SkinChanges().Broadcast(colour);
    return SaveSkinChoice(services_.iniFile, colour);
  }
  if (is("skin_image")) return ShowPage(0);
  if (is("skin_color")) return ShowPage(1);
  // Reset broadcasts the default picture but saves flag "0", so ReadSkinChoice later returns
  // nothing and the layout's own background stays.
  if (is("skin_reset")) {
    ui::SkinChanges().Broadcast({false, 0, QLatin1String(kDefaultBackground)});
    return SaveSkinReset(services_.iniFile);
  }
  if (is("skin_Custom")) return ChooseOwnPicture();
}

void CSkinFrame::ShowPage(int page) {
  // When the layout has no "skin_tab", nothing happens.
  if (auto* tab = ui::FindControlAs<QStackedWidget>(root_, QStringLiteral("skin_tab"))) tab->setCurrentIndex(page);
}

// A popup would keep the mouse from the file dialog: the frame steps aside, the dialog belongs to
// the main window, and the frame closes when the dialog is done.
void CSkinFrame::ChooseOwnPicture() {
  // Without a chooser the click does nothing and the frame stays open.
  if (!services_.choosePicture) return;
  hide();
  const std::optional<QString> file = services_.choosePicture(parentWidget());
  if (file && !file->isEmpty()) TakeOwnPicture(*file);
  // The frame closes whether the user picked a file, cancelled, or the file was refused.
  close();
}

// A file that is no picture would leave the background blank: it is refused and the user told.
void CSkinFrame::TakeOwnPicture(const QString& file) {
  // The whole file is decoded to test it, not just its header.
  if (QImageReader(file).read().isNull()) {
    if (services_.tell)
      services_.tell(parentWidget(), ui::RefusedFileText(QStringLiteral("picture_refused_text"), file));
    return;
  }
  const ui::SkinChangedParam picture{false, 0, file};
  ui::SkinChanges().Broadcast(picture);
  SaveSkinChoice(services_.iniFile, picture);
}

}  // namespace tavlin::app
