#include "profiles/ui/profile_sequences.h"

#include <QRegularExpression>

#include "ui/text_table.h"

namespace tavlin::profiles::ui {

namespace {
constexpr int kMacroMemoryMissing = -1;
constexpr int kWholeSettingsPage = 0;
constexpr int kSettingsValue = 0;
constexpr int kWriteAllFlag = 1;
constexpr int kFirstKeyPage = 0;

// Keyboards and mice, over their cable or their receiver, carry macros and a key page.
bool HasKeyPage(int deviceType) {
  return deviceType == 1 || deviceType == 2 || deviceType == 6 || deviceType == 9;
}

void WriteWholeSettings(ProfileStripDevice& device, QSize screen) {
  device.WriteSettings(kWholeSettingsPage, kSettingsValue, kWriteAllFlag, screen.width(), screen.height());
}
}  // namespace

QString MacroExcessText(int excess) {
  QString text = tavlin::ui::Texts().Translate(QStringLiteral("message_text_16"));
  static const QRegularExpression number(QStringLiteral("%d"));
  text.replace(number, QString::number(excess));
  return text;
}

MacroUploadOutcome UploadUsedMacros(ProfileStripDevice& device, const TellUser& tell) {
  const int result = device.UploadMacros(device.CollectUsedMacros());
  if (result > 0) {
    tell(MacroExcessText(result), false);
    return MacroUploadOutcome::kTooLarge;
  }
  if (result == kMacroMemoryMissing) {
    tell(QStringLiteral("message_text_7"), true);
    return MacroUploadOutcome::kNoMemory;
  }
  // Other failures (the wireless device out of reach ...) carry no number to tell; the key
  // assignments are written as after a success.
  return MacroUploadOutcome::kWritten;
}

void RunProfileSwitch(ProfileStripDevice& device, const std::string& identity, QSize screen,
                      const TellUser& tell) {
  device.SetProfileIdentity(identity);
  device.LoadProfile();
  device.ApplyProfileExtras();
  device.ShowDeviceState();
  WriteWholeSettings(device, screen);
  if (UploadUsedMacros(device, tell) == MacroUploadOutcome::kTooLarge) return;
  device.WriteProfileKeyAssignments(kFirstKeyPage);
  device.SaveProfile();
}

void RunProfileReset(ProfileStripDevice& device, const std::string& identity, QSize screen,
                     const TellUser& tell) {
  device.SetProfileIdentity(identity);
  device.LoadProfile();
  device.ShowDeviceState();
  WriteWholeSettings(device, screen);
  device.ResetAudioLighting();
  if (!HasKeyPage(device.DeviceType())) return;
  if (UploadUsedMacros(device, tell) == MacroUploadOutcome::kTooLarge) return;
  device.WriteProfileKeyAssignments(kFirstKeyPage);
  device.DisableKeyWriteButtons();
}

}  // namespace tavlin::profiles::ui
