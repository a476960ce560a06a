#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace tavlin::ui {

// Operations on named controls. Every function accepts a null control and then does
// nothing (getters return an empty value), so a page whose layout lacks a control keeps
// working.

// The control named `name` at or below `root` (root itself included); null when absent.
QWidget* FindControl(QWidget* root, const QString& name);
template <typename T>
T* FindControlAs(QWidget* root, const QString& name) {
  return qobject_cast<T*>(FindControl(root, name));
}

// Text of labels, buttons, edits, rich edits, group boxes and combos. With `isKey` the text
// is a language key: the control shows its translation and keeps the key for language changes.
void SetText(QWidget* control, const QString& text, bool isKey = false);
QString Text(QWidget* control);
void SetToolTip(QWidget* control, const QString& tip, bool isKey = false);
void SetVisible(QWidget* control, bool visible);
bool IsVisible(QWidget* control);  // the control's own visibility flag
void SetEnabled(QWidget* control, bool enabled);

// Background picture (skin-relative or absolute path; empty removes it), background colour
// and text colour (0xAARRGGBB; 0 removes the colour).
void SetBkImage(QWidget* control, const QString& path);
QString BkImage(QWidget* control);
void SetBkColor(QWidget* control, quint32 argb);
quint32 BkColor(QWidget* control);
void SetTextColor(QWidget* control, quint32 argb);

void SetFixedSize(QWidget* control, int width, int height);
void SetPos(QWidget* control, int x, int y);

void SetUserData(QWidget* control, const QString& data);
QString UserData(QWidget* control);

// Option (check or radio) buttons. Without `notify` no "selectchanged" is sent.
void SetSelected(QWidget* option, bool selected, bool notify = true);
bool IsSelected(QWidget* option);
// The group name of an option ("group" attribute of the layout).
QString Group(QWidget* option);

// Slider, progress and edit values; edits accept digits only through their own validator.
void SetValue(QWidget* control, int value);
int Value(QWidget* control);
void SetRange(QWidget* control, int minimum, int maximum);

// Combo selection; -1 when nothing is selected.
void SetCurSel(QWidget* combo, int index, bool notify = false);
int CurSel(QWidget* combo);

// Children of containers: tab layouts (stacked widgets) count pages, other containers
// count the widgets of their layout.
int ChildCount(QWidget* container);
QWidget* ChildAt(QWidget* container, int index);
int IndexOfChild(QWidget* container, QWidget* child);
bool AddChild(QWidget* container, QWidget* child);
bool InsertChild(QWidget* container, int index, QWidget* child);
bool RemoveChild(QWidget* container, QWidget* child);  // deletes the child
// Tab layouts: the page shown.
void SelectPage(QWidget* tabLayout, int index);
int CurrentPage(QWidget* tabLayout);

}  // namespace tavlin::ui
