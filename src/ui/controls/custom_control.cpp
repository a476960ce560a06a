#include "ui/controls/custom_control.h"

#include <QDynamicPropertyChangeEvent>
#include <QObject>
#include <QVariant>

namespace tavlin::ui {

void ForwardDynamicProperty(QObject& object, QEvent* event, CustomControl& control) {
  if (event->type() != QEvent::DynamicPropertyChange) return;
  const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
  const QVariant value = object.property(name.constData());
  if (!value.isValid()) return;  // the property was removed
  control.SetAttribute(QString::fromUtf8(name), value.toString());
}

bool AttributeIsTrue(const QString& value) {
  return value.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

}  // namespace tavlin::ui
