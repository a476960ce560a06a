/*
 * Builds a fixed-height list row holding two labels and a small numeric edit for a delay from 0 to
 * 65535, and turns Return or Enter on the row into activation plus a kReturn notification. The
 * child widgets carry the object names text1, text2 and delay_edit, so FindControl can reach them
 * by name. The three row-image attributes are swallowed, and all others go to ListElementBase.
 */
#include "ui/controls/combo_edit_element.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "ui/controls/control_notifier.h"
#include "ui/controls/skin_palette.h"

namespace tavlin::ui {
namespace {

constexpr int kRowHeight = 30;
constexpr int kDelayMax = 65535;
constexpr int kDelayDigits = 6;

QString LabelStyle(QRgb colour) {
  // name() gives #RRGGBB, so any alpha in the palette colour is dropped.
  return QStringLiteral("color: %1; background: transparent;").arg(QColor::fromRgba(colour).name());
}

}  // namespace

CComboEditContainerElementUI::CComboEditContainerElementUI(QWidget* parent) : ListElementBase(parent) {
  BuildContent();
}

void CComboEditContainerElementUI::BuildContent() {
  setFixedHeight(kRowHeight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 0, 8, 0);
  row->setSpacing(8);

  text1_ = new QLabel(this);
  text1_->setObjectName(QStringLiteral("text1"));
  text1_->setStyleSheet(LabelStyle(palette::kText));
  // Stretch factors 3 and 2 split the free width between the two labels in a 3:2 ratio.
  row->addWidget(text1_, 3);

  text2_ = new QLabel(this);
  text2_->setObjectName(QStringLiteral("text2"));
  text2_->setStyleSheet(LabelStyle(palette::kTextDim));
  row->addWidget(text2_, 2);

  delayEdit_ = new QLineEdit(this);
  delayEdit_->setObjectName(QStringLiteral("delay_edit"));
  delayEdit_->setMaxLength(kDelayDigits);
  // The validator's parent is the edit, so it is deleted with the edit.
  delayEdit_->setValidator(new QIntValidator(0, kDelayMax, delayEdit_));
  delayEdit_->setFixedSize(64, 22);
  delayEdit_->setAlignment(Qt::AlignCenter);
  delayEdit_->setStyleSheet(
      QStringLiteral("QLineEdit { color: %1; background: #444444; "
                     "border: 1px solid %2; border-radius: 3px; }")
          .arg(QColor::fromRgba(palette::kText).name(), QColor::fromRgba(palette::kKeyBorder).name()));
  row->addWidget(delayEdit_, 0, Qt::AlignVCenter);
  // The validator lets a five-digit value past the longest delay through; hold it there.
  connect(delayEdit_, &QLineEdit::textEdited, this, [edit = delayEdit_](const QString& text) {
    // textEdited fires only for user edits and not for setText, so this clamp does not trigger
    // itself again; typing 70000 becomes 65535.
    if (text.toInt() > kDelayMax) edit->setText(QString::number(kDelayMax));
  });
}

QString CComboEditContainerElementUI::GetClass() const { return QStringLiteral("ComboEditContainerElement"); }

bool CComboEditContainerElementUI::SetAttribute(const QString& name, const QString& value) {
  const QString key = name.toLower();
  // Row images are accepted and ignored, so the base class never applies them to this row.
  if (key == QLatin1String("normalimage") || key == QLatin1String("hotimage") ||
      key == QLatin1String("selectedimage")) {
    return true;
  }
  return ListElementBase::SetAttribute(name, value);
}

void CComboEditContainerElementUI::keyPressEvent(QKeyEvent* event) {
  // Other keys keep the base class handling.
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    return ListElementBase::keyPressEvent(event);
  }
  // A disabled row takes the key without activating or notifying.
  if (!isEnabled()) return;
  // Activate runs before the notification, so listeners see the state it leaves.
  Activate();
  emit notify(notify_type::kReturn, 0, 0);
}

}  // namespace tavlin::ui
