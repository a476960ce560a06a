/*
 * A plain push button that keeps its redioimage attribute, matched without regard to case. Any
 * other attribute name returns false, and each event first passes dynamic properties on before the
 * button handles it.
 */
#include "ui/controls/redio_macro_button.h"

namespace tavlin::ui {

CRedioMacroButtonUI::CRedioMacroButtonUI(QWidget* parent) : QPushButton(parent) {}

QString CRedioMacroButtonUI::GetClass() const { return QStringLiteral("RedioMacroButton"); }

bool CRedioMacroButtonUI::SetAttribute(const QString& name, const QString& value) {
  if (name.compare(QLatin1String("redioimage"), Qt::CaseInsensitive) != 0) return false;
  recordImage_ = value;
  return true;
}

bool CRedioMacroButtonUI::event(QEvent* event) {
  ForwardDynamicProperty(*this, event, *this);
  return QPushButton::event(event);
}

}  // namespace tavlin::ui
