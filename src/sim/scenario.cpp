/*
 * Turns scenario JSON into a Scenario with JsonCpp. ParseScenario reads the top-level latency,
 * then each product entry through ReadProduct, which starts from that product's default firmware
 * with no connection and lets ReadConnections, ReadLatencies and ReadFirmware overwrite only the
 * members present. Each reader stops at the first bad member and leaves a one-line reason in
 * *error, and the first failure aborts the whole parse, so no partial scenario is returned. A
 * product listed again is refused once Find sees it already stored.
 */
#include "sim/scenario.h"

#include <json/json.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace tavlin::sim {

namespace {

constexpr int kMaxLatencyMs = 10000;

// Builds an entry for product with its factory firmware; the latencies keep the struct's 1 ms.
ProductScenario Plugged(Product product, bool cable, bool receiver) {
  ProductScenario entry;
  entry.product = product;
  entry.cable = cable;
  entry.receiver = receiver;
  entry.firmware = DefaultFirmwareConfig(product);
  return entry;
}

// Reads an optional integer member within [low, high] into *out.
bool ReadInt(const Json::Value& object, const char* key, int low, int high, int* out, std::string* error) {
  // An absent member is not an error and leaves *out as given, which is how callers keep their
  // defaults.
  if (!object.isMember(key)) return true;
  const Json::Value& value = object[key];
  // isInt turns away values such as 1.5 or a string, so only whole numbers reach the range check.
  if (!value.isInt() || value.asInt() < low || value.asInt() > high) {
    *error = std::string("\"") + key + "\" must be a whole number from " + std::to_string(low) + " to " +
             std::to_string(high);
    return false;
  }
  *out = value.asInt();
  return true;
}

template <typename T>
bool ReadField(const Json::Value& object, const char* key, int low, int high, T* out, std::string* error) {
  // Seeded with the current field so an absent member writes the same value back; the range check
  // runs before the narrowing cast, so 300 can never wrap into a uint8_t field.
  int value = static_cast<int>(*out);
  if (!ReadInt(object, key, low, high, &value, error)) return false;
  *out = static_cast<T>(value);
  return true;
}

bool ReadConnections(const Json::Value& entry, ProductScenario* product, std::string* error) {
  // Without the member the product is plugged on its cable; a lone string is wrapped into a
  // one-item list so both spellings share the loop.
  Json::Value list = entry.get("connections", Json::Value("cable"));
  if (list.isString()) {
    Json::Value single(Json::arrayValue);
    single.append(list);
    list = single;
  }
  if (!list.isArray()) {
    *error = "\"connections\" must be \"cable\", \"receiver\" or a list of them";
    return false;
  }
  for (const Json::Value& item : list) {
    const auto connection = item.isString() ? ConnectionFromName(item.asString()) : std::nullopt;
    // Non-string items and unknown names both end here.
    if (!connection) {
      *error = "unknown connection in \"connections\"";
      return false;
    }
    if (*connection == Connection::Receiver && !HasReceiver(product->product)) {
      *error = std::string(ProductName(product->product)) + " has no receiver";
      return false;
    }
    (*connection == Connection::Cable ? product->cable : product->receiver) = true;
  }
  return true;
}

bool ReadLatencies(const Json::Value& entry, int defaultMs, ProductScenario* product, std::string* error) {
  int cable = defaultMs;
  if (!ReadInt(entry, "latencyMs", 0, kMaxLatencyMs, &cable, error)) return false;
  // The receiver latency defaults to the cable latency just read, which itself defaults to the
  // scenario-wide value: top-level 1 and entry latencyMs 5 give 5 for both unless
  // receiverLatencyMs is set.
  int receiver = cable;
  if (!ReadInt(entry, "receiverLatencyMs", 0, kMaxLatencyMs, &receiver, error)) return false;
  product->cableLatency = std::chrono::milliseconds(cable);
  product->receiverLatency = std::chrono::milliseconds(receiver);
  return true;
}

bool ReadFirmware(const Json::Value& entry, FirmwareConfig* firmware, std::string* error) {
  // The && chain stops at the first bad field, leaving *error about it while the fields before it
  // are already written. The JSON name macroCapacity fills macroUnits, and keyPositions is held to
  // at most kMaxKeyPositions.
  return ReadField(entry, "keyPositions", 0, kMaxKeyPositions, &firmware->keyPositions, error) &&
         ReadField(entry, "macroCapacity", 0, 255, &firmware->macroUnits, error) &&
         ReadField(entry, "sensorCode", 0, 0xFFFF, &firmware->sensorCode, error) &&
         ReadField(entry, "dpiStep", 0, 255, &firmware->dpiStep, error) &&
         ReadField(entry, "highestStep", 0, 0xFFFF, &firmware->highestStep, error) &&
         ReadField(entry, "lowestDpi", 0, 0xFFFF, &firmware->lowestDpi, error) &&
         ReadField(entry, "battery", 0, 100, &firmware->batteryLevel, error) &&
         ReadField(entry, "chargeState", 0, 255, &firmware->chargeState, error) &&
         ReadField(entry, "phoneType", 0, 255, &firmware->phoneType, error);
}

std::optional<ProductScenario> ReadProduct(const Json::Value& entry, int defaultLatencyMs,
                                           std::string* error) {
  if (!entry.isObject() || !entry["product"].isString()) {
    *error = "every product needs a \"product\" name";
    return std::nullopt;
  }
  const auto product = ProductFromName(entry["product"].asString());
  if (!product) {
    *error = "unknown product \"" + entry["product"].asString() + "\"";
    return std::nullopt;
  }
  // Both connections start false so ReadConnections alone decides them.
  ProductScenario result = Plugged(*product, false, false);
  if (!ReadConnections(entry, &result, error) || !ReadLatencies(entry, defaultLatencyMs, &result, error) ||
      !ReadFirmware(entry, &result.firmware, error))
    return std::nullopt;
  if (entry.isMember("online") && !entry["online"].isBool()) {
    *error = "\"online\" must be true or false";
    return std::nullopt;
  }
  // A missing "online" means the product is reachable.
  result.online = entry.get("online", true).asBool();
  return result;
}

}  // namespace

