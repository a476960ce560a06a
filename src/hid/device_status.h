#pragma once

// Results of device operations (signed 32-bit), shared by the protocol and every device object.
// Nothing throws: an operation returns one of these.

namespace tavlin {

inline constexpr int kStatusSuccess = 1;
// Nothing was exchanged (not connected), or no answer came within the time-outs.
inline constexpr int kStatusNotExchanged = 0;
// The request was not written (write failed or timed out).
inline constexpr int kStatusWriteFailed = -1;
// Through the receiver: the receiver answered 0xAA, the wireless device is out of reach.
inline constexpr int kStatusWirelessUnreachable = -101;
// The device answered with status byte 0xFF.
inline constexpr int kStatusDeviceFailed = -102;
// The device answered with status byte 0xFE.
inline constexpr int kStatusDeviceRejected = -103;
// A key table write was asked for a page other than 0.
inline constexpr int kStatusBadKeyTablePage = -201;

}  // namespace tavlin
