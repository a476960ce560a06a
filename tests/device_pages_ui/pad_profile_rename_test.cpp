// Renaming the pad's profile on its strip: the page's header and the driver take the new name at
// once, not only at the next load.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>

#include "pad_window.h"

namespace tavlin::devices {
namespace {

TEST(PadProfileRename, TheHeaderAndTheDriverFollowTheRenameAtOnce) {
  PadWindow window;
  CTessaroUSBDevicePage* page = window.Open();
  ASSERT_NE(page, nullptr);
  profiles::ui::CDeviceProfileUI* strip = page->ProfileStrip();
  ASSERT_NE(strip, nullptr);
  const auto* header = page->findChild<QLabel*>(QStringLiteral("device_page_profile"));
  ASSERT_NE(header, nullptr);
  ASSERT_EQ(header->text(), strip->GetNameText());
  auto* save =
      qobject_cast<QAbstractButton*>(ui::FindControl(strip, QStringLiteral("device_profile_edit_save_btn")));
  ASSERT_NE(save, nullptr);

  const QString renamed = header->text() + QStringLiteral(" – Ränamed");
  strip->SetNameText(renamed);
  save->click();

  EXPECT_EQ(header->text().toStdString(), renamed.toStdString());
  EXPECT_EQ(page->Driver().GetProfileName(), renamed.toStdString());
}

}  // namespace
}  // namespace tavlin::devices
