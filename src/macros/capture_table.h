// The keys a keystroke capture can name: rows 0-112 of the key table (the modifiers and the plain
// keys up to K151), each with its PC set-1 scan code and extended-key flag as a keyboard reports them.
#pragma once

#include <array>
#include <cstdint>

namespace tavlin::macros {

struct CaptureRow {
  uint8_t scanCode;
  bool extended;
};

inline constexpr int kCaptureRowCount = 113;

// Row i belongs to row i of the key table.
// clang-format off
inline constexpr std::array<CaptureRow, kCaptureRowCount> kCaptureTable{{
    {0x1D, false},  // LCtrl
    {0x2A, false},  // LShift
    {0x38, false},  // LAlt
    {0x5B, true},  // LWin
    {0x1D, true},  // RCtrl
    {0x36, true},  // RShift
    {0x38, true},  // RAlt
    {0x5C, true},  // RWin
    {0x1E, false},  // A
    {0x30, false},  // B
    {0x2E, false},  // C
    {0x20, false},  // D
    {0x12, false},  // E
    {0x21, false},  // F
    {0x22, false},  // G
    {0x23, false},  // H
    {0x17, false},  // I
    {0x24, false},  // J
    {0x25, false},  // K
    {0x26, false},  // L
    {0x32, false},  // M
    {0x31, false},  // N
    {0x18, false},  // O
    {0x19, false},  // P
    {0x10, false},  // Q
    {0x13, false},  // R
    {0x1F, false},  // S
    {0x14, false},  // T
    {0x16, false},  // U
    {0x2F, false},  // V
    {0x11, false},  // W
    {0x2D, false},  // X
    {0x15, false},  // Y
    {0x2C, false},  // Z
    {0x02, false},  // 1
    {0x03, false},  // 2
    {0x04, false},  // 3
    {0x05, false},  // 4
    {0x06, false},  // 5
    {0x07, false},  // 6
    {0x08, false},  // 7
    {0x09, false},  // 8
    {0x0A, false},  // 9
    {0x0B, false},  // 0
    {0x1C, false},  // Enter
    {0x01, false},  // Esc
    {0x0E, false},  // BackSpace
    {0x0F, false},  // Tab
    {0x39, false},  // Space
    {0x0C, false},  // -
    {0x0D, false},  // =
    {0x1A, false},  // [
    {0x1B, false},  // ]
    {0x2B, false},  // xiegang
    {0x27, false},  // ;
    {0x28, false},  // '
    {0x29, false},  // `
    {0x33, false},  // <
    {0x34, false},  // .
    {0x35, false},  // /
    {0x3A, false},  // Caplk
    {0x3B, false},  // F1
    {0x3C, false},  // F2
    {0x3D, false},  // F3
    {0x3E, false},  // F4
    {0x3F, false},  // F5
    {0x40, false},  // F6
    {0x41, false},  // F7
    {0x42, false},  // F8
    {0x43, false},  // F9
    {0x44, false},  // F10
    {0x57, false},  // F11
    {0x58, false},  // F12
    {0x37, true},  // Print Scr
    {0x46, false},  // Scroll Lock
    {0x45, false},  // Pause
    {0x52, true},  // Insert
    {0x47, true},  // Home
    {0x49, true},  // Page Up
    {0x53, true},  // Delete
    {0x4F, true},  // End
    {0x51, true},  // Page Down
    {0x4D, true},  // Right
    {0x4B, true},  // Left
    {0x50, true},  // Down
    {0x48, true},  // Up
    {0x45, true},  // Num Lock
    {0x35, true},  // Num /
    {0x37, false},  // Num *
    {0x4A, false},  // Num -
    {0x4E, false},  // Num +
    {0x1C, true},  // Num Enter
    {0x4F, false},  // Num 1
    {0x50, false},  // Num 2
    {0x51, false},  // Num 3
    {0x4B, false},  // Num 4
    {0x4C, false},  // Num 5
    {0x4D, false},  // Num 6
    {0x47, false},  // Num 7
    {0x48, false},  // Num 8
    {0x49, false},  // Num 9
    {0x52, false},  // Num 0
    {0x53, false},  // Decimal
    {0x5D, true},  // App
    {0x56, false},  // K45
    {0x73, false},  // K56
    {0x7D, false},  // K14
    {0x7E, false},  // K107
    {0x7B, false},  // K131
    {0x79, false},  // K132
    {0x70, false},  // K133
    {0x71, false},  // K150
    {0x72, false},  // K151
}};
// clang-format on

}  // namespace tavlin::macros
