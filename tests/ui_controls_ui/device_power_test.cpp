/*
 * Checks how the device power display reads a six-byte status record: byte 0 is the charge percent
 * shown as text, byte 1 the charge state that picks the status picture, byte 3 whether the record
 * came through the receiver or the cable, and byte 5 the phone type on a mouse pad. Each test
 * finds the display's parts by object name and checks their text, picture and visibility after
 * ShowStatus.
 */
#include "ui/controls/device_power.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <array>

#include "qt_test_app.h"
#include "ui/controls/skin_image_view.h"

namespace tavlin::ui {
namespace {

class PowerDisplay : public ::testing::Test {
 protected:
  // With kind 2 the phone picture stays hidden. The display is shown because Qt's isVisible is
  // true only when every ancestor is shown, so without show() no part could ever read as visible.
  void SetUp() override {
    display.SetDeviceKind(2, 0);
    display.resize(160, 30);
    display.show();
  }

  // Passes all six bytes; tests of shorter records call ShowStatus directly.
  void Show(std::array<std::uint8_t, 6> record) { display.ShowStatus(record.data(), record.size()); }

  // Looks a part up among the display's descendants by object name; a missing one records a
  // failure naming it and comes back null.
  template <typename T>
  T* Part(const char* name) {
    auto* part = display.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(part, nullptr) << name;
    return part;
  }

  // The status picture is a skin reference string such as file='power/powered.png', compared as
  // text, not as pixels.
  QString StatusImage() { return Part<SkinImageView>("device_power_status")->Image(); }

  CMpDevicePowerUI display;
};

// The power record read from a mouse: 80 %, charging; the host puts 1 in byte 3 when it reached
// the mouse through the receiver and 0 over the cable.
TEST_F(PowerDisplay, ChargingThroughTheReceiverHidesTheLevelBar) {
  // A level of 80 is expected as a bar value of 20 and the text 80%, with the bar hidden and the
  // wireless logo shown.
  Show({80, 1, 0, 1, 0, 0});
  EXPECT_EQ(Part<QProgressBar>("device_Power_progress")->value(), 20);
  EXPECT_EQ(Part<QLabel>("device_power_value")->text(), "80%");
  EXPECT_FALSE(Part<QProgressBar>("device_Power_progress")->isVisible());
  EXPECT_EQ(StatusImage(), "file='power/wuxian_powering.png'");
  EXPECT_TRUE(Part<QWidget>("device_wuxian_logo")->isVisible());
}

TEST_F(PowerDisplay, ChargingOverTheCableKeepsTheLevelBar) {
  // The second record clears only byte 3, so the bar and the cable picture must come back after
  // the receiver case hid them.
  Show({80, 1, 0, 1, 0, 0});  // first through the receiver, then the cable is plugged in
  Show({80, 1, 0, 0, 0, 0});
  EXPECT_EQ(Part<QProgressBar>("device_Power_progress")->value(), 20);
  EXPECT_EQ(Part<QLabel>("device_power_value")->text(), "80%");
  EXPECT_TRUE(Part<QProgressBar>("device_Power_progress")->isVisible());
  EXPECT_EQ(StatusImage(), "file='power/powering.png'");
  EXPECT_FALSE(Part<QWidget>("device_wuxian_logo")->isVisible());
}

TEST_F(PowerDisplay, UnknownChargeStateLeavesThePicture) {
  Show({80, 1, 0, 1, 0, 0});
  // Charge state 3 is not one the display knows: the picture stays from the previous record while
  // the level text still updates to 64%.
  Show({64, 3, 0, 1, 0, 0});
  EXPECT_EQ(StatusImage(), "file='power/wuxian_powering.png'");
  EXPECT_FALSE(Part<QProgressBar>("device_Power_progress")->isVisible());
  EXPECT_EQ(Part<QLabel>("device_power_value")->text(), "64%");
}

TEST_F(PowerDisplay, ShortRecordCountsAsPaddedWithZeros) {
  const std::uint8_t record[] = {37};
  // One byte gives 37% with charge state 0, the plain powered picture; no bytes at all gives 0%.
  display.ShowStatus(record, 1);
  EXPECT_EQ(Part<QLabel>("device_power_value")->text(), "37%");
  EXPECT_EQ(StatusImage(), "file='power/powered.png'");
  display.ShowStatus(nullptr, 0);
  EXPECT_EQ(Part<QLabel>("device_power_value")->text(), "0%");
}

TEST_F(PowerDisplay, MousePadShowsThePhoneOnItsSurface) {
  // Kind 3 is the mouse pad; byte 5 picks the phone, 7 giving the no-device picture and tooltip
  // and 2 another tooltip.
  display.SetDeviceKind(3, 0);
  Show({90, 0, 0, 0, 0, 7});
  auto* phone = Part<SkinImageView>("device_phone_type");
  EXPECT_TRUE(phone->isVisible());
  EXPECT_EQ(phone->toolTip(), "Phone_type_no_device");
  EXPECT_EQ(phone->Image(), "file='power/Phone_type_no_device.png'");
  Show({90, 0, 0, 0, 0, 2});
  EXPECT_EQ(phone->toolTip(), "Phone_type_samsung");
}

TEST_F(PowerDisplay, OtherProductsShowNoPhone) {
  Show({90, 0, 0, 1, 0, 1});
  auto* phone = Part<SkinImageView>("device_phone_type");
  EXPECT_FALSE(phone->isVisible());
  EXPECT_TRUE(phone->Image().isEmpty());
}

TEST_F(PowerDisplay, MissingPartShowsNothing) {
  // With the value label gone, ShowStatus changes no part: the bar keeps its initial 100 and the
  // picture its initial powered one.
  delete Part<QLabel>("device_power_value");
  Show({80, 1, 0, 1, 0, 0});
  EXPECT_EQ(Part<QProgressBar>("device_Power_progress")->value(), 100);  // as created
  EXPECT_EQ(StatusImage(), "file='power/powered.png'");
}

TEST_F(PowerDisplay, PowerAreaCanBeHidden) {
  display.ShowPowerArea(false);
  EXPECT_FALSE(Part<QWidget>("device_power_Layout")->isVisible());
  display.ShowPowerArea(true);
  EXPECT_TRUE(Part<QWidget>("device_power_Layout")->isVisible());
}

TEST_F(PowerDisplay, BatteryFillFollowsTheLevel) {
  // The drawn battery: green fill inside the outline up to the level.
  Show({100, 0, 0, 0, 0, 0});
  auto* bar = Part<QProgressBar>("device_Power_progress");
  // grab renders the bar alone, so alpha shows the fill: opaque in the middle at 100, clear there
  // at 10, while x 1 stays opaque.
  const QImage full = bar->grab().toImage();
  Show({10, 0, 0, 0, 0, 0});
  const QImage low = bar->grab().toImage();
  const QPoint middle(full.width() / 2, full.height() / 2);
  EXPECT_GT(qAlpha(full.pixel(middle)), 200);
  EXPECT_EQ(qAlpha(low.pixel(middle)), 0);
  EXPECT_GT(qAlpha(low.pixel(1, low.height() / 2)), 200);
}

}  // namespace
}  // namespace tavlin::ui
