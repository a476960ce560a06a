/*
 * Keeps the edited event list and the selected index together, so that every change leaves the
 * selection either empty or inside the list. Select, the insertions, MoveSelected and
 * RemoveSelected each update selected_ in the same step that changes events_. InsertAt and Assign
 * drop the selection, because the indexes it referred to may have shifted.
 */
#include "macros/macro_event_rows.h"

#include <cstddef>

namespace tavlin::macros {

void MacroEventRows::Assign(std::vector<MacroEvent> events) {
  events_ = std::move(events);
  selected_.reset();
}

void MacroEventRows::Select(std::optional<std::size_t> row) {
  selected_ = row && *row < events_.size() ? row : std::nullopt;
}

std::size_t MacroEventRows::InsertAfterSelection(const MacroEvent& event) {
  // With no selection the row goes to index 1, after row 0; with row 3 selected it goes to 4.
  const std::size_t at = events_.empty() ? 0 : selected_.value_or(0) + 1;
  events_.insert(events_.begin() + static_cast<std::ptrdiff_t>(at), event);
  selected_ = at;
  return at;
}

std::size_t MacroEventRows::InsertAfterSelection(std::span<const MacroEvent> events) {
  // An empty span inserts nothing and returns the selected row, or 0 when none is selected.
  std::size_t last = selected_.value_or(0);
  for (const MacroEvent& event : events) last = InsertAfterSelection(event);
  return last;
}

void MacroEventRows::InsertAt(std::size_t row, const MacroEvent& event) {
  const std::size_t at = row < events_.size() ? row : events_.size();
  events_.insert(events_.begin() + static_cast<std::ptrdiff_t>(at), event);
  selected_.reset();
}

std::optional<std::size_t> MacroEventRows::MoveSelected(RowMove move) {
  if (!selected_) return std::nullopt;
  const std::size_t from = *selected_;
  // selected_ is only ever set inside the list, so events_ is not empty here and last does not
  // wrap.
  const std::size_t last = events_.size() - 1;
  std::size_t to = from;
  switch (move) {
    case RowMove::kUp:
      to = from > 0 ? from - 1 : from;
      break;
    case RowMove::kDown:
      to = from < last ? from + 1 : from;
      break;
    case RowMove::kTop:
      to = 0;
      break;
    case RowMove::kBottom:
      to = last;
      break;
  }
  if (to == from) return std::nullopt;
  const MacroEvent moved = events_[from];
  // Erase, then insert at the target: moving row 1 to the bottom of 4 rows leaves 3 rows, and
  // inserting at 3 puts it at the end.
  events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(from));
  events_.insert(events_.begin() + static_cast<std::ptrdiff_t>(to), moved);
  selected_ = to;
  return to;
}

bool MacroEventRows::RemoveSelected() {
  if (!selected_) return false;
  events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(*selected_));
  if (events_.empty()) {
    selected_.reset();
  } else if (*selected_ >= events_.size()) {
    selected_ = events_.size() - 1;
  }
  return true;
}

void MacroEventRows::Clear() {
  events_.clear();
  selected_.reset();
}

bool MacroEventRows::SetDelay(std::size_t row, uint16_t delay) {
  if (row >= events_.size()) return false;
  events_[row].delay = delay;
  return true;
}

}  // namespace tavlin::macros
