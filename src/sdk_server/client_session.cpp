/*
 * Turns the bytes one client sends into protocol actions and queues the answers. Receive feeds the
 * PacketReader and hands each complete packet to Handle. Handle answers the server-wide requests
 * itself and passes the rest to HandleController, where the header's device field is a controller
 * index; colour and mode packets then go to HandleColours and HandleMode, which decode them and
 * call the ServerHost. Send encodes each answer whole and appends it to outbox_, which the caller
 * drains. version_, set by a protocol-version request, selects the layout of controller data and
 * mode updates, and lastColours_ records when the client last lit or took a controller until
 * ReleaseLights clears it.
 */
#include "sdk_server/client_session.h"

#include <algorithm>

#include "sdk_server/sdk_bytes.h"

namespace tavlin::sdk {
namespace {

// The first LED of each zone follows the LEDs of the zones before it.
std::optional<std::size_t> FirstLedOfZone(const std::vector<uint32_t>& zoneLeds, uint32_t zone) {
  // A zone past the last one has no first LED. For zone sizes {10, 4, 6}, zone 2 starts at 10 + 4
  // = 14.
  if (zone >= zoneLeds.size()) return std::nullopt;
  std::size_t first = 0;
  for (uint32_t i = 0; i < zone; ++i) first += zoneLeds[i];
  return first;
}

}  // namespace

// The id goes into info_, which the host uses to tell owners of lights apart.
ClientSession::ClientSession(uint32_t id, ServerHost& host) : host_(host) { info_.id = id; }

bool ClientSession::Receive(std::span<const uint8_t> bytes, Clock::time_point now) {
  // Feed fails for a stream already broken or broken by these bytes, and then nothing is handled.
  if (!reader_.Feed(bytes)) return false;
  // One read can carry several packets; they are handled in order, and the first malformed one
  // stops the rest.
  while (std::optional<Packet> packet = reader_.Next())
    if (!Handle(*packet, now)) return false;
  // Next checks the header that follows each packet and may break the stream there, so broken() is
  // asked once the loop ends.
  return !reader_.broken();
}

void ClientSession::DeviceListUpdated() { Send(0, kDeviceListUpdated, {}); }

void ClientSession::ReleaseLights() {
  // Only a client that drives lights has any to give back, so repeated calls reach the host once.
  if (!lastColours_) return;
  lastColours_.reset();
  host_.ReleaseLights(info_.id);
}

// The header's size is the data's length; answers queue in the order they are sent.
void ClientSession::Send(uint32_t device, uint32_t id, std::span<const uint8_t> data) {
  const std::vector<uint8_t> packet = EncodePacket(device, id, data);
  outbox_.insert(outbox_.end(), packet.begin(), packet.end());
}

bool ClientSession::Handle(const Packet& packet, Clock::time_point now) {
  const std::span<const uint8_t> data(packet.data);
  ByteWriter answer;
  switch (packet.header.id) {
    case kRequestProtocolVersion: {
      // The request carries exactly one 32-bit version; any other length is malformed and closes
      // the client.
      if (data.size() != 4) return false;
      ByteReader in(data);
      // The version kept is the lower one, so a client asking for more than kServerProtocolVersion
      // gets kServerProtocolVersion.
      version_ = std::min(in.U32(), kServerProtocolVersion);
      answer.U32(version_);
      Send(0, kRequestProtocolVersion, answer.bytes());
      return true;
    }
    case kSetClientName: {
      // A missing or empty name is not an error here: it clears the client's name.
      std::string name = DecodeName(data).value_or(std::string());
      if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
      info_.name = std::move(name);
      return true;
    }
    case kRequestControllerCount:
      // The count is of controllers right now; the list may change before the client asks for each
      // one.
      answer.U32(static_cast<uint32_t>(host_.Controllers().size()));
      Send(0, kRequestControllerCount, answer.bytes());
      return true;
    case kProfileList:
      AnswerProfileList();
      return true;
    case kLoadProfile:
    case kSaveProfile:
    case kDeleteProfile: {
      const std::optional<std::string> name = DecodeName(data);
      // Profile actions need a name, so an empty packet closes the client.
      if (!name) return false;
      if (packet.header.id == kLoadProfile) host_.LoadProfile(*name);
      if (packet.header.id == kSaveProfile) host_.SaveProfile(*name);
      if (packet.header.id == kDeleteProfile) host_.DeleteProfile(*name);
      return true;
    }
    default:
      // Every other id acts on the controller named in the header.
      return HandleController(packet, now);
  }
}

void ClientSession::AnswerProfileList() {
  const std::vector<std::string> profiles = host_.Profiles();
  ByteWriter answer;
  // A placeholder for the size, patched below with the whole block's length, its own 4 bytes
  // included.
  answer.U32(0);
  answer.U16(static_cast<uint16_t>(std::min<std::size_t>(profiles.size(), 0xFFFF)));
  // The loop uses the same cap as the count written above, so the count matches the strings that
  // follow.
  for (std::size_t i = 0; i < std::min<std::size_t>(profiles.size(), 0xFFFF); ++i) answer.String(profiles[i]);
  answer.PatchU32(0, static_cast<uint32_t>(answer.size()));
  Send(0, kProfileList, answer.bytes());
}

bool ClientSession::HandleController(const Packet& packet, Clock::time_point now) {
  const uint32_t index = packet.header.device;
  const std::span<const uint8_t> data(packet.data);
  switch (packet.header.id) {
    case kRequestControllerData: {
      // No data means version 0; 4 bytes carry the version to encode with, capped as in the
      // version request.
      if (data.size() != 0 && data.size() != 4) return false;
      uint32_t version = 0;
      if (data.size() == 4) version = std::min(ByteReader(data).U32(), kServerProtocolVersion);
      // A controller that left between the count and this request is not answered; the client has
      // DEVICE_LIST_UPDATED coming and asks again.
      const std::vector<Controller> controllers = host_.Controllers();
      if (index < controllers.size())
        Send(index, kRequestControllerData, EncodeController(controllers[index], version));
      return true;
    }
    case kUpdateLeds:
    case kUpdateZoneLeds:
    case kUpdateSingleLed: {
      // A packet for an unknown controller is ignored, but the client stays connected.
      const std::optional<std::vector<uint32_t>> zoneLeds = host_.ZoneLeds(index);
      return !zoneLeds || HandleColours(packet, *zoneLeds, now);
    }
    case kSetCustomMode:
      // Taking the lights stamps lastColours_ as colours do, so the quiet timer starts from here
      // too.
      if (host_.ZoneLeds(index)) {
        host_.TakeLights(info_, index);
        lastColours_ = now;
      }
      return true;
    case kUpdateMode:
    case kSaveMode:
      // As with colours, an unknown controller is ignored; SAVE_MODE and UPDATE_MODE differ only
      // in the save flag.
      return !host_.ZoneLeds(index) || HandleMode(packet, packet.header.id == kSaveMode);
    default:
      // Resizing a zone, rescanning and what this server does not offer: our products' zones are
      // fixed and they are always scanned, so the request is left unanswered, as the protocol allows.
      return true;
  }
}

bool ClientSession::HandleColours(const Packet& packet, const std::vector<uint32_t>& zoneLeds,
                                  Clock::time_point now) {
  // The controller's LED count is the sum of its zones, since their LEDs follow each other.
  std::size_t ledCount = 0;
  for (uint32_t leds : zoneLeds) ledCount += leds;
  const std::span<const uint8_t> data(packet.data);
  std::size_t first = 0;
  std::vector<Colour> colours;
  if (packet.header.id == kUpdateSingleLed) {
    const std::optional<SingleLed> single = DecodeSingleLed(data);
    if (!single) return false;
    // A single LED's index counts across the whole controller, not within a zone.
    first = single->led;
    colours.push_back(single->colour);
  } else {
    const bool zoned = packet.header.id == kUpdateZoneLeds;
    std::optional<LedUpdate> update = zoned ? DecodeZoneLedUpdate(data) : DecodeLedUpdate(data);
    if (!update) return false;
    if (zoned) {
      const std::optional<std::size_t> zoneFirst = FirstLedOfZone(zoneLeds, update->zone);
      if (!zoneFirst) return true;  // no such zone: nothing to light
      first = *zoneFirst;
      // Colours are cut to the zone's size so they do not spill into the next zone: a zone of 4
      // sent 6 colours keeps 4.
      update->colours.resize(std::min<std::size_t>(update->colours.size(), zoneLeds[update->zone]));
    }
    colours = std::move(update->colours);
  }
  // Colours beyond the controller's LEDs have nowhere to go.
  if (first >= ledCount) return true;
  // With 20 LEDs and first at 18, five colours are cut to two.
  colours.resize(std::min(colours.size(), ledCount - first));
  // An update with no colours left changes nothing and does not count as driving the lights.
  if (colours.empty()) return true;
  host_.SetColours(info_, packet.header.device, first, colours);
  lastColours_ = now;
  return true;
}

bool ClientSession::HandleMode(const Packet& packet, bool save) {
  // The mode is decoded for the negotiated version, since its brightness fields exist only from
  // version 3.
  const std::optional<ModeUpdate> update = DecodeModeUpdate(packet.data, version_);
  if (!update) return false;
  host_.SetMode(info_, packet.header.device, update->index, update->mode, save);
  return true;
}

}  // namespace tavlin::sdk
