/*
 * Wraps jsoncpp reads and writes so that no conversion or index throws: readers fall back to a
 * shared null or a default, and writers coerce the parent and the slot to the needed container
 * before returning it.
 */
#include "files/json_access.h"

#include <cmath>
#include <string>

namespace tavlin::profiles::json {
namespace {

// A function-local static gives the readers a null they can return by reference after the call has
// ended.
const Json::Value& Null() {
  static const Json::Value null;
  return null;
}

// Reals outside this range cannot be truncated to 64 bits.
constexpr double kInt64Limit = 9223372036854775808.0;  // 2^63

}  // namespace

const Json::Value& Member(const Json::Value& object, const char* key) {
  if (!object.isObject()) return Null();
  const Json::Value* found = object.find(key, key + std::char_traits<char>::length(key));
  return found ? *found : Null();
}

const Json::Value& Element(const Json::Value& array, Json::ArrayIndex index) {
  if (!array.isArray() || index >= array.size()) return Null();
  return array[index];
}

// The checks run bool, signed, unsigned, then real: an unsigned value above 2^63-1 wraps, so
// 18446744073709551615 reads as -1; 3.9 gives 3, -3.9 gives -3, and 1e20, NaN or infinity give
// fallback.
int64_t Int(const Json::Value& value, int64_t fallback) {
  if (value.isBool()) return value.asBool() ? 1 : 0;
  if (value.isInt64()) return value.asInt64();
  if (value.isUInt64()) return static_cast<int64_t>(value.asUInt64());
  if (value.isDouble()) {
    const double real = value.asDouble();
    if (std::isfinite(real) && real > -kInt64Limit && real < kInt64Limit) return static_cast<int64_t>(real);
  }
  return fallback;
}

// The casts keep only the low bits: 300 reads as Byte 44 and -1 as Byte 255.
uint8_t Byte(const Json::Value& value) { return static_cast<uint8_t>(Int(value)); }
uint16_t Word16(const Json::Value& value) { return static_cast<uint16_t>(Int(value)); }
int32_t Int32(const Json::Value& value) { return static_cast<int32_t>(Int(value)); }

bool Flag(const Json::Value& value) {
  if (value.isBool()) return value.asBool();
  // Any numeric kind is compared as a double, so 0.5 reads true.
  if (value.isNumeric()) return value.asDouble() != 0.0;
  return false;
}

std::string Text(const Json::Value& value) { return value.isString() ? value.asString() : std::string(); }

Json::ArrayIndex Length(const Json::Value& array) { return array.isArray() ? array.size() : 0; }

Json::Value& MemberSlot(Json::Value& object, const char* key) {
  if (!object.isObject()) object = Json::Value(Json::objectValue);
  return object[key];
}

Json::Value& ElementSlot(Json::Value& array, Json::ArrayIndex index) {
  if (!array.isArray()) array = Json::Value(Json::arrayValue);
  // Writing index 3 of a one-element array grows it to four elements, with nulls at 1 and 2.
  if (index >= array.size()) array.resize(index + 1);
  return array[index];
}

Json::Value& ObjectMember(Json::Value& object, const char* key) {
  Json::Value& slot = MemberSlot(object, key);
  // An existing object is kept with its members; any other value is discarded.
  if (!slot.isObject()) slot = Json::Value(Json::objectValue);
  return slot;
}

Json::Value& ArrayMember(Json::Value& object, const char* key) {
  Json::Value& slot = MemberSlot(object, key);
  if (!slot.isArray()) slot = Json::Value(Json::arrayValue);
  return slot;
}

Json::Value& ObjectElement(Json::Value& array, Json::ArrayIndex index) {
  Json::Value& slot = ElementSlot(array, index);
  if (!slot.isObject()) slot = Json::Value(Json::objectValue);
  return slot;
}

Json::Value& ArrayElement(Json::Value& array, Json::ArrayIndex index) {
  Json::Value& slot = ElementSlot(array, index);
  if (!slot.isArray()) slot = Json::Value(Json::arrayValue);
  return slot;
}

}  // namespace tavlin::profiles::json
