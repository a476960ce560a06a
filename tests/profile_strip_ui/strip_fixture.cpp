/*
 * Gives each test a temporary product folder and drives a profile strip over it as a user would.
 * SetUp writes a template beside the folder, Seed writes the list file and one profile file per
 * name, and Open builds the strip from whatever is on disk at that moment, so Seed must come
 * before Open. The strip gets a recording device, scripted prompts, a hand-moved timer, a fixed
 * screen size and a clock, and a notifier forwards control events to its Notify. The remaining
 * helpers click, choose and type through the strip's controls, then read back the combo, the name
 * edit and the stored files.
 */
#include "strip_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include "files/storage.h"
#include "ui/controls.h"
#include "ui/resource_index.h"
#include "ui/scale.h"
#include "ui/text_table.h"

namespace tavlin::testing {

// Loads the skin and the English texts from the source tree and prefixes every url(" in the
// stylesheet with the skin folder, so relative image paths resolve. If the sheet cannot be opened,
// no base style is set. Registering the strip class lets ui::CreateControl build it by name.
void LoadShippedSkinAndStyle() {
  ui::Skin().Load(QStringLiteral(TAVLIN_SOURCE_DIR "/skin"));
  ui::Texts().Load(QStringLiteral(TAVLIN_SOURCE_DIR "/data/Language/lan_en.xml"));
  QFile sheet(ui::Skin().ResolveFile(QStringLiteral("style.qss")));
  if (sheet.open(QIODevice::ReadOnly)) {
    QString text = QString::fromUtf8(sheet.readAll());
    text.replace(QStringLiteral("url(\""),
                 QStringLiteral("url(\"") + ui::Skin().SkinFolder() + QLatin1Char('/'));
    ui::SetBaseStyleSheet(text);
  }
  profiles::ui::CDeviceProfileUI::RegisterClass();
}

// The template sits beside the product folder as MousePad.Json; its SelectItem of 3 is the value
// the creation tests look for in new profiles.
void StripTest::SetUp() {
  folder_ = temp_.path() / "MousePad";
  std::filesystem::create_directory(folder_);
  templatePath_ = temp_.path() / "MousePad.Json";
  Json::Value document;
  document["profilename"] = "template";
  document["profileUUID"] = "template";
  document["Device"][0]["LightInfo"]["SelectItem"] = 3;
  profiles::WriteJson(templatePath_, document);
}

// The notifier goes first because its handler calls strip_->Notify; once it is gone, no
// notification can reach a strip that is being destroyed.
void StripTest::TearDown() {
  notifier_.reset();
  strip_.reset();
}

// The device is created before the strip because the strip keeps only its raw pointer. timer_ is
// taken before ownership moves, so tests can call Advance on a timer the strip owns. Calling Open
// again replaces both device_ and strip_.
void StripTest::Open(int type) {
  device_ = std::make_unique<RecordingDevice>(folder_);
  strip_ = std::make_unique<profiles::ui::CDeviceProfileUI>();
  auto timer = std::make_unique<ManualTimer>(now_);
  timer_ = timer.get();
  strip_->SetSwitchTimer(std::move(timer));
  strip_->SetPrompts(std::make_unique<FakePrompts>(prompts_));
  strip_->SetScreenSize([] { return QSize(1920, 1080); });
  const auto start = std::chrono::system_clock::from_time_t(1709647629);
  // Each call returns the fixed start plus one more second (seconds_ 0, 1, 2, ...), so no two
  // identities made in one test come from the same instant.
  strip_->SetIdentityClock([this, start] { return start + std::chrono::seconds(seconds_++); });
  strip_->SetDevice(device_.get());
  strip_->SetDeviceType(type);
  strip_->SetPaths(folder_, templatePath_);
  strip_->Initialise();
  // Opening always ends with tab 1 selected; the notifier is attached only after this, so nothing
  // done while building is routed through Notify.
  strip_->SelectTab(1);
  notifier_ = std::make_unique<ui::Notifier>();
  notifier_->SetHandler([this](const ui::Notification& n) { strip_->Notify(n); });
  notifier_->Attach(strip_.get());
}

// Each profile also carries "owner" set to its identity, so a copy or import can be traced back to
// the document it came from. The selection is stored as given, without checking it.
void StripTest::Seed(const std::vector<std::string>& names, int selected) {
  profiles::ProfileListDocument list{{}, selected};
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string identity = "id" + std::to_string(i);
    list.entries.push_back({names[i], identity});
    Json::Value document;
    document["profilename"] = names[i];
    document["profileUUID"] = identity;
    document["Device"][0]["owner"] = identity;
    profiles::WriteJson(ProfilePath(identity), document);
  }
  profiles::WriteJson(ListPath(), profiles::ProfileListToJson(list));
}

QWidget* StripTest::Find(const QString& name) const { return ui::FindControl(strip_.get(), name); }

// ASSERT_NE here ends only Click, not the test. QAbstractButton::click does nothing on a disabled
// button, so tests send clicks through notifier_ when they need one to arrive all the same.
void StripTest::Click(const QString& name) {
  auto* button = qobject_cast<QAbstractButton*>(Find(name));
  ASSERT_NE(button, nullptr) << name.toStdString();
  button->click();
}

void StripTest::Choose(int index) {
  ui::SetCurSel(Find(QStringLiteral("device_profile_combo")), index, true);
}

void StripTest::TypeName(const QString& text) {
  auto* edit = qobject_cast<QLineEdit*>(Find(QStringLiteral("device_profile_name_edit")));
  ASSERT_NE(edit, nullptr);
  edit->setText(text);
}

// If the combo cannot be found the result is an empty list rather than a crash.
QStringList StripTest::ComboTexts() const {
  QStringList texts;
  auto* combo = qobject_cast<QComboBox*>(Find(QStringLiteral("device_profile_combo")));
  for (int i = 0; combo && i < combo->count(); ++i) texts << combo->itemText(i);
  return texts;
}

int StripTest::ComboSelection() const { return ui::CurSel(Find(QStringLiteral("device_profile_combo"))); }

QString StripTest::NameText() const { return ui::Text(Find(QStringLiteral("device_profile_name_edit"))); }

std::vector<std::string> StripTest::StoredNames() const {
  std::vector<std::string> names;
  const Json::Value list = profiles::ReadJson(ListPath());
  for (const Json::Value& element : list["profilelist"]) names.push_back(element["profilename"].asString());
  return names;
}

int StripTest::StoredSelection() const { return profiles::ReadJson(ListPath())["profileselect"].asInt(); }

std::string StripTest::StoredIdentity(int index) const {
  return profiles::ReadJson(ListPath())["profilelist"][index]["profileUUID"].asString();
}

Json::Value StripTest::StoredProfile(int index) const {
  return profiles::ReadJson(ProfilePath(StoredIdentity(index)));
}

// Only the ".Json" extension, compared case-sensitively, is counted, so ProfileList.ini and other
// files stay out of the total.
size_t StripTest::ProfileFileCount() const {
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    if (entry.path().extension() == ".Json") ++count;
  return count;
}

}  // namespace tavlin::testing
