#pragma once
// The face every custom control shows to the toolkit layer: its class name as the layouts spell
// it, and the layout attributes it understands beyond those of its Qt base.

#include <QString>

class QEvent;
class QObject;

namespace tavlin::ui {

class CustomControl {
 public:
  virtual ~CustomControl() = default;

  // The class name the layouts use ("DeviceKeyButton", "SelectPanel", ...).
  virtual QString GetClass() const = 0;

  // Applies a layout attribute. Returns false when the attribute is not one of this control's,
  // so the toolkit can apply it as it would to the base widget.
  virtual bool SetAttribute(const QString& name, const QString& value) = 0;
};

// Layout files set attributes as dynamic properties (<property name="lightimage" stdset="0">);
// a control calls this from event() so those reach SetAttribute as well.
void ForwardDynamicProperty(QObject& object, QEvent* event, CustomControl& control);

// "true" (any case) is true, everything else false, as the layouts write flags.
bool AttributeIsTrue(const QString& value);

}  // namespace tavlin::ui
