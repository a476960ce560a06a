// Device-table answer, worker workers and the desktop settings command.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <atomic>
#include <cstring>
#include <latch>
#include <vector>

#include "app/desktop_settings.h"
#include "app/device_table_block.h"
#include "app/private_fonts.h"
#include "app/worker_slots.h"

namespace tavlin::app {
namespace {

// Reads the 32-bit word at index `word` from the block, least significant byte first: bytes 02 00
// 00 00 give 2.
std::uint32_t WordAt(const DeviceTableBlock& block, std::size_t word) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(block[word * 4 + i]) << (8 * i);
  return value;
}

TEST(DeviceTableBlock, HoldsTheSignatureCountAndRows) {
  const std::vector<DeviceClassRow> rows{
      {0x320F, 0x221C, 2}, {0x320F, 0x505C, 1}, {0x320F, 0x1004, 3}, {0x0C76, 0x1630, 7}};
  const DeviceTableBlock block = BuildDeviceTableBlock(rows);
  // The block opens with five words, the last of them the row count, 4 here; rows start at word 5,
  // three words each.
  const std::uint8_t head[] = {2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0};
  EXPECT_EQ(std::memcmp(block.data(), head, sizeof head), 0);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(WordAt(block, 5 + 3 * r), rows[r].vendorId) << r;
    EXPECT_EQ(WordAt(block, 6 + 3 * r), rows[r].productId) << r;
    EXPECT_EQ(WordAt(block, 7 + 3 * r), rows[r].deviceType) << r;
  }
  // Everything after the last row must be zero.
  for (std::size_t i = (5 + 3 * rows.size()) * 4; i < block.size(); ++i) ASSERT_EQ(block[i], 0) << i;
}

TEST(DeviceTableBlock, RowsBeyondTheBlockAreLeftOut) {
  const std::vector<DeviceClassRow> many(200, DeviceClassRow{0x1234, 0x5678, 9});
  const DeviceTableBlock block = BuildDeviceTableBlock(many);
  EXPECT_EQ(WordAt(block, 4), 83u);  // (256 words - 5) / 3
  // The last kept row, index 82, spans words 251 to 253; its device type is word 253.
  EXPECT_EQ(WordAt(block, 5 + 3 * 82 + 2), 9u);
  // Rows end at word 253, so words 254 and 255 stay zero.
  EXPECT_EQ(WordAt(block, 255), 0u);
}

TEST(WorkerSlots, CooperativeWorkersStopAndHungOnesAreAbandoned) {
  auto release = std::make_shared<std::latch>(1);
  std::atomic<int> stoppedCleanly{0};
  WorkerSlots workers;
  // This worker waits on its stop signal in one-hour steps, so only a stop request ends it.
  ASSERT_TRUE(workers.Start(0, [&](const StopSignal& stop) {
    while (!stop.WaitFor(std::chrono::hours(1))) {
    }
    ++stoppedCleanly;
  }));
  // The latch is held by shared_ptr in the lambda, so it stays alive if the abandoned thread
  // outlives the test body.
  ASSERT_TRUE(workers.Start(8, [release](const StopSignal&) { release->wait(); }));  // ignores its stop
  // A busy slot refuses a second start, and slot 20 is refused as well.
  EXPECT_FALSE(workers.Start(8, [](const StopSignal&) {}));
  EXPECT_FALSE(workers.Start(20, [](const StopSignal&) {}));
  EXPECT_TRUE(workers.IsRunning(8));

  // The bound is what the hung worker costs the test; it must also be far beyond the time a loaded machine
  // takes to wake the cooperative one, or that one would count as abandoned too.
  EXPECT_EQ(workers.StopAll(std::chrono::seconds(3)), 1);
  EXPECT_EQ(stoppedCleanly.load(), 1);
  // Both slots read as free after StopAll, the abandoned one included.
  EXPECT_FALSE(workers.IsRunning(0));
  EXPECT_FALSE(workers.IsRunning(8));
  release->count_down();  // lets the abandoned thread end before the test process does
}

TEST(StopSignal, WaitReturnsAtOnceOnceRequested) {
  StopSignal stop;
  EXPECT_FALSE(stop.Requested());
  stop.Request();
  EXPECT_TRUE(stop.Requested());
  // WaitFor returns true at once after a request instead of waiting out the hour.
  EXPECT_TRUE(stop.WaitFor(std::chrono::hours(1)));
}

TEST(DesktopSettings, PicksTheFirstInstalledProgramForKeyboardAndMouse) {
  // Stands in for the program lookup: only systemsettings resolves to a path, every other name to
  // an empty QString.
  const auto onlyKde = [](const QString& name) {
    return name == QStringLiteral("systemsettings") ? QStringLiteral("/usr/bin/systemsettings") : QString();
  };
  // Index 0 yields the keyboard module and index 1 the mouse module.
  const auto keyboard = DesktopSettingsCommand(0, onlyKde);
  ASSERT_TRUE(keyboard);
  EXPECT_EQ(keyboard->arguments, QStringList{QStringLiteral("kcm_keyboard")});
  const auto mouse = DesktopSettingsCommand(1, onlyKde);
  ASSERT_TRUE(mouse);
  EXPECT_EQ(mouse->arguments, QStringList{QStringLiteral("kcm_mouse")});
  const auto everything = [](const QString& name) { return QStringLiteral("/usr/bin/") + name; };
  // Index 2 gets no command even when every program exists, and with nothing installed index 0
  // gets none.
  EXPECT_FALSE(DesktopSettingsCommand(2, everything));
  EXPECT_FALSE(DesktopSettingsCommand(0, [](const QString&) { return QString(); }));
}

TEST(PrivateFonts, MissingAndBrokenFontFilesAreSkipped) {
  PrivateFonts none;
  // Load returns the number of fonts it registered; a missing folder gives 0.
  EXPECT_EQ(none.Load(QStringLiteral("/nonexistent/Font")), 0);

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QFile broken(folder.filePath(QStringLiteral("Ferrox-Regular.otf")));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // A file named like a font but holding text must be skipped rather than counted.
  broken.write("not a font");
  broken.close();
  PrivateFonts fonts;
  EXPECT_EQ(fonts.Load(folder.path()), 0);
}

}  // namespace
}  // namespace tavlin::app