// Returns the first match, which is the only one once ParseScenario has refused duplicates.
const ProductScenario* Scenario::Find(Product product) const {
  for (const ProductScenario& entry : products)
    if (entry.product == product) return &entry;
  return nullptr;
}

Scenario DefaultScenario() {
  Scenario scenario;
  scenario.products = {Plugged(Product::Keyboard, true, false), Plugged(Product::Mouse, false, true),
                       Plugged(Product::MousePad, true, false), Plugged(Product::Headset, true, false)};
  return scenario;
}

std::optional<Scenario> ParseScenario(std::string_view json, std::string* error) {
  std::string ignored;
  // Callers may pass null; messages then go to a local string.
  if (!error) error = &ignored;
  Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string parseError;
  // Anything but an object, such as an array or a bare number, gets the same message, and the
  // parser's own text is dropped.
  if (!reader->parse(json.data(), json.data() + json.size(), &root, &parseError) || !root.isObject()) {
    *error = "not a JSON object";
    return std::nullopt;
  }
  // The scenario-wide latency defaults to 1 ms and becomes each product's default.
  int latencyMs = 1;
  if (!ReadInt(root, "latencyMs", 0, kMaxLatencyMs, &latencyMs, error)) return std::nullopt;
  // A missing key yields a null value here, so an absent list fails too.
  if (!root["products"].isArray()) {
    *error = "\"products\" must be a list";
    return std::nullopt;
  }
  Scenario scenario;
  for (const Json::Value& entry : root["products"]) {
    auto product = ReadProduct(entry, latencyMs, error);
    if (!product) return std::nullopt;
    // Find searches only the entries kept so far, so the second listing of a product is the one
    // that fails.
    if (scenario.Find(product->product)) {
      *error = "\"" + std::string(ProductName(product->product)) + "\" is listed twice";
      return std::nullopt;
    }
    scenario.products.push_back(*product);
  }
  return scenario;
}

std::optional<Scenario> LoadScenario(const std::string& path, std::string* error) {
  // Read in binary so the text reaches the parser byte for byte.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return ParseScenario(text.str(), error);
}

}  // namespace tavlin::sim
