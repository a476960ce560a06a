// Guarded access to documents read from files. jsoncpp throws when a member of the wrong type is
// converted (asInt on a string) or indexed (operator[] on a number), and a profile may hold
// anything: here a member of the wrong type reads as the caller's default, and writing through a
// member of the wrong type first replaces it with an empty container of the right type.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>

namespace tavlin::profiles::json {

// Reading. A missing member, an element beyond the end or a container of the wrong type reads as
// the null value.
const Json::Value& Member(const Json::Value& object, const char* key);
const Json::Value& Element(const Json::Value& array, Json::ArrayIndex index);

// A number (integers, and reals truncated towards zero) or a boolean; anything else is fallback.
int64_t Int(const Json::Value& value, int64_t fallback = 0);
// The low 8 / 16 / 32 bits of Int, as the device records keep them.
uint8_t Byte(const Json::Value& value);
uint16_t Word16(const Json::Value& value);
int32_t Int32(const Json::Value& value);
// A boolean, or a number read as nonzero; anything else is false.
bool Flag(const Json::Value& value);
// A string; anything else is empty.
std::string Text(const Json::Value& value);

// The length of an array; 0 for anything else.
Json::ArrayIndex Length(const Json::Value& array);

// Writing. Each returns the slot to write, making the parent an object or array first when it is
// of another type. A slot beyond the end of an array extends it with null elements.
Json::Value& MemberSlot(Json::Value& object, const char* key);
Json::Value& ElementSlot(Json::Value& array, Json::ArrayIndex index);
// The member or element itself made an object (or array) when it is of another type.
Json::Value& ObjectMember(Json::Value& object, const char* key);
Json::Value& ArrayMember(Json::Value& object, const char* key);
Json::Value& ObjectElement(Json::Value& array, Json::ArrayIndex index);
Json::Value& ArrayElement(Json::Value& array, Json::ArrayIndex index);

}  // namespace tavlin::profiles::json
