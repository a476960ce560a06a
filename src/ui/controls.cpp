/*
 * Gives page code one set of free functions that read and change Qt widgets by kind, so callers
 * need not know whether a control is a label, button, edit, slider, combo, stacked widget or tab
 * widget. Each function tests the control with qobject_cast in a fixed order and acts on the first
 * match. A null control makes every function do nothing or return an empty value, null or -1. Text
 * and tool tips can be language keys, stored in a property beside the translated text. Background
 * picture and colours are kept as properties and merged into the control's own style sheet
 * whenever one changes, and container helpers count only the widget items of a box layout.
 */
#include "ui/controls.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <memory>
#include <vector>

#include "ui/resource_index.h"
#include "ui/text_table.h"

namespace tavlin::ui {

// Root is matched first because findChild searches only descendants; findChild walks the whole
// subtree and returns the first widget it meets when several share the name.
QWidget* FindControl(QWidget* root, const QString& name) {
  if (!root || name.isEmpty()) return nullptr;
  if (root->objectName() == name) return root;
  return root->findChild<QWidget*>(name);
}

namespace {
// Writes to the widget's natural text slot without touching the language key; SetText is the
// public entry that also records the key.
void SetPlainText(QWidget* c, const QString& text) {
  if (auto* label = qobject_cast<QLabel*>(c)) return label->setText(text);
  if (auto* button = qobject_cast<QAbstractButton*>(c)) return button->setText(text);
  if (auto* edit = qobject_cast<QLineEdit*>(c)) return edit->setText(text);
  if (auto* rich = qobject_cast<QTextEdit*>(c)) return rich->setPlainText(text);
  if (auto* plain = qobject_cast<QPlainTextEdit*>(c)) return plain->setPlainText(text);
  if (auto* group = qobject_cast<QGroupBox*>(c)) return group->setTitle(text);
  // A non-editable combo has no free text to set, so the text is dropped and the combo keeps
  // showing its current item.
  if (auto* combo = qobject_cast<QComboBox*>(c)) {
    if (combo->isEditable()) combo->setEditText(text);
    return;
  }
  // Any other widget gets a declared or dynamic "text" property, which Text() reads back through
  // the same fallback.
  c->setProperty("text", text);
}

// Background and text colours live in a style sheet of the control's own, rebuilt from
// its properties so that setting one keeps the others.
QString ColorText(quint32 argb) {
  // Example: 0x80FF0000 becomes "rgba(255,0,0,128)".
  return QStringLiteral("rgba(%1,%2,%3,%4)")
      .arg((argb >> 16) & 0xFF)
      .arg((argb >> 8) & 0xFF)
      .arg(argb & 0xFF)
      .arg((argb >> 24) & 0xFF);
}

// Rebuilds from all three stored properties, so SetBkColor after SetBkImage keeps the border-image
// rule. The image path goes through Skin().ResolveFile before it is put in url(). The result
// replaces any style sheet set on the control elsewhere.
void RebuildLocalStyle(QWidget* c) {
  QString rules;
  const QString image = c->property("bkimage").toString();
  if (!image.isEmpty())
    rules +=
        QStringLiteral("border-image: url(\"%1\") 0 0 0 0 stretch stretch;").arg(Skin().ResolveFile(image));
  // A stored 0, or a missing property that toUInt reads as 0, adds no rule; this is how callers
  // remove a colour.
  const quint32 bk = c->property("bkcolor").toUInt();
  if (bk != 0) rules += QStringLiteral("background-color: %1;").arg(ColorText(bk));
  const quint32 fg = c->property("textcolor").toUInt();
  if (fg != 0) rules += QStringLiteral("color: %1;").arg(ColorText(fg));
  // Without WA_StyledBackground a plain QWidget does not paint a style-sheet background.
  c->setAttribute(Qt::WA_StyledBackground, true);
  // With a name, the #name selector ties the rules to this object; an unnamed control gets the
  // bare declarations.
  const QString selector = c->objectName().isEmpty() ? QString() : QStringLiteral("#%1").arg(c->objectName());
  // No rules at all clear the style sheet.
  c->setStyleSheet(rules.isEmpty()
                       ? QString()
                       : (selector.isEmpty() ? rules : selector + QStringLiteral("{") + rules + "}"));
}

// Null when the container has no layout or a layout that is not a box layout (a grid, for
// example), which makes InsertChild and AddChild fail.
QBoxLayout* BoxOf(QWidget* container) { return qobject_cast<QBoxLayout*>(container->layout()); }
}  // namespace

// Stores the key, or an invalid QVariant that removes any earlier key, so the property holds a key
// only while the shown text is that key's translation.
void SetText(QWidget* control, const QString& text, bool isKey) {
  if (!control) return;
  control->setProperty(kTextKeyProperty, isKey ? QVariant(text) : QVariant());
  SetPlainText(control, isKey ? Texts().Translate(text) : text);
}

// Returns what is shown, which is the translation rather than the key; a combo gives its current
// text.
QString Text(QWidget* c) {
  if (!c) return {};
  if (auto* label = qobject_cast<QLabel*>(c)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(c)) return button->text();
  if (auto* edit = qobject_cast<QLineEdit*>(c)) return edit->text();
  if (auto* rich = qobject_cast<QTextEdit*>(c)) return rich->toPlainText();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(c)) return plain->toPlainText();
  if (auto* group = qobject_cast<QGroupBox*>(c)) return group->title();
  if (auto* combo = qobject_cast<QComboBox*>(c)) return combo->currentText();
  return c->property("text").toString();
}

