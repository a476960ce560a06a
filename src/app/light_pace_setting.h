#pragma once

namespace tavlin::app {

// The user's cap on the light frames each product shows or receives per second, in the program's
// settings file; 1 to 30, the devices' 50 ms tick (20) when unset.
inline constexpr char kLightFramesSetting[] = "lights/framesPerSecond";

// Gives every light thread the setting's pace.
void ApplyLightFrameSetting();

}  // namespace tavlin::app
