// The names of the light page's controls in its skin layout.
#pragma once

#include <array>

#include "lighting/ui/light_layout_rules.h"

namespace tavlin::lighting::light_control_names {

// Path of the skin layout file that holds the light page's controls; Notify compares notification
// names with the strings below, so a control renamed in that layout has to be renamed here too.
inline constexpr char kLayout[] = "XML/CustomControlXML/LightControl.xml";

// When this combo's selection changes, Notify first updates which areas are usable for the new
// mode and then applies the light.
inline constexpr char kModeCombo[] = "light_combo_modeSelect";
// On keyboards its selection index goes straight to SelectCustomLightScheme; other device types
// only consume the notification.
inline constexpr char kCustomSchemeCombo[] = "light_combo_custommodeSelect";
// Only on keyboards does a selection here apply the light, with ApplyLight(false).
inline constexpr char kCustomModeCombo[] = "light_combo_ZZCCmodeSelect";
inline constexpr char kAudioModeCombo[] = "light_combo_audiomodeSelect";
// The two sliders report to Notify, which shows their value in the matching label below and
// applies the light only when the slider is released.
inline constexpr char kBrightnessSlider[] = "deng_light_slider";
inline constexpr char kSpeedSlider[] = "deng_speed_slider";
inline constexpr char kBrightnessValue[] = "deng_light_value";
inline constexpr char kSpeedValue[] = "deng_speed_value";
// The red, green and blue edits are read when they lose focus, not on every keystroke.
inline constexpr char kEditRed[] = "deng_edit_R";
inline constexpr char kEditGreen[] = "deng_edit_G";
inline constexpr char kEditBlue[] = "deng_edit_B";
inline constexpr char kPalette[] = "deng_Color_Pallet";
inline constexpr char kEffectCard[] = "lighteffect_layout";
inline constexpr char kColourPreview[] = "deng_colordp_btn";
inline constexpr char kSevenColourCheck[] = "deng_7color_check";
// The two direction options work as a pair; Notify applies the light only for the option being
// taken.
inline constexpr char kFirstDirection[] = "deng_FXL_check";
inline constexpr char kSecondDirection[] = "deng_FXR_check";
inline constexpr char kSameModeButton[] = "deng_same_mode";
// Notify passes true to EditCustomColour for the lit button and false for the unlit one.
inline constexpr char kCustomLitButton[] = "custom_bright_color_btn";
inline constexpr char kCustomUnlitButton[] = "custom_off_color_btn";
// A swatch's name is this stem followed by its number. Notify splits a clicked name into stem and
// number, and the number picks the swatch, so "color_option_5" selects swatch 5.
inline constexpr char kSwatchPrefix[] = "color_option_";
// Layout property of a swatch holding its colour ("#rrggbb").
inline constexpr char kSwatchColourProperty[] = "swatchcolor";

// The page's layout areas. Four of them also appear in kAreas below, so a rename here reaches the
// layout rules as well.
inline constexpr char kColourArea[] = "deng_color_layout";
inline constexpr char kSpeedLayout[] = "deng_speed_layout";
inline constexpr char kDirectionLayout[] = "deng_fx_layout";
inline constexpr char kCustomSchemeLayout[] = "lightcustom_layout";
inline constexpr char kCustomModeLayout[] = "light_combo_ZZCCmodeSelectLayout";
inline constexpr char kLightColourLayout[] = "light_color_layout";
inline constexpr char kAudioModeLayout[] = "light_combo_AudiomodeSelectLayout";
inline constexpr char kColourTabs[] = "light_color_tablayout";

// The audio modes' colours.
inline constexpr char kAudioSevenColourCheck[] = "deng_7audiocolor_check";
inline constexpr char kAudioEditRed[] = "deng_audioedit_R";
inline constexpr char kAudioEditGreen[] = "deng_audioedit_G";
inline constexpr char kAudioEditBlue[] = "deng_audioedit_B";
inline constexpr char kAudioBackgroundCheck[] = "audio_BkColor_check";
inline constexpr char kAudioForegroundCheck[] = "audio_FgColor_check";
inline constexpr char kAudioPalette[] = "deng_audioColor_Pallet";
inline constexpr char kAudioSwatchPrefix[] = "audiocolor_option_";
inline constexpr char kAudioColourPreview[] = "deng_audiocolordp_btn";
inline constexpr char kAudioColourLayout[] = "light_audiocolor_layout";
inline constexpr char kAudioPaletteLayout[] = "audiocolorpallet_layout";
inline constexpr char kAudioBlackBackground[] = "Close_bkColor_btn";
// The number of audio modes listed in the audio mode combo.
inline constexpr int kAudioModeCount = 7;
// The keyboard's custom schemes offered (groups 0-3 of the keyboard's memory) and the colour sets of
// its preset-colours mode.
inline constexpr int kCustomSchemeCount = 4;
// Sized like kCustomSchemeCount, but it counts the colour sets of the preset-colours mode.
inline constexpr int kColourSetCount = 4;
// The audio mode whose visualisation has no colours of its own.
inline constexpr int kAudioModeWithoutColours = 3;

// The controls of the layout rules' areas, in LightArea order.
inline constexpr std::array<const char*, kLightAreaCount> kAreas{
    "lighteffect_layout", kSevenColourCheck, kColourArea,      "colorpallet_layout",
    "deng_light_layout",  kSpeedLayout,      kDirectionLayout, kLightColourLayout,
};

}  // namespace tavlin::lighting::light_control_names
