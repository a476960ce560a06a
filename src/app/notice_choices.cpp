/*
 * Reads and writes each notice kind's on/off choice in QSettings, taking the key and default from
 * its kNoticeChoices row, and ties the settings window's tick boxes to those values.
 */
#include "app/notice_choices.h"

#include "update/ui/set_wnd.h"

#include <QCheckBox>
#include <QSettings>
#include <memory>

namespace tavlin::app {

namespace {
const NoticeChoiceRow& RowOf(NoticeKind kind) {
  for (const NoticeChoiceRow& row : kNoticeChoices)
    if (row.kind == kind) return row;
  // A kind with no row falls back to the first row, battery low.
  return kNoticeChoices.front();
}

std::unique_ptr<QSettings> Settings(const QString& file) {
  // An empty name opens the application's default QSettings; any other name opens that path as an
  // INI file.
  return file.isEmpty() ? std::make_unique<QSettings>() : std::make_unique<QSettings>(file, QSettings::IniFormat);
}
}  // namespace

bool NoticeWanted(NoticeKind kind, const QString& settingsFile) {
  const NoticeChoiceRow& row = RowOf(kind);
  return Settings(settingsFile)->value(QLatin1String(row.setting), row.byDefault).toBool();
}

void SetNoticeWanted(NoticeKind kind, bool wanted, const QString& settingsFile) {
  Settings(settingsFile)->setValue(QLatin1String(RowOf(kind).setting), wanted);
}

void BindNoticeChoices(const update::CSetWnd& window, bool track, const QString& settingsFile) {
  for (const NoticeChoiceRow& row : kNoticeChoices) {
    auto* box = qobject_cast<QCheckBox*>(window.Find(row.checkBox));
    // Tick boxes that the window lacks are skipped.
    if (!box) continue;
    box->setChecked(NoticeWanted(row.kind, settingsFile));
    if (!track) continue;
    // The box is the connection's context, so the link ends when the box is destroyed.
    QObject::connect(box, &QCheckBox::toggled, box,
                     [kind = row.kind, settingsFile](bool on) { SetNoticeWanted(kind, on, settingsFile); });
  }
}

}  // namespace tavlin::app
