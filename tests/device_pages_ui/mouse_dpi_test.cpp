// The mouse page's DPI stages and report rate, through the real main window over the simulated mouse:
// what the user sets lands in the mouse's settings block, and the page shows what the mouse now has.
#include <gtest/gtest.h>
#include <json/json.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QScreen>
#include <QSlider>

#include "files/storage.h"
#include "mouse_window.h"
#include "products/mouse/mouse_driver.h"

namespace tavlin::devices {
namespace {

constexpr int kStages = 5;

// Each stage record is kMouseStageRecordSize bytes long, starting at kFirstStage, and its bytes 2
// and 3 hold the steps low byte first: bytes 0x3C, 0x00 read as 60.
int StageSteps(const std::vector<uint8_t>& block, int stage) {
  const std::size_t at = mouse_byte::kFirstStage + kMouseStageRecordSize * static_cast<std::size_t>(stage);
  return block[at + 2] | block[at + 3] << 8;
}

// The record's first byte is the stage's enabled flag, 1 when it is in the cycle and 0 when it is
// not.
uint8_t StageEnabled(const std::vector<uint8_t>& block, int stage) {
  return block[mouse_byte::kFirstStage + kMouseStageRecordSize * static_cast<std::size_t>(stage)];
}

// A missing control fails the test with its name but still returns null, so callers assert before
// using it.
template <typename T = QWidget>
T* Control(QWidget* page, const QString& name) {
  T* control = ui::FindControlAs<T>(page, name);
  EXPECT_NE(control, nullptr) << name.toStdString();
  return control;
}

// For example, Numbered("DPI_enable_check_", 3) gives "DPI_enable_check_3".
QString Numbered(const char* prefix, int index) { return QLatin1String(prefix) + QString::number(index); }

class MouseDpi : public ::testing::Test {
 protected:
  void SetUp() override {
    page = window.Open();
    ASSERT_NE(page, nullptr);
    mouse = dynamic_cast<MouseDriver*>(&page->Driver());
    ASSERT_NE(mouse, nullptr);
  }
  // Polls the simulated mouse's settings block until `done` accepts it or MouseWindow::kWaitMs
  // runs out.
  bool WaitForBlock(const std::function<bool(const std::vector<uint8_t>&)>& done) {
    return QTest::qWaitFor([&] { return done(window.Block()); }, MouseWindow::kWaitMs);
  }
  // Reads the first device of the profile file that the profile strip currently has selected.
  Json::Value ProfileDevice() {
    auto* strip = page->ProfileStrip();
    return profiles::ReadJson(strip->ProfilePathAt(strip->GetSelectedIndex()))["Device"][0];
  }

