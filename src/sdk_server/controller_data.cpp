/*
 * Writes a Controller as the data block of a REQUEST_CONTROLLER_DATA answer and decodes the
 * packets clients send to change LEDs, modes and names, all through ByteWriter and ByteReader.
 * EncodeController writes the fields in protocol order; vendor appears from version 1, brightness
 * fields from version 3 and a zone's segment count from version 4, and WriteMode and WriteZone
 * follow the same version rules. Counts are sent as 16 bits. Each decoder reads its fields first,
 * then checks in.ok() and that the announced size and count agree with the data before it reads
 * the colours, returning nullopt otherwise.
 */
#include "sdk_server/controller_data.h"

#include <limits>

#include "sdk_server/sdk_bytes.h"

namespace tavlin::sdk {
namespace {

// Each colour travels as four bytes: red, green, blue and a padding byte.
constexpr std::size_t kColourBytes = 4;

uint16_t Count(std::size_t count) {
  // A count above 65535 is sent as 65535.
  return static_cast<uint16_t>(std::min<std::size_t>(count, std::numeric_limits<uint16_t>::max()));
}

void WriteColour(ByteWriter& out, const Colour& colour) {
  out.U8(colour.red);
  out.U8(colour.green);
  out.U8(colour.blue);
  // The padding byte is written as zero; ReadColour reads and drops it.
  out.U8(0);
}

Colour ReadColour(ByteReader& in) {
  Colour colour;
  colour.red = in.U8();
  colour.green = in.U8();
  colour.blue = in.U8();
  in.U8();
  return colour;
}

void WriteMode(ByteWriter& out, const Mode& mode, uint32_t version) {
  out.String(mode.name);
  out.I32(mode.value);
  out.U32(mode.flags);
  out.U32(mode.speedMin);
  out.U32(mode.speedMax);
  // Brightness bounds exist only from version 3, so an older client reads only the fields it
  // knows.
  if (version >= 3) {
    out.U32(mode.brightnessMin);
    out.U32(mode.brightnessMax);
  }
  out.U32(mode.coloursMin);
  out.U32(mode.coloursMax);
  out.U32(mode.speed);
  if (version >= 3) out.U32(mode.brightness);
  out.U32(mode.direction);
  out.U32(mode.colourMode);
  out.U16(Count(mode.colours.size()));
  // The loop uses the capped count too, so the count written and the colours that follow agree.
  for (std::size_t i = 0; i < Count(mode.colours.size()); ++i) WriteColour(out, mode.colours[i]);
}

void WriteZone(ByteWriter& out, const Zone& zone, uint32_t version) {
  out.String(zone.name);
  out.I32(static_cast<int32_t>(zone.kind));
  // Our zones have the size of the product's lights: minimum, maximum and count agree.
  out.U32(zone.ledCount);
  out.U32(zone.ledCount);
  out.U32(zone.ledCount);
  if (zone.matrix) {
    const Matrix& matrix = *zone.matrix;
    // The matrix block is 8 bytes of height and width plus 4 per cell: a 2 by 3 matrix with 6
    // cells announces 32.
    out.U16(Count(8 + 4 * matrix.cells.size()));
    out.U32(matrix.height);
    out.U32(matrix.width);
    for (uint32_t cell : matrix.cells) out.U32(cell);
  } else {
    out.U16(0);
  }
  // Version 4 and later expect a segment count; zero is sent.
  if (version >= 4) out.U16(0);  // no segments
}

}  // namespace

std::vector<uint8_t> EncodeController(const Controller& c, uint32_t version) {
  ByteWriter out;
  // Patched at the end with the block's total length, these 4 bytes included.
  out.U32(0);  // the size, once known
  out.I32(static_cast<int32_t>(c.kind));
  out.String(c.name);
  // Vendor exists only from version 1.
  if (version >= 1) out.String(c.vendor);
  out.String(c.description);
  out.String(c.version);
  out.String(c.serial);
  out.String(c.location);
  out.U16(Count(c.modes.size()));
  out.I32(c.activeMode);
  for (const Mode& mode : c.modes) WriteMode(out, mode, version);
  out.U16(Count(c.zones.size()));
  for (const Zone& zone : c.zones) WriteZone(out, zone, version);
  out.U16(Count(c.leds.size()));
  for (const Led& led : c.leds) {
    out.String(led.name);
    out.U32(led.value);
  }
  out.U16(Count(c.colours.size()));
  for (const Colour& colour : c.colours) WriteColour(out, colour);
  out.PatchU32(0, static_cast<uint32_t>(out.size()));
  return out.Take();
}

std::optional<LedUpdate> DecodeLedUpdate(std::span<const uint8_t> data) {
  ByteReader in(data);
  // The size counts the whole data, its own 4 bytes included.
  const uint32_t size = in.U32();
  LedUpdate update;
  const uint16_t count = in.U16();
  // The announced size and count must describe exactly the data sent.
  if (!in.ok() || size != data.size() || in.remaining() != count * kColourBytes) return std::nullopt;
  update.colours.reserve(count);
  for (uint16_t i = 0; i < count; ++i) update.colours.push_back(ReadColour(in));
  return update;
}

std::optional<LedUpdate> DecodeZoneLedUpdate(std::span<const uint8_t> data) {
  ByteReader in(data);
  const uint32_t size = in.U32();
  LedUpdate update;
  // The zone index is not checked here; the session looks it up in the controller's zones.
  update.zone = in.U32();
  const uint16_t count = in.U16();
  // Here 4 size bytes, 4 zone bytes and 2 count bytes precede the colours, so 2 colours make 18
  // bytes.
  if (!in.ok() || size != data.size() || in.remaining() != count * kColourBytes) return std::nullopt;
  update.colours.reserve(count);
  for (uint16_t i = 0; i < count; ++i) update.colours.push_back(ReadColour(in));
  return update;
}

std::optional<SingleLed> DecodeSingleLed(std::span<const uint8_t> data) {
  // Exactly a 4-byte LED index and one 4-byte colour.
  if (data.size() != 8) return std::nullopt;
  ByteReader in(data);
  SingleLed single;
  single.led = in.U32();
  single.colour = ReadColour(in);
  return single;
}

std::optional<ModeUpdate> DecodeModeUpdate(std::span<const uint8_t> data, uint32_t version) {
  ByteReader in(data);
  const uint32_t size = in.U32();
  ModeUpdate update;
  update.index = in.U32();
  Mode& mode = update.mode;
  mode.name = in.String();
  mode.value = in.I32();
  mode.flags = in.U32();
  mode.speedMin = in.U32();
  mode.speedMax = in.U32();
  if (version >= 3) {
    mode.brightnessMin = in.U32();
    mode.brightnessMax = in.U32();
  }
  mode.coloursMin = in.U32();
  mode.coloursMax = in.U32();
  mode.speed = in.U32();
  if (version >= 3) mode.brightness = in.U32();
  mode.direction = in.U32();
  mode.colourMode = in.U32();
  const uint16_t count = in.U16();
  // The announced colours must fit in what is left before any is read.
  if (!in.ok() || in.remaining() < count * kColourBytes) return std::nullopt;
  for (uint16_t i = 0; i < count; ++i) mode.colours.push_back(ReadColour(in));
  // Some clients count the size field in the size and some do not; both describe the data sent.
  if (size != data.size() && size != data.size() - 4) return std::nullopt;
  return update;
}

std::optional<std::string> DecodeName(std::span<const uint8_t> data) {
  ByteReader in(data);
  std::string name = in.RestAsString();
  // No text means no name.
  if (name.empty()) return std::nullopt;
  return name;
}

}  // namespace tavlin::sdk
