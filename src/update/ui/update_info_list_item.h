#pragma once
// A row of the settings window's update list: a tick box with the product's name, the installed and
// the available version, and the row's state as a text with progress or a done mark. While the mouse
// is over an unticked, enabled row a one-pixel frame outlines it.

#include <QRgb>

#include "ui/controls/list_element_base.h"
#include "update/update_info.h"

namespace tavlin::update {

class CUpdateInfoListItemUI : public ui::ListElementBase {
  Q_OBJECT

 public:
  static constexpr int kHeight = 50;

  explicit CUpdateInfoListItemUI(QWidget* parent = nullptr);

  QString GetClass() const override;
  // "hotbordercolor": the frame's colour.
  bool SetAttribute(const QString& name, const QString& value) override;

  // Labels and download address from a check's result; the tick box is cleared.
  void SetInfo(const UpdateInfo& info);
  // The state's status text, marks and tick box; setting the state the row has changes nothing.
  void SetState(RowState state);
  RowState State() const { return state_; }
  // A text shown instead of the state's (a key of the language table): the check is still running, or
  // why the product could not be checked. Empty: the state's own text.
  void SetNote(const QString& key);
  bool HasNote() const { return !noteKey_.isEmpty(); }
  void SetProgress(int percent);

  QWidget* Find(const char* name) const;
  bool IsTicked() const;
  void SetTicked(bool ticked, bool notify = false);
  void SetTickEnabled(bool enabled);
  bool TickEnabled() const;
  QString DownloadAddress() const { return downloadAddress_; }
  QString LocalFile() const { return localFile_; }

 protected:
  void PaintRow(QPainter& painter) override;

 private:
  void ShowStatusText();

  QWidget* content_ = nullptr;
  RowState state_ = RowState::kUpToDate;
  bool stateSet_ = false;
  QString noteKey_;
  QString downloadAddress_;
  QString localFile_;
  QRgb frameColour_;
};

// Makes the row known to the layouts' control factory ("UpdateInfoListItemUI").
void RegisterUpdateControls();

}  // namespace tavlin::update
