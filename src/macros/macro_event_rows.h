// The event rows of the macro being edited, in replay order, with the row the user selected. The
// editor shows them; inserting, moving and removing rows happen here so the order rules are kept in
// one place and can be tested without a window.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "macros/macro_event.h"

namespace tavlin::macros {

enum class RowMove { kUp, kDown, kTop, kBottom };

class MacroEventRows {
 public:
  const std::vector<MacroEvent>& events() const { return events_; }
  std::size_t size() const { return events_.size(); }
  bool empty() const { return events_.empty(); }
  std::optional<std::size_t> selected() const { return selected_; }

  // New rows (a macro loaded); nothing selected.
  void Assign(std::vector<MacroEvent> events);
  // A row outside the list selects none.
  void Select(std::optional<std::size_t> row);

  // Inserted after the selected row, after row 0 when none is selected, at 0 in an empty list; the new
  // row becomes the selected one. Returns its index.
  std::size_t InsertAfterSelection(const MacroEvent& event);
  // Events inserted one after another, each after the one before (a click: press, then release).
  std::size_t InsertAfterSelection(std::span<const MacroEvent> events);
  // Inserted at `row` (at most the end); selects nothing.
  void InsertAt(std::size_t row, const MacroEvent& event);

  // Moves the selected row; the moved row stays selected. The new index, or none when nothing moved
  // (the top row up, the last row down, no row selected).
  std::optional<std::size_t> MoveSelected(RowMove move);
  // Removes the selected row; the row that takes its place (or the new last row) becomes selected.
  // False when none was selected.
  bool RemoveSelected();
  void Clear();

  bool SetDelay(std::size_t row, uint16_t delay);
  MacroEvent* At(std::size_t row) { return row < events_.size() ? &events_[row] : nullptr; }

 private:
  std::vector<MacroEvent> events_;
  std::optional<std::size_t> selected_;
};

}  // namespace tavlin::macros
