/*
 * Connects a DeviceConnection to a new ScriptedPort over the cable or the receiver and returns the
 * port, which the connection now owns, so tests can script replies and inspect writes; LinkName
 * labels per-link failures.
 */
#pragma once

// A DeviceConnection connected over a scripted port, through the cable or through the receiver.

#include <gtest/gtest.h>

#include <memory>

#include "hid/device_connection.h"
#include "scripted_port.h"

namespace tavlin::hid::testing {

inline ScriptedPort* ConnectScripted(DeviceConnection& connection, CommandLink link,
                                     std::deque<Step> script = {}) {
  auto owned = std::make_unique<ScriptedPort>(std::move(script));
  ScriptedPort* port = owned.get();
  const bool receiver = link == CommandLink::Receiver;
  const char* path =
      receiver ? "/dev/hidraw7#vid_320f&pid_5001&mi_01&col04" : "/dev/hidraw3#vid_320f&pid_505c&mi_01&col04";
  EXPECT_TRUE(connection.Connect(link, std::move(owned), CommandCollection(), path));
  // Kind 1 gives 56-byte payloads over the cable; the receiver kind gives 24.
  connection.SetConnectionKind(receiver ? DeviceConnection::kReceiverKind : 1);
  return port;
}

inline const char* LinkName(CommandLink link) { return link == CommandLink::Receiver ? "receiver" : "cable"; }

}  // namespace tavlin::hid::testing