// Same key handling as SetText, kept under kTipKeyProperty.
void SetToolTip(QWidget* control, const QString& tip, bool isKey) {
  if (!control) return;
  control->setProperty(kTipKeyProperty, isKey ? QVariant(tip) : QVariant());
  control->setToolTip(isKey ? Texts().Translate(tip) : tip);
}

void SetVisible(QWidget* control, bool visible) {
  if (control) control->setVisible(visible);
}
// isHidden reads the control's own flag, so a control inside a hidden parent still counts as
// visible here, where isVisible would report false.
bool IsVisible(QWidget* control) { return control && !control->isHidden(); }
void SetEnabled(QWidget* control, bool enabled) {
  if (control) control->setEnabled(enabled);
}

// An empty path drops the border-image rule on rebuild.
void SetBkImage(QWidget* control, const QString& path) {
  if (!control) return;
  control->setProperty("bkimage", path);
  RebuildLocalStyle(control);
}
QString BkImage(QWidget* control) { return control ? control->property("bkimage").toString() : QString(); }

void SetBkColor(QWidget* control, quint32 argb) {
  if (!control) return;
  control->setProperty("bkcolor", argb);
  RebuildLocalStyle(control);
}
quint32 BkColor(QWidget* control) { return control ? control->property("bkcolor").toUInt() : 0; }

void SetTextColor(QWidget* control, quint32 argb) {
  if (!control) return;
  control->setProperty("textcolor", argb);
  RebuildLocalStyle(control);
}

void SetFixedSize(QWidget* control, int width, int height) {
  if (control) control->setFixedSize(width, height);
}
void SetPos(QWidget* control, int x, int y) {
  if (control) control->move(x, y);
}

void SetUserData(QWidget* control, const QString& data) {
  if (control) control->setProperty("userdata", data);
}
QString UserData(QWidget* control) { return control ? control->property("userdata").toString() : QString(); }

// Only buttons take part; any other widget is ignored.
void SetSelected(QWidget* option, bool selected, bool notify) {
  auto* button = qobject_cast<QAbstractButton*>(option);
  if (!button) return;
  // A silent selection is silent for the whole group: the option it clears says nothing either.
  QList<QAbstractButton*> members{button};
  // Inside a QButtonGroup every member is blocked, because checking one exclusive member unchecks
  // the previous one, and that member would signal too.
  if (button->group()) members = button->group()->buttons();
  // The blockers live until the function returns, so the signals come back right after setChecked.
  std::vector<std::unique_ptr<QSignalBlocker>> blockers;
  if (!notify)
    for (QAbstractButton* member : members) blockers.push_back(std::make_unique<QSignalBlocker>(member));
  button->setChecked(selected);
}
bool IsSelected(QWidget* option) {
  auto* button = qobject_cast<QAbstractButton*>(option);
  return button && button->isChecked();
}
// Reads the "group" property set from the layout, not the button's QButtonGroup.
QString Group(QWidget* option) { return option ? option->property("group").toString() : QString(); }

// Sliders, progress bars and spin boxes apply their own range rules to the value; an edit gets the
// decimal digits and any other widget is left unchanged.
void SetValue(QWidget* c, int value) {
  if (auto* slider = qobject_cast<QAbstractSlider*>(c)) return slider->setValue(value);
  if (auto* progress = qobject_cast<QProgressBar*>(c)) return progress->setValue(value);
  if (auto* spin = qobject_cast<QSpinBox*>(c)) return spin->setValue(value);
  if (auto* edit = qobject_cast<QLineEdit*>(c)) return edit->setText(QString::number(value));
}

int Value(QWidget* c) {
  if (auto* slider = qobject_cast<QAbstractSlider*>(c)) return slider->value();
  if (auto* progress = qobject_cast<QProgressBar*>(c)) return progress->value();
  if (auto* spin = qobject_cast<QSpinBox*>(c)) return spin->value();
  // toInt gives 0 for empty or non-numeric text, so 0 also stands for "no number".
  if (auto* edit = qobject_cast<QLineEdit*>(c)) return edit->text().trimmed().toInt();
  return 0;
}

// Edits get no range here; their limits come from their own validator.
void SetRange(QWidget* c, int minimum, int maximum) {
  if (auto* slider = qobject_cast<QAbstractSlider*>(c)) return slider->setRange(minimum, maximum);
  if (auto* progress = qobject_cast<QProgressBar*>(c)) return progress->setRange(minimum, maximum);
  if (auto* spin = qobject_cast<QSpinBox*>(c)) return spin->setRange(minimum, maximum);
}

