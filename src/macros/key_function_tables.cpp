/*
 * Maps a function index to the combo table the key page lists for it. Functions without a fixed
 * table get an empty span, so any row lookup into it finds nothing.
 */
#include "macros/key_function_tables.h"

namespace tavlin::macros {

std::span<const AssignmentRow> FunctionTable(KeyFunction function) {
  switch (function) {
    case KeyFunction::kMouseButton:
      return kMouseButtonTable;
    case KeyFunction::kDpiAction:
      return kDpiActionTable;
    case KeyFunction::kMedia:
      return kMediaTable;
    case KeyFunction::kSystem:
      return kSystemTable;
    case KeyFunction::kComboKey:
      return kComboKeyTable;
    default:
      return {};
  }
}

}  // namespace tavlin::macros
