#pragma once

// Where each key of the keyboard's 170-key list sits on its picture: a full-size board with its five
// macro keys in a column on the left, measured in key units (1 = the width of a letter key) from the top
// left corner of the board. Keys the list numbers but no board of this family carries (the unused
// entries, the national keys of other layouts, the right Windows key the Fn key replaces) have no place
// and are not drawn.

#include <array>

namespace tavlin::devices {

struct KeyPlace {
  int key;  // index in the 170-key list
  double x;
  double y;
  double width = 1;
  double height = 1;
};

inline constexpr double kBoardUnitsWide = 24.0;
inline constexpr double kBoardUnitsHigh = 6.25;

namespace board {
// Column starts of the blocks; the macro column sits at 0.
inline constexpr double kMain = 1.5;
inline constexpr double kNav = kMain + 15.25;
inline constexpr double kPad = kMain + 18.5;
// Rows: the function row stands apart from the five typing rows.
inline constexpr double kFn = 0;
inline constexpr double kR1 = 1.25, kR2 = 2.25, kR3 = 3.25, kR4 = 4.25, kR5 = 5.25;
}  // namespace board

// clang-format off
inline constexpr std::array<KeyPlace, 111> kKeyboardKeyPlaces{{
    // Function row: Esc, F1-F12 in three groups, Print Screen, Scroll Lock, Pause; the game-mode and
    // light keys above the number pad.
    {0, board::kMain, board::kFn},
    {1, board::kMain + 2, board::kFn}, {2, board::kMain + 3, board::kFn}, {3, board::kMain + 4, board::kFn},
    {4, board::kMain + 5, board::kFn}, {5, board::kMain + 6.5, board::kFn}, {6, board::kMain + 7.5, board::kFn},
    {7, board::kMain + 8.5, board::kFn}, {8, board::kMain + 9.5, board::kFn}, {9, board::kMain + 11, board::kFn},
    {10, board::kMain + 12, board::kFn}, {11, board::kMain + 13, board::kFn}, {12, board::kMain + 14, board::kFn},
    {13, board::kNav, board::kFn}, {14, board::kNav + 1, board::kFn}, {15, board::kNav + 2, board::kFn},
    {16, board::kPad + 2, board::kFn}, {17, board::kPad + 3, board::kFn},
    // Number row.
    {21, board::kMain, board::kR1},
    {22, board::kMain + 1, board::kR1}, {23, board::kMain + 2, board::kR1}, {24, board::kMain + 3, board::kR1},
    {25, board::kMain + 4, board::kR1}, {26, board::kMain + 5, board::kR1}, {27, board::kMain + 6, board::kR1},
    {28, board::kMain + 7, board::kR1}, {29, board::kMain + 8, board::kR1}, {30, board::kMain + 9, board::kR1},
    {31, board::kMain + 10, board::kR1}, {32, board::kMain + 11, board::kR1}, {33, board::kMain + 12, board::kR1},
    {34, board::kMain + 13, board::kR1, 2},
    {35, board::kNav, board::kR1}, {36, board::kNav + 1, board::kR1}, {37, board::kNav + 2, board::kR1},
    {38, board::kPad, board::kR1}, {39, board::kPad + 1, board::kR1}, {40, board::kPad + 2, board::kR1},
    {41, board::kPad + 3, board::kR1},
    // Tab row.
    {42, board::kMain, board::kR2, 1.5},
    {43, board::kMain + 1.5, board::kR2}, {44, board::kMain + 2.5, board::kR2}, {45, board::kMain + 3.5, board::kR2},
    {46, board::kMain + 4.5, board::kR2}, {47, board::kMain + 5.5, board::kR2}, {48, board::kMain + 6.5, board::kR2},
    {49, board::kMain + 7.5, board::kR2}, {50, board::kMain + 8.5, board::kR2}, {51, board::kMain + 9.5, board::kR2},
    {52, board::kMain + 10.5, board::kR2}, {53, board::kMain + 11.5, board::kR2}, {54, board::kMain + 12.5, board::kR2},
    {55, board::kMain + 13.5, board::kR2, 1.5},
    {56, board::kNav, board::kR2}, {57, board::kNav + 1, board::kR2}, {58, board::kNav + 2, board::kR2},
    {59, board::kPad, board::kR2}, {60, board::kPad + 1, board::kR2}, {61, board::kPad + 2, board::kR2},
    {119, board::kPad + 3, board::kR2, 1, 2},
    // Caps Lock row.
    {63, board::kMain, board::kR3, 1.75},
    {64, board::kMain + 1.75, board::kR3}, {65, board::kMain + 2.75, board::kR3}, {66, board::kMain + 3.75, board::kR3},
    {67, board::kMain + 4.75, board::kR3}, {68, board::kMain + 5.75, board::kR3}, {69, board::kMain + 6.75, board::kR3},
    {70, board::kMain + 7.75, board::kR3}, {71, board::kMain + 8.75, board::kR3}, {72, board::kMain + 9.75, board::kR3},
    {73, board::kMain + 10.75, board::kR3}, {74, board::kMain + 11.75, board::kR3},
    {75, board::kMain + 12.75, board::kR3, 2.25},
    {76, board::kPad, board::kR3}, {77, board::kPad + 1, board::kR3}, {78, board::kPad + 2, board::kR3},
    // Shift row.
    {84, board::kMain, board::kR4, 2.25},
    {85, board::kMain + 2.25, board::kR4}, {86, board::kMain + 3.25, board::kR4}, {87, board::kMain + 4.25, board::kR4},
    {88, board::kMain + 5.25, board::kR4}, {89, board::kMain + 6.25, board::kR4}, {90, board::kMain + 7.25, board::kR4},
    {91, board::kMain + 8.25, board::kR4}, {92, board::kMain + 9.25, board::kR4}, {93, board::kMain + 10.25, board::kR4},
    {94, board::kMain + 11.25, board::kR4},
    {95, board::kMain + 12.25, board::kR4, 2.75},
    {96, board::kNav + 1, board::kR4},
    {97, board::kPad, board::kR4}, {98, board::kPad + 1, board::kR4}, {99, board::kPad + 2, board::kR4},
    {118, board::kPad + 3, board::kR4, 1, 2},
    // Bottom row: Ctrl, Win, Alt, space, Alt, Fn, Menu, Ctrl; the arrows; 0 and the decimal point.
    {105, board::kMain, board::kR5, 1.25}, {106, board::kMain + 1.25, board::kR5, 1.25},
    {107, board::kMain + 2.5, board::kR5, 1.25}, {108, board::kMain + 3.75, board::kR5, 6.25},
    {109, board::kMain + 10, board::kR5, 1.25}, {110, board::kMain + 11.25, board::kR5, 1.25},
    {111, board::kMain + 12.5, board::kR5, 1.25}, {112, board::kMain + 13.75, board::kR5, 1.25},
    {113, board::kNav, board::kR5}, {114, board::kNav + 1, board::kR5}, {115, board::kNav + 2, board::kR5},
    {116, board::kPad, board::kR5, 2}, {117, board::kPad + 2, board::kR5},
    // The macro keys M1-M5, one beside each typing row.
    {120, 0, board::kR1}, {121, 0, board::kR2}, {122, 0, board::kR3}, {123, 0, board::kR4}, {124, 0, board::kR5},
}};
// clang-format on

}  // namespace tavlin::devices
