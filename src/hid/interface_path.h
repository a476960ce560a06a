#pragma once

// Interface paths: a HID node followed by the identity of one of its collections,
// "/dev/hidraw3#vid_320f&pid_505c&mi_01&col04" ("&colNN" absent when the interface has one collection).
// The parsers also read the form "\\?\hid#vid_320f&pid_505c&mi_01&col04#..." other systems use.

#include <cstdint>
#include <string>
#include <string_view>

namespace tavlin::hid {

// Each finds its marker anywhere in the path, ignoring case, and reads the hexadecimal number right after
// it up to the first non-hex character, keeping the low 16 bits. 0 when the marker is absent.
uint16_t ParseVendorId(std::string_view path);          // "vid_"
uint16_t ParseProductId(std::string_view path);         // "pid_"
uint16_t ParseInterfaceNumber(std::string_view path);   // "&mi_"
uint16_t ParseCollectionNumber(std::string_view path);  // "&col"

// collection 0 leaves the "&colNN" part out.
std::string MakeInterfacePath(std::string_view node, uint16_t vendorId, uint16_t productId,
                              uint16_t interfaceNumber, uint16_t collectionNumber);

// The node part of an interface path (everything before the first '#'; the whole string when there is none).
std::string_view NodeOfPath(std::string_view path);

}  // namespace tavlin::hid
