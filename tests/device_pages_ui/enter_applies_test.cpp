// The user types a value and presses Enter, without leaving the field: the value reaches the mouse's
// memory or its file at once, as leaving the field would.
#include <gtest/gtest.h>
#include <json/json.h>

#include <QLineEdit>
#include <QTest>
#include <functional>

#include "files/storage.h"
#include "macros/shoot_bullet.h"
#include "macros/shoot_image.h"
#include "mouse_window.h"
#include "products/mouse/mouse_dpi.h"
#include "products/mouse/mouse_driver.h"

namespace tavlin::devices {
namespace {

struct EnterCase {
  const char* what;
  std::vector<const char*> clicks;  // what the user opens first
  const char* edit;
  const char* typed;
  // True once the mouse or its files hold the typed value.
  std::function<bool(MouseWindow&, MouseDriver&)> applied;
};

uint8_t BlockByte(MouseWindow& window, std::size_t at) { return window.Block()[at]; }

const EnterCase kCases[] = {
    {"a DPI stage", {}, "DPI_edit_1", "1650",
     [](MouseWindow& window, MouseDriver& mouse) {
       const std::size_t at = mouse_byte::kFirstStage + kMouseStageRecordSize + 2;
       const std::vector<uint8_t> block = window.Block();
       return (block[at] | block[at + 1] << 8) == DpiToStep(mouse.sensorLimits(), 1600);
     }},
    {"a colour channel", {}, "deng_edit_B", "77",
     [](MouseWindow& window, MouseDriver&) { return BlockByte(window, mouse_byte::kBlue) == 77; }},
    {"a shooting-assist move", {"system_Op_tab", "mouse_device_seting_option_2"}, "bullet_x_eidt", "12",
     [](MouseWindow&, MouseDriver&) {
       const auto folder = profiles::ProductFolder(kDeviceClassTable.at(kMouseClass).folderName);
       const Json::Value document = profiles::ReadJson(macros::ShootDocumentPath(folder, 0));
       return macros::ReadBullet(document, 0).x == 12;
     }},
};

TEST(EnterApplies, ATypedValueFollowedByEnterReachesTheMouseOrItsFile) {
  for (const EnterCase& row : kCases) {
    SCOPED_TRACE(row.what);
    MouseWindow window;
    CTessaroUSBDevicePage* page = window.Open();
    ASSERT_NE(page, nullptr);
    auto* mouse = dynamic_cast<MouseDriver*>(&page->Driver());
    ASSERT_NE(mouse, nullptr);
    for (const char* click : row.clicks) ClickControl(page, QLatin1String(click));
    auto* edit = qobject_cast<QLineEdit*>(PageControl(page, QLatin1String(row.edit)));
    ASSERT_NE(edit, nullptr);
    ASSERT_FALSE(row.applied(window, *mouse));

    edit->selectAll();
    QTest::keyClicks(edit, QLatin1String(row.typed));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return row.applied(window, *mouse); }, MouseWindow::kWaitMs));
  }
}

}  // namespace
}  // namespace tavlin::devices
