/*
 * Turns a key label into key-cap text: a macro label gives the opening letters of the named macro,
 * and any other label joins its translated parts with '+'.
 */
#include "devices/ui/key_short_label.h"

#include <QStringList>

#include "ui/text_table.h"

namespace tavlin::devices {
namespace {
constexpr int kMacroInitials = 4;  // a macro's name is cut to its first letters
}

QString ShortLabelText(const macros::KeyLabel& label, const std::vector<QString>& macroNames) {
  // A negative macro index, or one past the end of macroNames, gives an empty label instead of
  // indexing out of range.
  if (label.kind == macros::KeyLabel::Kind::kMacroName)
    return label.macro >= 0 && static_cast<std::size_t>(label.macro) < macroNames.size()
               ? macroNames[static_cast<std::size_t>(label.macro)].left(kMacroInitials)
               : QString();
  QStringList parts;
  for (const std::string_view key : label.textKeys) {
    const QString full = QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
    const QString shortKey = full + QStringLiteral("_short");
    parts << ui::Texts().Translate(ui::Texts().Contains(shortKey) ? shortKey : full);
  }
  return parts.join(u'+');
}

}  // namespace tavlin::devices
