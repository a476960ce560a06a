/*
 * Turns a profile switch result into messages: only a failure at the macro step is told, as the
 * excess text or as key message_text_7.
 */
#include "profiles/ui/profile_sequences.h"

#include <QRegularExpression>

#include "ui/text_table.h"

namespace tavlin::profiles::ui {

namespace {
constexpr int kMacroMemoryMissing = -1;
}  // namespace

QString MacroExcessText(int excess) {
  QString text = tavlin::ui::Texts().Translate(QStringLiteral("message_text_16"));
  static const QRegularExpression number(QStringLiteral("%d"));
  // Every "%d" is replaced, so an excess of 3 turns "%d" into "3".
  text.replace(number, QString::number(excess));
  return text;
}

void TellSwitchOutcome(const devices::ProfileSwitchResult& result, const TellUser& tell) {
  if (result.failedAt != devices::SwitchStep::kMacros) return;
  if (result.macros > 0) tell(MacroExcessText(result.macros), false);
  if (result.macros == kMacroMemoryMissing) tell(QStringLiteral("message_text_7"), true);
}

}  // namespace tavlin::profiles::ui