  MouseWindow window;
  CTessaroUSBDevicePage* page = nullptr;
  MouseDriver* mouse = nullptr;
};

TEST_F(MouseDpi, MovingAStagesSliderWritesItsStepsAndShowsItsDpi) {
  auto* slider = Control<QSlider>(page, QStringLiteral("DPI_slider_2"));
  auto* edit = Control<QLineEdit>(page, QStringLiteral("DPI_edit_2"));
  ASSERT_TRUE(slider && edit);
  EXPECT_EQ(slider->maximum(), mouse->sensorLimits().highestStep);  // the mouse's own range
  // The new value differs from the current one, so the write can be seen: 60, or 61 when the
  // slider already sits at 60.
  const int steps = slider->value() == 60 ? 61 : 60;

  slider->setValue(steps);
  ASSERT_TRUE(WaitForBlock([&](const auto& block) { return StageSteps(block, 2) == steps; }));
  EXPECT_EQ(edit->text(), QString::number(StepToDpi(mouse->sensorLimits(), steps)));
  // StageDPIX holds steps rather than DPI: it must equal the slider value.
  EXPECT_EQ(ProfileDevice()["DPIStages"]["StageDPIs"][2]["StageDPIX"].asInt(), steps);
  // The block carries the size of the screen the page is on.
  const QScreen* screen = page->screen();
  ASSERT_NE(screen, nullptr);
  // The size in physical pixels is the logical geometry times the device pixel ratio, so 1280x720
  // at ratio 2 gives 2560x1440.
  const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
  const std::vector<uint8_t> block = window.Block();
  // Width and height are each stored as two bytes, low byte first.
  EXPECT_EQ(block[mouse_byte::kScreenWidth] | block[mouse_byte::kScreenWidth + 1] << 8, pixels.width());
  EXPECT_EQ(block[mouse_byte::kScreenHeight] | block[mouse_byte::kScreenHeight + 1] << 8, pixels.height());
}

TEST_F(MouseDpi, ATypedDpiBecomesTheStepThatShowsIt) {
  auto* edit = Control<QLineEdit>(page, QStringLiteral("DPI_edit_1"));
  auto* slider = Control<QSlider>(page, QStringLiteral("DPI_slider_1"));
  ASSERT_TRUE(edit && slider);
  // The typed 1650 is expected to settle on the step that 1600 maps to, and the edit then shows
  // that step's DPI instead of the typed number.
  const int step = DpiToStep(mouse->sensorLimits(), 1600);
  ASSERT_NE(slider->value(), step);

  edit->setText(QStringLiteral("1650"));
  // The killfocus notification is what commits a typed DPI.
  window.Window().Notifier().Send(QStringLiteral("killfocus"), edit);
  ASSERT_TRUE(WaitForBlock([&](const auto& block) { return StageSteps(block, 1) == step; }));
  EXPECT_EQ(slider->value(), step);
  EXPECT_EQ(edit->text(), QString::number(StepToDpi(mouse->sensorLimits(), step)));
}

TEST_F(MouseDpi, DisablingStagesKeepsTheLastOneAndTheCurrentOneInTheCycle) {
  auto* select = Control<QAbstractButton>(page, QStringLiteral("DPI_select_check_4"));
  ASSERT_NE(select, nullptr);
  // Selecting stage 4 makes it current; its enable check is then expected to be disabled.
  select->click();
  ASSERT_TRUE(WaitForBlock([](const auto& block) { return block[mouse_byte::kCurrentStage] == 4; }));
  EXPECT_FALSE(Control(page, QStringLiteral("DPI_enable_check_4"))->isEnabled());
  EXPECT_TRUE(Control(page, QStringLiteral("DPI_slider_4"))->property("currentStage").toBool());
  EXPECT_FALSE(Control(page, QStringLiteral("DPI_slider_0"))->property("currentStage").toBool());

  // Stages 0 to 3 are taken out of the cycle one by one, each checked in the block before the
  // next.
  for (int stage = 0; stage < kStages - 1; ++stage) {
    auto* enable = Control<QAbstractButton>(page, Numbered("DPI_enable_check_", stage));
    ASSERT_TRUE(enable && enable->isChecked() && enable->isEnabled()) << stage;
    enable->click();
    ASSERT_TRUE(WaitForBlock([&](const auto& block) { return StageEnabled(block, stage) == 0; })) << stage;
    EXPECT_FALSE(Control(page, Numbered("DPI_layout_", stage))->isEnabled()) << stage;
  }
  // Stage 4 is the only one left: its check stays on and cannot be used.
  auto* last = Control<QAbstractButton>(page, QStringLiteral("DPI_enable_check_4"));
  EXPECT_TRUE(last->isChecked());
  EXPECT_FALSE(last->isEnabled());
  EXPECT_EQ(StageEnabled(window.Block(), 4), 1);

  // A stage that is back in the cycle can be selected again.
  Control<QAbstractButton>(page, QStringLiteral("DPI_enable_check_1"))->click();
  Control<QAbstractButton>(page, QStringLiteral("DPI_select_check_1"))->click();
  ASSERT_TRUE(WaitForBlock([](const auto& block) {
    return StageEnabled(block, 1) == 1 && block[mouse_byte::kCurrentStage] == 1;
  }));
  EXPECT_TRUE(Control<QAbstractButton>(page, QStringLiteral("DPI_select_check_1"))->isChecked());
  EXPECT_FALSE(Control<QAbstractButton>(page, QStringLiteral("DPI_select_check_4"))->isChecked());
  // With two stages in the cycle, stage 4's enable check can be used again.
  EXPECT_TRUE(last->isEnabled());
}

TEST_F(MouseDpi, AReportRateOptionReachesTheMouseAndTheProfile) {
  auto* option = Control<QAbstractButton>(page, QStringLiteral("polling_rate_option_3"));
  ASSERT_NE(option, nullptr);
  ASSERT_FALSE(option->isChecked());
  option->click();
  // The block's report-stage byte holds the index of the chosen option.
  ASSERT_TRUE(WaitForBlock([](const auto& block) { return block[mouse_byte::kReportStage] == 3; }));
  EXPECT_EQ(ProfileDevice()["ReportStages"]["StageActive"].asInt(), 3);
  EXPECT_FALSE(Control<QAbstractButton>(page, QStringLiteral("polling_rate_option_0"))->isChecked());
}

TEST_F(MouseDpi, AColourPickedForAStageLightsItsButtonAndReachesTheMouse) {
  auto* button = Control<QAbstractButton>(page, QStringLiteral("DPI_color_option_2"));
  ASSERT_TRUE(button && button->isEnabled());
  // The palette will answer with ARGB 0xFF123456, which is red 0x12, green 0x34 and blue 0x56.
  window.AnswerPalette(0xFF123456u);
  button->click();  // the main window opens the palette for stage 2
  // The stage's colour bytes begin at offset 6 of its record, in the order red, green, blue.
  const std::size_t red = mouse_byte::kFirstStage + kMouseStageRecordSize * 2 + 6;
  ASSERT_TRUE(WaitForBlock([&](const auto& block) {
    return block[red] == 0x12 && block[red + 1] == 0x34 && block[red + 2] == 0x56;
  }));
  EXPECT_EQ(ui::BkColor(button), 0xFF123456u);
  EXPECT_EQ(ProfileDevice()["DPIStages"]["StageDPIs"][2]["StageColorG"].asInt(), 0x34);

  // No answer stands for a cancelled palette.
  window.AnswerPalette(std::nullopt);  // cancelled: nothing changes
  button->click();
  EXPECT_EQ(ui::BkColor(button), 0xFF123456u);
}

}  // namespace
}  // namespace tavlin::devices
