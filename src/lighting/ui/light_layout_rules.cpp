/*
 * Looks up layout rules: a style by its number, then the first rule of that style that lists the
 * effect.
 */
#include "lighting/ui/light_layout_rules.h"

#include "lighting/ui/light_layout_tables.h"

namespace tavlin::lighting {

const LightStyleRules* FindLightStyle(int style) {
  for (const LightStyleRules& rules : layout_tables::kStyles)
    if (rules.style == style) return &rules;
  return nullptr;
}

const LightLayoutRule& FindLightRule(const LightStyleRules& style, int effect) {
  const bool inRange = effect >= 0 && effect < 64;
  for (const LightLayoutRule& rule : style.rules) {
    // A fallback row ends the search, so any rows after it are never reached.
    if (rule.effects == kAnyOtherEffect) return rule;
    if (inRange && (rule.effects & (uint64_t{1} << effect)) != 0) return rule;
  }
  return style.rules.back();
}

}  // namespace tavlin::lighting
