/*
 * Builds interface paths by appending a "#vid_…&pid_…&mi_…" identity, with an optional "&col…"
 * part, to a node. It reads those numbers back by finding each marker, ignoring ASCII case, and
 * parsing the hex digits that follow. NodeOfPath cuts a path back to its node at the first '#'.
 */
#include "hid/interface_path.h"

#include <algorithm>
#include <cstdio>

namespace tavlin::hid {

namespace {

// Lowercasing covers ASCII letters only and does not depend on the locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// -1 marks a non-hex character, which ends the number in ParseAfterMarker.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

size_t FindIgnoringCase(std::string_view text, std::string_view marker) {
  auto it = std::search(text.begin(), text.end(), marker.begin(), marker.end(),
                        [](char a, char b) { return Lower(a) == Lower(b); });
  return it == text.end() ? std::string_view::npos : static_cast<size_t>(it - text.begin());
}

uint16_t ParseAfterMarker(std::string_view path, std::string_view marker) {
  const size_t at = FindIgnoringCase(path, marker);
  if (at == std::string_view::npos) return 0;
  // Shifting a 16-bit value keeps exactly the low 16 bits of an overlong number.
  uint16_t value = 0;
  // For example, "vid_320F&" yields 0x320f and stops at '&'. "vid_12345" keeps 0x2345, and a
  // marker with no digits after it gives 0.
  for (size_t i = at + marker.size(); i < path.size(); ++i) {
    const int digit = HexDigit(path[i]);
    if (digit < 0) break;
    value = static_cast<uint16_t>((value << 4) | digit);
  }
  return value;
}

}  // namespace

uint16_t ParseVendorId(std::string_view path) { return ParseAfterMarker(path, "vid_"); }
uint16_t ParseProductId(std::string_view path) { return ParseAfterMarker(path, "pid_"); }
uint16_t ParseInterfaceNumber(std::string_view path) { return ParseAfterMarker(path, "&mi_"); }
uint16_t ParseCollectionNumber(std::string_view path) { return ParseAfterMarker(path, "&col"); }

std::string MakeInterfacePath(std::string_view node, uint16_t vendorId, uint16_t productId,
                              uint16_t interfaceNumber, uint16_t collectionNumber) {
  char identity[48];
  // The longest possible identity, "#vid_ffff&pid_ffff&mi_ffff&colffff", is 34 characters, so 48
  // bytes always suffice. %02x widens on its own, so interface 0x100 gives "mi_100".
  if (collectionNumber == 0)
    std::snprintf(identity, sizeof identity, "#vid_%04x&pid_%04x&mi_%02x", vendorId, productId,
                  interfaceNumber);
  else
    std::snprintf(identity, sizeof identity, "#vid_%04x&pid_%04x&mi_%02x&col%02x", vendorId, productId,
                  interfaceNumber, collectionNumber);
  return std::string(node) + identity;
}

// When there is no '#', find returns npos, and substr with that length keeps the whole string.
std::string_view NodeOfPath(std::string_view path) { return path.substr(0, path.find('#')); }

}  // namespace tavlin::hid