// setCurrentIndex already emits currentIndexChanged when the index changes, whatever notify says;
// notify adds activated, the user-choice signal, and sends it even when the index stays the same.
void SetCurSel(QWidget* c, int index, bool notify) {
  auto* combo = qobject_cast<QComboBox*>(c);
  if (!combo) return;
  combo->setCurrentIndex(index);
  if (notify) emit combo->activated(index);
}
// -1 both for a non-combo and for an empty selection.
int CurSel(QWidget* c) {
  auto* combo = qobject_cast<QComboBox*>(c);
  return combo ? combo->currentIndex() : -1;
}

// Stacked and tab widgets count pages. Otherwise only layout items that hold a widget count, so
// [label, stretch, button] gives 2, and nested layouts and their widgets are left out.
int ChildCount(QWidget* c) {
  if (auto* stack = qobject_cast<QStackedWidget*>(c)) return stack->count();
  if (auto* tabs = qobject_cast<QTabWidget*>(c)) return tabs->count();
  if (c && c->layout()) {
    int count = 0;
    for (int i = 0; i < c->layout()->count(); ++i) count += c->layout()->itemAt(i)->widget() ? 1 : 0;
    return count;
  }
  return 0;
}

QWidget* ChildAt(QWidget* c, int index) {
  if (auto* stack = qobject_cast<QStackedWidget*>(c)) return stack->widget(index);
  if (auto* tabs = qobject_cast<QTabWidget*>(c)) return tabs->widget(index);
  if (!c || !c->layout() || index < 0) return nullptr;
  // n advances only on widget items because `w &&` short-circuits; in [label, stretch, button]
  // index 1 reaches the button at layout position 2.
  for (int i = 0, n = 0; i < c->layout()->count(); ++i) {
    QWidget* w = c->layout()->itemAt(i)->widget();
    if (w && n++ == index) return w;
  }
  return nullptr;
}

// Scans through ChildAt, so the cost grows with the square of the child count; -1 when the child
// is absent, null or the container has no children.
int IndexOfChild(QWidget* c, QWidget* child) {
  for (int i = 0, n = ChildCount(c); i < n; ++i)
    if (ChildAt(c, i) == child) return i;
  return -1;
}

bool InsertChild(QWidget* c, int index, QWidget* child) {
  if (!c || !child) return false;
  if (auto* stack = qobject_cast<QStackedWidget*>(c)) return stack->insertWidget(index, child) >= 0;
  if (auto* tabs = qobject_cast<QTabWidget*>(c)) return tabs->insertTab(index, child, QString()) >= 0;
  QBoxLayout* box = BoxOf(c);
  if (!box) return false;
  // The widget position among widgets, translated to a layout position (stretches and
  // spacers are kept where they are).
  int layoutIndex = box->count();
  // A negative index, or one at or past the widget count, leaves layoutIndex at the very end,
  // after any trailing stretch. AddChild behaves differently here.
  if (index >= 0) {
    for (int i = 0, n = 0; i < box->count(); ++i) {
      if (!box->itemAt(i)->widget()) continue;
      // Example: [A, stretch, B] with index 1 finds B at layout position 2, so the new widget
      // lands between the stretch and B.
      if (n++ == index) {
        layoutIndex = i;
        break;
      }
    }
  }
  // Adding the widget to the layout reparents it to the container.
  box->insertWidget(layoutIndex, child);
  return true;
}

bool AddChild(QWidget* c, QWidget* child) {
  // Stacked and tab widgets append a page; a tab gets an empty title.
  if (auto* stack = qobject_cast<QStackedWidget*>(c)) return stack->addWidget(child) >= 0;
  if (auto* tabs = qobject_cast<QTabWidget*>(c)) return tabs->addTab(child, QString()) >= 0;
  // Containers usually end in a stretch; a new child goes before it.
  QBoxLayout* box = c ? BoxOf(c) : nullptr;
  if (!box || !child) return false;
  int at = box->count();
  while (at > 0 && !box->itemAt(at - 1)->widget() && box->itemAt(at - 1)->spacerItem()) --at;
  box->insertWidget(at, child);
  return true;
}

bool RemoveChild(QWidget* c, QWidget* child) {
  // Checking membership first means a widget that is not a counted child is never deleted; a null
  // container or child fails here.
  if (IndexOfChild(c, child) < 0) return false;
  // A stacked widget drops the page before the child is destroyed.
  if (auto* stack = qobject_cast<QStackedWidget*>(c)) stack->removeWidget(child);
  // The child is destroyed, so callers must not use the pointer afterwards.
  delete child;
  return true;
}

// Containers without pages are ignored.
void SelectPage(QWidget* c, int index) {
  if (auto* stack = qobject_cast<QStackedWidget*>(c)) stack->setCurrentIndex(index);
  if (auto* tabs = qobject_cast<QTabWidget*>(c)) tabs->setCurrentIndex(index);
}
int CurrentPage(QWidget* c) {
  if (auto* stack = qobject_cast<QStackedWidget*>(c)) return stack->currentIndex();
  if (auto* tabs = qobject_cast<QTabWidget*>(c)) return tabs->currentIndex();
  return -1;
}

}  // namespace tavlin::ui
