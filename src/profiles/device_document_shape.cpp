/*
 * Checks the top-level members of a device document against kDeviceDocumentShape and repairs the
 * wrong-typed ones from a template element. A missing or null member never counts as wrong, so
 * both functions leave it alone.
 */
#include "profiles/device_document_shape.h"

namespace tavlin::profiles {

namespace {
bool Wrong(const Json::Value& member, Json::ValueType type) {
  return !member.isNull() && member.type() != type;
}
}  // namespace

std::vector<const char*> WrongTypedMembers(const Json::Value& device) {
  std::vector<const char*> wrong;
  if (!device.isObject()) return wrong;
  for (const MemberShape& shape : kDeviceDocumentShape)
    if (Wrong(device.get(shape.key, Json::Value()), shape.type)) wrong.push_back(shape.key);
  return wrong;
}

bool DefaultWrongTypedMembers(Json::Value& device, const Json::Value& templateDevice) {
  if (!device.isObject()) return false;
  bool replaced = false;
  for (const MemberShape& shape : kDeviceDocumentShape) {
    if (!Wrong(device.get(shape.key, Json::Value()), shape.type)) continue;
    const Json::Value fallback =
        templateDevice.isObject() ? templateDevice.get(shape.key, Json::Value()) : Json::Value();
    // A template that is not an object, or that lacks the member, gives a null fallback; null
    // never equals the object or array type a table entry holds, so the member is removed.
    if (fallback.type() == shape.type) {
      device[shape.key] = fallback;
    } else {
      device.removeMember(shape.key);
    }
    replaced = true;
  }
  return replaced;
}

}  // namespace tavlin::profiles
