#include "ui/controls/custom_control.h"

#include <QDynamicPropertyChangeEvent>
#include <QObject>
#include <QVariant>

namespace tavlin::ui {
namespace {

// The toolkit sets colours as 0xAARRGGBB numbers; layouts write text. A number given to a
// colour attribute becomes "#AARRGGBB" so it reads the same either way.
QString AttributeText(const QByteArray& name, const QVariant& value) {
  if (!name.toLower().endsWith("color")) return value.toString();
  switch (value.typeId()) {
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::LongLong:
      return QStringLiteral("#%1").arg(value.toULongLong() & 0xFFFFFFFFu, 8, 16, QLatin1Char('0'));
    default:
      return value.toString();
  }
}

}  // namespace

void ForwardDynamicProperty(QObject& object, QEvent* event, CustomControl& control) {
  if (event->type() != QEvent::DynamicPropertyChange) return;
  const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
  const QVariant value = object.property(name.constData());
  if (!value.isValid()) return;  // the property was removed
  control.SetAttribute(QString::fromUtf8(name), AttributeText(name, value));
}

bool AttributeIsTrue(const QString& value) {
  return value.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

}  // namespace tavlin::ui
