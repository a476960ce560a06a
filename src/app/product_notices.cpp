/*
 * Turns battery readings and profile switches from device pages into desktop notices and a tray
 * tooltip. Watch hooks a page's power listener. Each reading goes through that product's
 * BatteryWatch and refreshes the tooltip, and news that the user wants shows a notice titled with
 * the product name. Texts come from the translation table with %s and %d filled in.
 */
#include "app/product_notices.h"

#include "app/notice_choices.h"
#include "devices/ui/device_list_ui.h"
#include "devices/ui/device_page_ui.h"
#include "ui/text_table.h"

namespace tavlin::app {

namespace {
struct NewsRow {
  devices::BatteryNews news;
  NoticeKind kind;
  const char* textKey;  // "%s" the product, "%d" the level
};

// Maps each BatteryNews value to its choice and text key; news not listed here shows nothing.
constexpr NewsRow kNewsRows[] = {
    {devices::BatteryNews::kLow, NoticeKind::kBatteryLow, "notice_battery_low_text"},
    {devices::BatteryNews::kVeryLow, NoticeKind::kBatteryVeryLow, "notice_battery_very_low_text"},
    {devices::BatteryNews::kCharged, NoticeKind::kCharged, "notice_charged_text"},
};

QString ProductName(size_t classRow) { return ui::Texts().Translate(devices::ProductNameKey(classRow)); }

// With a translated text of "%s: %d%", product "Mouse" and 15, this gives "Mouse: 15%".
QString Filled(const char* key, const QString& product, int percent) {
  QString text = ui::Texts().Translate(QLatin1String(key));
  text.replace(QStringLiteral("%s"), product);
  text.replace(QStringLiteral("%d"), QString::number(percent));
  return text;
}
}  // namespace

ProductNotices::ProductNotices(devices::DeviceListUi& devices, ui::DesktopNotices& notices,
                               std::function<void(QString)> tooltip, QString settingsFile)
    : devices_(devices), notices_(notices), tooltip_(std::move(tooltip)), settingsFile_(std::move(settingsFile)) {}

void ProductNotices::Watch(devices::CTessaroUSBDevicePage& page) {
  // Pages without a power display are left unwatched.
  if (!page.PowerDisplay()) return;
  const size_t classRow = page.ClassRow();
  page.Driver().SetPowerWatched(true);
  // The listener captures this, so this object must outlive the page's listener.
  page.SetPowerListener([this, classRow](const devices::PowerStatus& status) { PowerRead(classRow, status); });
}

void ProductNotices::PowerRead(size_t classRow, const devices::PowerStatus& status) {
  // operator[] creates a fresh watch on a product's first reading.
  devices::BatteryWatch& battery = batteries_[classRow];
  const std::optional<devices::BatteryNews> news = battery.Read(status);
  // The tooltip is refreshed on every reading, even one that brings no news.
  if (tooltip_) tooltip_(ToolTip());
  // No notice is shown while the level is unknown, even when there is news.
  if (!news || !battery.Level()) return;
  for (const NewsRow& row : kNewsRows)
    if (row.news == *news && NoticeWanted(row.kind, settingsFile_))
      notices_.Show(ProductName(classRow), Filled(row.textKey, ProductName(classRow), battery.Level()->percent));
}

void ProductNotices::ProgramSwitched(devices::CTessaroUSBDevicePage& page, const QString& profileName) {
  if (!NoticeWanted(NoticeKind::kProgramSwitch, settingsFile_)) return;
  QString text = ui::Texts().Translate(QStringLiteral("notice_program_switch_text"));
  text.replace(QStringLiteral("%s"), profileName);
  notices_.Show(ProductName(page.ClassRow()), text);
}

QString ProductNotices::ToolTip() const {
  QString tip = QStringLiteral("Corvanta");
  // Lines follow class-row order because batteries_ is a std::map; products with no level yet are
  // left out.
  for (const auto& [classRow, battery] : batteries_) {
    if (!battery.Level()) continue;
    QString line = Filled(battery.Level()->charging ? "tray_battery_charging_text" : "tray_battery_text",
                          ProductName(classRow), battery.Level()->percent);
    tip += QLatin1Char('\n') + line;
  }
  return tip;
}

}  // namespace tavlin::app
