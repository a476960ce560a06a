// The per-effect layout rules of each light style, as data. Columns: effect, seven-colour,
// colour, palette, brightness, speed, direction, light colour area.
#pragma once

#include <array>

#include "lighting/ui/light_layout_rules.h"

namespace tavlin::lighting::layout_tables {

// One-letter aliases keep each table row's eight area states readable in columns. X switches an
// area on.
inline constexpr AreaState X = AreaState::kOn;
// O switches an area off.
inline constexpr AreaState O = AreaState::kOff;
// _ leaves an area as the page's reset left it.
inline constexpr AreaState _ = AreaState::kKeep;

// Keyboards.
inline constexpr std::array<LightLayoutRule, 18> kKeyboardRules{{
    {Effects({1, 2}), {X, X, X, X, X, X, _, _}},
    {Effects({3, 24}), {X, X, X, X, X, X, _, _}, kNoExtra, kClockLabels},
    {Effects({21}), {X, X, X, X, X, X, _, _}, kNoExtra, kUpDownLabels},
    {Effects({4}), {X, O, O, O, X, X, O, O}, kSameMode},
    {Effects({5, 23}), {X, X, X, X, X, X, O, _}, kSameMode},
    {Effects({6}), {X, X, X, X, X, O, O, _}, kSameMode},
    {Effects({7, 8, 9, 10, 13, 14, 15, 22, 25}), {X, X, X, X, X, X, O, _}},
    {Effects({16}), {X, X, X, X, X, O, O, _}},
    {Effects({11, 26}), {X, O, O, O, X, X, O, O}},
    {Effects({12}), {X, O, O, O, X, X, X, O}, kNoExtra, kUpDownLabels},
    {Effects({17}), {X, O, O, O, X, X, O, O}, kHideSpeed | kShowCustomMode},
    {Effects({18}), {X, O, O, O, X, O, X, O}, kNoExtra, kInsideOutLabels},
    {Effects({20}), {X, O, X, X, X, O, O, _}, kShowCustomScheme | kHideSpeed},
    {Effects({27}), {X, O, O, O, X, X, O, _}},
    {Effects({28}), {X, O, O, O, O, O, O, _}, kSameMode},
    {Effects({29}), {X, X, X, X, X, O, _, _}, kHideSpeed | kShowAudio},
    {Effects({30}), {X, O, O, O, X, O, O, O}},
    {kAnyOtherEffect, {X, O, O, O, O, O, O, _}},
}};

// Mice.
inline constexpr std::array<LightLayoutRule, 8> kMouseRules{{
    {Effects({0, 5, 9}), {X, X, X, X, X, X, _, _}},
    {Effects({1}), {X, O, O, O, X, X, O, _}, kSameMode},
    {Effects({2, 4, 6}), {X, X, X, X, X, X, O, _}, kSameMode},
    {Effects({3}), {X, O, X, X, X, O, O, _}, kSameMode},
    {Effects({7, 8}), {X, O, O, O, X, X, O, _}},
    {Effects({10}), {X, O, O, O, O, O, O, _}, kSameMode},
    {Effects({11}), {X, X, X, X, X, O, _, _}, kHideSpeed | kShowAudio},
    {kAnyOtherEffect, {X, O, O, O, O, O, O, _}},
}};

// Mouse pads, headsets and the other lit kinds.
inline constexpr std::array<LightLayoutRule, 6> kPadRules{{
    {Effects({0}), {X, X, X, X, X, X, _, _}},
    {Effects({1}), {X, O, O, O, X, X, O, _}, kSameMode},
    {Effects({2, 4}), {X, X, X, X, X, X, O, _}, kSameMode},
    {Effects({3}), {X, O, X, X, X, O, O, _}, kSameMode},
    {Effects({8}), {X, O, O, O, O, O, O, _}, kSameMode},
    {kAnyOtherEffect, {X, O, O, O, O, O, O, _}},
}};

// Device type 5.
inline constexpr std::array<LightLayoutRule, 4> kStyle5Rules{{
    {Effects({0, 2, 3}), {X, X, X, X, X, X, _, _}},
    {Effects({1}), {X, O, X, X, X, O, _, _}},
    {Effects({4}), {X, O, O, O, X, X, _, _}},
    {kAnyOtherEffect, {X, O, O, O, O, O, O, _}},
}};

// FindLightStyle scans this table for the style number, so row order only matters if a number were
// repeated. Styles 3, 4 and 7 share the pad rules. Keyboards reset both the custom areas and the
// audio area, mice reset only the audio area, and the rest reset neither. As an example, keyboard
// effect 19 is in no row, so it gets the fallback: only the effect area stays on, and the light
// colour area keeps its reset state.
inline constexpr std::array<LightStyleRules, 6> kStyles{{
    {1, kKeyboardRules, kRightLeftLabels, true, true},
    {2, kMouseRules, kDownUpLabels, false, true},
    {3, kPadRules, kNoLabels, false, false},
    {4, kPadRules, kNoLabels, false, false},
    {7, kPadRules, kNoLabels, false, false},
    {5, kStyle5Rules, kNoLabels, false, false},
}};

}  // namespace tavlin::lighting::layout_tables
