// The headset's audio side, reached through five calls and one property convention. Windows had a
// vendor library for it; here each implementation lives behind this interface: the Linux one (ALSA
// mixer controls of the headset's USB sound card, the equaliser as a PipeWire filter chain) and the
// simulated chip (--simulate and tests).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace tavlin::headset {

// Device flows as the library counts them.
enum class AudioFlow : int32_t { Output = 0, Input = 1 };

// As the library fills it: identifier, kind (1 = headphones, 2 = microphone, …), a field passed back
// unchanged, state (1 = active). The three feature values are the program's own (read from
// "GetSupportFeature").
struct AudioDeviceRecord {
  int32_t id = 0;
  int32_t kind = 0;
  int32_t reserved = 0;
  int32_t state = 0;
  std::array<int32_t, 3> features{};
};

// Bits of feature value 1 (item 0 of "GetSupportFeature", a comma-separated list of at least seven
// decimal items). The voice changer bit is the chip's own; the others are this program's, so that a
// side without one of them (Linux has no surround) leaves it out and the pages disable it.
namespace feature {
// input device
inline constexpr int32_t kMicrophone = 0x1;      // "VolumeScalarControl", "MuteControl"
inline constexpr int32_t kMonitoring = 0x2;      // "AAVolumeScalarControl", "AAMuteControl"
inline constexpr int32_t kNoiseCancel = 0x4;     // "Enable_ENC_LFX"
inline constexpr int32_t kVoiceChanger = 0x20000;  // "Enable_MAGICVOICE", "MagicVoice_Selection"
// output device
inline constexpr int32_t kEqualiser = 0x1;       // "Enable_EQ_GFX", "EQ_Slider1" … "EQ_Slider10"
inline constexpr int32_t kSurround = 0x2;        // "VirtualSurroundEffectControl"
inline constexpr int32_t kRoomEffects = 0x4;     // "Enable_RFX_GFX", "RFX_ENVIRONMENT", "RFX_ROOMSIZE"
}  // namespace feature

enum class PropertyOp : int32_t { Get = 0, Set = 1 };

// The value buffer: a get fills it with narrow text (a decimal integer, or a floating-point number
// for volumes); a set reads a 32-bit integer or a 32-bit float from its first four bytes.
using PropertyBuffer = std::array<char, 1024>;

// The parameter: none, a channel (-1 master, 0 or 1), or the surround record {4, -1, 0}.
struct PropertyParameter {
  std::array<int32_t, 3> values{};
  int count = 0;
};

class AudioChipLibrary {
 public:
  virtual ~AudioChipLibrary() = default;

  // 0 on success; any other value is reported to the user and start-up goes on.
  virtual int ConfLibInit() = 0;
  virtual void CreateDeviceList() = 0;
  virtual int32_t GetDeviceCount(AudioFlow flow) = 0;
  // index < GetDeviceCount(flow); a record outside stays all zero.
  virtual AudioDeviceRecord GetDeviceById(AudioFlow flow, int32_t index) = 0;
  // 0 on success. `property` is the property's name ("MuteControl", "EQ_Slider3", …);
  // `parameter` is null when the property takes none.
  virtual int PropertyControl(const AudioDeviceRecord& device, std::string_view property,
                              PropertyBuffer& value, const PropertyParameter* parameter,
                              PropertyOp op) = 0;
  // `changed` runs (on any thread) when what the devices offer changes on its own later, e.g. the
  // equaliser became available once the sound server had the headset's sink. None by default.
  virtual void SetChangeHandler(std::function<void()> /*changed*/) {}
};

// The audio side users get on Linux; null when it cannot be had at all (then every audio feature
// stays off for the run and the pages say so).
std::unique_ptr<AudioChipLibrary> MakeLinuxAudioLibrary();

}  // namespace tavlin::headset
