// A colour the user picks on the pad's light page, from a swatch or from the palette, lands in the
// colour bytes of the pad's settings block and in the "LightInfo" of the pad's profile file.
#include <gtest/gtest.h>
#include <json/json.h>

#include <QAbstractButton>
#include <functional>

#include "files/storage.h"
#include "lighting/ui/colour_palette.h"
#include "pad_window.h"
#include "products/pad/pad_settings_block.h"

namespace tavlin::devices {
namespace {

constexpr int kStaticModeIndex = 3;  // the pad's effect list: wave, spectrum, breathing, static ...
constexpr quint32 kRgbMask = 0x00FFFFFF;

quint32 BlockColour(sim::SimDevice& pad) {
  const std::vector<uint8_t> block = pad.ReadMemory(sim::Region::Config, PadBlockOffset(0), kPadWrittenBytes);
  return quint32{block[pad_byte::kRed]} << 16 | quint32{block[pad_byte::kGreen]} << 8 |
         block[pad_byte::kBlue];
}

quint32 ProfileColour(profiles::ui::CDeviceProfileUI& strip) {
  const Json::Value file = profiles::ReadJson(strip.ProfilePathAt(strip.GetSelectedIndex()));
  const Json::Value& light = file["Device"][0]["LightInfo"];
  return static_cast<quint32>(light["Red"].asInt()) << 16 |
         static_cast<quint32>(light["Green"].asInt()) << 8 | static_cast<quint32>(light["Blue"].asInt());
}

// Picks a colour other than `shown` on the light page as the user would; returns the colour the page
// shows as picked, or nothing when the pick could not be made.
using ColourPick = std::function<std::optional<quint32>(QWidget* lightPage, quint32 shown)>;

std::optional<quint32> ClickSwatch(QWidget* lightPage, quint32 shown) {
  for (int i = 0;; ++i) {
    auto* swatch = ui::FindControlAs<QAbstractButton>(lightPage, QStringLiteral("color_option_%1").arg(i));
    if (!swatch) return std::nullopt;
    const quint32 colour = ui::BkColor(swatch) & kRgbMask;
    if (colour == shown || !swatch->isEnabled() || !swatch->isVisible()) continue;
    QTest::mouseClick(swatch, Qt::LeftButton);
    return colour;
  }
}

std::optional<quint32> ClickPalette(QWidget* lightPage, quint32 shown) {
  auto* palette =
      ui::FindControlAs<lighting::CColorPaletteUI>(lightPage, QStringLiteral("deng_Color_Pallet"));
  if (!palette || !palette->isVisible()) return std::nullopt;
  for (const QPointF at : {QPointF(0.3, 0.4), QPointF(0.7, 0.6)}) {
    QTest::mouseClick(
        palette, Qt::LeftButton, {},
        QPoint(static_cast<int>(palette->width() * at.x()), static_cast<int>(palette->height() * at.y())));
    const quint32 picked = palette->SelectedColor() & kRgbMask;
    if (picked != shown) return picked;
  }
  return std::nullopt;
}

struct PickCase {
  const char* name;
  ColourPick pick;
};

class PadColourPick : public ::testing::TestWithParam<PickCase> {};

TEST_P(PadColourPick, ReachesThePadsSettingsBlockAndProfileFile) {
  PadWindow window;
  CTessaroUSBDevicePage* page = window.Open();
  ASSERT_NE(page, nullptr);
  QWidget* light = page->LightPage();
  ASSERT_NE(light, nullptr);
  ASSERT_NE(page->ProfileStrip(), nullptr);
  // The static effect takes one colour.
  ui::SetCurSel(ui::FindControl(light, QStringLiteral("light_combo_modeSelect")), kStaticModeIndex, true);

  const quint32 before = BlockColour(window.Pad());
  const std::optional<quint32> picked = GetParam().pick(light, before);
  ASSERT_TRUE(picked.has_value());
  ASSERT_NE(*picked, before);
  ASSERT_TRUE(QTest::qWaitFor([&] { return BlockColour(window.Pad()) == *picked; }, PadWindow::kWaitMs))
      << std::hex << BlockColour(window.Pad()) << " != " << *picked;
  EXPECT_EQ(ProfileColour(*page->ProfileStrip()), *picked);
  // The page's preview shows the colour that was sent.
  EXPECT_EQ(ui::BkColor(ui::FindControl(light, QStringLiteral("deng_colordp_btn"))) & kRgbMask, *picked);
  const std::vector<uint8_t> block =
      window.Pad().ReadMemory(sim::Region::Config, PadBlockOffset(0), kPadWrittenBytes);
  EXPECT_EQ(block[pad_byte::kColourful], 0);
}

INSTANTIATE_TEST_SUITE_P(Picks, PadColourPick,
                         ::testing::Values(PickCase{"Swatch", ClickSwatch},
                                           PickCase{"Palette", ClickPalette}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tavlin::devices
