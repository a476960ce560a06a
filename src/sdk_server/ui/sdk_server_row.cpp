/*
 * Keeps the row's controls and the last applied choice in step. Each toggle or finished edit is
 * read back and compared with shown_, and only a changed choice goes to `chosen`. Its answer
 * decides whether the warning shows the failure text. shown_ is updated before `chosen` runs, so a
 * refused choice is not tried again until the user changes something.
 */
#include "sdk_server/ui/sdk_server_row.h"

#include <QAbstractButton>
#include <QLineEdit>

#include "ui/controls.h"

namespace tavlin::sdk {

ServerRow::ServerRow(QWidget* root, const ServerChoice& current,
                     std::function<bool(const ServerChoice&)> chosen)
    : QObject(root),
      switch_(ui::FindControl(root, QStringLiteral("sdk_server_switch"))),
      port_(ui::FindControl(root, QStringLiteral("sdk_server_port"))),
      address_(ui::FindControl(root, QStringLiteral("sdk_server_address"))),
      warning_(ui::FindControl(root, QStringLiteral("sdk_server_warning"))),
      shown_(current),
      chosen_(std::move(chosen)) {
  auto* toggle = qobject_cast<QAbstractButton*>(switch_);
  auto* port = qobject_cast<QLineEdit*>(port_);
  auto* address = qobject_cast<QLineEdit*>(address_);
  // If any of the three controls is missing or of another type, nothing is filled or connected,
  // and the row stays inert.
  if (!toggle || !port || !address) return;
  toggle->setChecked(current.enabled);
  port->setText(QString::number(current.port));
  address->setText(current.address);
  address->setPlaceholderText(QStringLiteral("127.0.0.1"));
  ShowWarning(true);
  connect(toggle, &QAbstractButton::toggled, this, [this] { Apply(); });
  connect(port, &QLineEdit::editingFinished, this, [this] { Apply(); });
  connect(address, &QLineEdit::editingFinished, this, [this] { Apply(); });
  connect(address, &QLineEdit::textEdited, this, [this] { ShowWarning(true); });
}

ServerChoice ServerRow::Read() const {
  ServerChoice choice;
  if (auto* toggle = qobject_cast<QAbstractButton*>(switch_)) choice.enabled = toggle->isChecked();
  bool number = false;
  const int port = ui::Text(port_).trimmed().toInt(&number);
  // A port that is not a number, or is out of range, keeps the last shown one, and Apply writes it
  // back into the field.
  choice.port = number && port > 0 && port <= 65535 ? port : shown_.port;
  choice.address = ui::Text(address_).trimmed();
  return choice;
}

void ServerRow::Apply() {
  const ServerChoice choice = Read();
  if (choice == shown_) return;
  shown_ = choice;
  ui::SetText(port_, QString::number(choice.port), false);
  // With no `chosen` callback, the row treats the server as listening.
  ShowWarning(!chosen_ || chosen_(choice));
}

void ServerRow::ShowWarning(bool listening) {
  if (!warning_) return;
  const bool open = IsOpenToOthers(ui::Text(address_));
  // Failure shows only when the choice has the server switched on. Typing in the address calls
  // this with true, so the failure text gives way as soon as the user edits.
  const bool failed = !listening && shown_.enabled;
  ui::SetText(warning_,
              failed ? QStringLiteral("setwnd_sdk_server_failed_text")
                     : QStringLiteral("setwnd_sdk_server_warning_text"),
              true);
  warning_->setVisible(failed || open);
}

}  // namespace tavlin::sdk
