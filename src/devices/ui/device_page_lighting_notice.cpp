// The page says so while another lighting program drives the product through the lighting-control
// server: "Lighting controlled by <its name>" at the end of the page's header.
#include <QBoxLayout>

#include "devices/ui/device_page_ui.h"
#include "ui/controls.h"
#include "ui/text_table.h"

namespace tavlin::devices {

void CTessaroUSBDevicePage::ShowLightingController(const std::string& client) {
  lightingClient_ = QString::fromStdString(client);
  if (!lightingNotice_ && !client.empty() && content_) {
    lightingNotice_ = new QLabel(content_);
    lightingNotice_->setObjectName(QStringLiteral("lighting_controller_notice"));
    QWidget* title = ui::FindControl(content_, QStringLiteral("device_page_title"));
    auto* header =
        title && title->parentWidget() ? qobject_cast<QBoxLayout*>(title->parentWidget()->layout()) : nullptr;
    if (header) header->addWidget(lightingNotice_, 0, Qt::AlignBottom);
  }
  RetextLightingNotice();
}

void CTessaroUSBDevicePage::RetextLightingNotice() {
  if (!lightingNotice_) return;
  lightingNotice_->setText(
      ui::Texts().Translate(QStringLiteral("lighting_controlled_by_text")).arg(lightingClient_));
  lightingNotice_->setVisible(!lightingClient_.isEmpty());
}

}  // namespace tavlin::devices
