/*
 * Gives access to one sound card's simple mixer controls through MixerControls, using ALSA.
 * OpenAlsaMixer opens a mixer handle, attaches it to "hw:<card>", registers the simple-element
 * layer and loads the elements; when any step fails, it closes the handle and returns null.
 * AlsaMixer owns that handle and closes it when destroyed. Each method first refreshes and looks
 * up the element by name at index 0, and checks that the element has a volume or a switch on the
 * requested side. It then calls the capture or the playback form of the ALSA call; any ALSA error
 * becomes nullopt or false.
 */
#include "audio/alsa_mixer.h"

#include <alsa/asoundlib.h>

#include <string>

namespace tavlin::audio {

namespace {

// The first channel stands for the control: headset controls are mono or joined.
constexpr snd_mixer_selem_channel_id_t kFirstChannel = SND_MIXER_SCHN_FRONT_LEFT;

class AlsaMixer final : public MixerControls {
 public:
  explicit AlsaMixer(snd_mixer_t* mixer) : mixer_(mixer) {}
  ~AlsaMixer() override { snd_mixer_close(mixer_); }
  AlsaMixer(const AlsaMixer&) = delete;
  AlsaMixer& operator=(const AlsaMixer&) = delete;

  // Gives the raw bounds of the control, in the same units that Volume and SetVolume use.
  std::optional<VolumeRange> VolumeRangeOf(MixerControlId control) override {
    snd_mixer_elem_t* elem = Find(control);
    if (!elem || !HasVolume(elem, control.side)) return std::nullopt;
    VolumeRange range;
    const int rc = control.side == MixerSide::Capture
                       ? snd_mixer_selem_get_capture_volume_range(elem, &range.min, &range.max)
                       : snd_mixer_selem_get_playback_volume_range(elem, &range.min, &range.max);
    if (rc < 0) return std::nullopt;
    return range;
  }

  // Only the first channel is read.
  std::optional<long> Volume(MixerControlId control) override {
    snd_mixer_elem_t* elem = Find(control);
    if (!elem || !HasVolume(elem, control.side)) return std::nullopt;
    long value = 0;
    const int rc = control.side == MixerSide::Capture
                       ? snd_mixer_selem_get_capture_volume(elem, kFirstChannel, &value)
                       : snd_mixer_selem_get_playback_volume(elem, kFirstChannel, &value);
    if (rc < 0) return std::nullopt;
    return value;
  }

  // `raw` is written to every channel, so all channels end up with the same value.
  bool SetVolume(MixerControlId control, long raw) override {
    snd_mixer_elem_t* elem = Find(control);
    if (!elem || !HasVolume(elem, control.side)) return false;
    return (control.side == MixerSide::Capture ? snd_mixer_selem_set_capture_volume_all(elem, raw)
                                               : snd_mixer_selem_set_playback_volume_all(elem, raw)) >= 0;
  }

  // ALSA gives dB values in hundredths of a decibel, so -1200 means -12 dB. The same unit applies
  // to Db.
  std::optional<DbRange> DbRangeOf(MixerControlId control) override {
    snd_mixer_elem_t* elem = Find(control);
    if (!elem || !HasVolume(elem, control.side)) return std::nullopt;
    DbRange range;
    const int rc = control.side == MixerSide::Capture
                       ? snd_mixer_selem_get_capture_dB_range(elem, &range.min, &range.max)
                       : snd_mixer_selem_get_playback_dB_range(elem, &range.min, &range.max);
    if (rc < 0) return std::nullopt;
    return range;
  }

  std::optional<long> Db(MixerControlId control) override {
    snd_mixer_elem_t* elem = Find(control);
    if (!elem || !HasVolume(elem, control.side)) return std::nullopt;
    long value = 0;
    const int rc = control.side == MixerSide::Capture
                       ? snd_mixer_selem_get_capture_dB(elem, kFirstChannel, &value)
                       : snd_mixer_selem_get_playback_dB(elem, kFirstChannel, &value);
    if (rc < 0) return std::nullopt;
    return value;
  }

  // Only the first channel is read, and any non-zero value counts as on.
  std::optional<bool> Switch(MixerControlId control) override {
    snd_mixer_elem_t* elem = Find(control);
    if (!elem || !HasSwitch(elem, control.side)) return std::nullopt;
    int value = 0;
    const int rc = control.side == MixerSide::Capture
                       ? snd_mixer_selem_get_capture_switch(elem, kFirstChannel, &value)
                       : snd_mixer_selem_get_playback_switch(elem, kFirstChannel, &value);
    if (rc < 0) return std::nullopt;
    return value != 0;
  }

  // The state is written to every channel.
  bool SetSwitch(MixerControlId control, bool on) override {
    snd_mixer_elem_t* elem = Find(control);
    if (!elem || !HasSwitch(elem, control.side)) return false;
    const int value = on ? 1 : 0;
    return (control.side == MixerSide::Capture ? snd_mixer_selem_set_capture_switch_all(elem, value)
                                               : snd_mixer_selem_set_playback_switch_all(elem, value)) >= 0;
  }

 private:
  // When a control has no volume on the requested side, every volume call treats it as absent.
  static bool HasVolume(snd_mixer_elem_t* elem, MixerSide side) {
    return side == MixerSide::Capture ? snd_mixer_selem_has_capture_volume(elem)
                                      : snd_mixer_selem_has_playback_volume(elem);
  }
  static bool HasSwitch(snd_mixer_elem_t* elem, MixerSide side) {
    return side == MixerSide::Capture ? snd_mixer_selem_has_capture_switch(elem)
                                      : snd_mixer_selem_has_playback_switch(elem);
  }

  // Takes what other programs changed since the last call (non-blocking), then looks the control up.
  snd_mixer_elem_t* Find(MixerControlId control) {
    // The element is looked up anew on each call rather than kept between calls.
    snd_mixer_handle_events(mixer_);
    snd_mixer_selem_id_t* id = nullptr;
    // The id is allocated on this function's stack and freed when Find returns; only the element
    // pointer is returned to the caller.
    snd_mixer_selem_id_alloca(&id);
    snd_mixer_selem_id_set_index(id, 0);
    // The name is copied into a std::string so that ALSA receives a NUL-terminated string.
    const std::string name(control.name);
    snd_mixer_selem_id_set_name(id, name.c_str());
    return snd_mixer_find_selem(mixer_, id);
  }

  snd_mixer_t* mixer_;
};

}  // namespace

std::unique_ptr<MixerControls> OpenAlsaMixer(int card) {
  snd_mixer_t* mixer = nullptr;
  if (snd_mixer_open(&mixer, 0) < 0) return nullptr;
  // Card 1 gives "hw:1".
  const std::string device = "hw:" + std::to_string(card);
  // The conditions are checked in order, so the first failure skips the later steps.
  if (snd_mixer_attach(mixer, device.c_str()) < 0 || snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 ||
      snd_mixer_load(mixer) < 0) {
    snd_mixer_close(mixer);
    return nullptr;
  }
  return std::make_unique<AlsaMixer>(mixer);
}

}  // namespace tavlin::audio
