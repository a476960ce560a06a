#pragma once
// Records what a control reports, in order: its notifications and, for buttons, Qt's clicks
// (which the toolkit turns into "click").

#include <QAbstractButton>
#include <QObject>
#include <QString>
#include <QStringList>

namespace tavlin::ui::testing {

struct Notification {
  QString type;
  qint64 value = 0;
  qint64 detail = 0;
};

class NotificationLog {
 public:
  template <typename Control>
  void Watch(Control& control) {
    QObject::connect(&control, &Control::notify, [this](const QString& type, qint64 w, qint64 l) {
      entries.push_back({type, w, l});
    });
    if constexpr (std::is_base_of_v<QAbstractButton, Control>) {
      QObject::connect(&control, &QAbstractButton::clicked, [this] {
        entries.push_back({QStringLiteral("click"), 0, 0});
      });
    }
  }

  QStringList Types() const {
    QStringList types;
    for (const auto& e : entries) types << e.type;
    return types;
  }

  std::vector<Notification> entries;
};

}  // namespace tavlin::ui::testing
