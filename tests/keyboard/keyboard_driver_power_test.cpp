// The keyboard's power status as its power display gets it: read over the cable or through the receiver
// (byte 3 tells which), and not asked of a keyboard out of reach.
#include <gtest/gtest.h>

#include "keyboard_fixture.h"

namespace tavlin::devices::testing {
namespace {

using sim::Connection;

TEST(KeyboardPower, TheStatusTellsTheLinkItCameBy) {
  for (const Connection via : {Connection::Cable, Connection::Receiver}) {
    KeyboardFixture f(via);
    f.keyboard().SetPower(60, 1);
    f.driver->PollPower();
    ASSERT_TRUE(f.page.power) << sim::ConnectionName(via);
    EXPECT_EQ((*f.page.power)[0], 60);
    EXPECT_EQ((*f.page.power)[1], 1);
    EXPECT_EQ((*f.page.power)[3], via == Connection::Receiver ? 1 : 0);
  }
}

TEST(KeyboardPower, AKeyboardOutOfReachIsNotAsked) {
  KeyboardFixture f(Connection::Receiver);
  f.keyboard().SetOnline(false);
  f.driver->PollPower();
  EXPECT_FALSE(f.page.power);
}

}  // namespace
}  // namespace tavlin::devices::testing
