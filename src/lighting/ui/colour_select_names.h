// Names the colour dialog and its layout share.
#pragma once

namespace tavlin::lighting::colour_select_names {

inline constexpr char kLayout[] = "PalletDialog.xml";
inline constexpr char kWindowClass[] = "ColorSelectWnd";
inline constexpr char kWindowTitle[] = "PalletDialog";

inline constexpr char kPalette[] = "Pallet";
inline constexpr char kPreview[] = "color_show_btn";
inline constexpr char kEditRed[] = "color_edit_r";
inline constexpr char kEditGreen[] = "color_edit_g";
inline constexpr char kEditBlue[] = "color_edit_b";
inline constexpr char kMultiColour[] = "7color";
inline constexpr char kMultiColourLayout[] = "7color_layout";

// Families: a prefix and the option's number 0-19.
inline constexpr char kPresetPrefix[] = "color_option_";
inline constexpr char kSlotPrefix[] = "collect_color_option_";
// Layout property of a preset swatch holding its colour ("#rrggbb").
inline constexpr char kSwatchColourProperty[] = "swatchcolor";
// Style property of a user slot: "true" while it holds a colour.
inline constexpr char kFilledProperty[] = "filled";

inline constexpr char kOk[] = "okbtn";
inline constexpr char kClose[] = "closebtn";
inline constexpr char kLater[] = "laterbtn";
inline constexpr char kMinimise[] = "minbtn";
inline constexpr char kMaximise[] = "maxbtn";
inline constexpr char kRestore[] = "restorebtn";
inline constexpr char kMenu[] = "menubtn";

// The preview's picture while the colour cycles.
inline constexpr char kMultiColourImage[] = "common/base1.png";

}  // namespace tavlin::lighting::colour_select_names
