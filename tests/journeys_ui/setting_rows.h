// The table of the window's settings that must survive a restart: one row per control, saying how the
// user changes it and where the choice shows (the control, the profile file or settings file, the
// product's memory). Rows shared by products come from the product catalogue, once for each product
// with the feature.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "program_run.h"

namespace tavlin::journeys {

// One place a choice shows; the value read, or nothing when it could not be read.
struct Reading {
  using Read = std::function<std::optional<int>(ProgramRun&)>;
  Reading() = default;
  Reading(Read reader, std::optional<int> chosen = std::nullopt)  // NOLINT: rows are written as braces
      : read(std::move(reader)), expected(chosen) {}

  Read read;  // null: the row has nothing there
  // The value chosen; none: the change must differ from what was there before it.
  std::optional<int> expected;
};

struct SettingRow {
  std::string name;  // names the row in failures and in the test's name
  // Null: the row changes nothing and reads what the rows before it left (the product's memory as a whole).
  std::function<void(ProgramRun&)> change;
  Reading shown;   // the control
  Reading file;    // the profile file (or the program's settings file)
  Reading device;  // the product's memory (or its audio chip)
  // A fault mended elsewhere keeps the row skipped, with this one-line note.
  const char* knownFault = nullptr;
};

// Every row, in the order the user makes the changes (a later row may depend on an earlier one: the
// speed of the mode chosen before it).
std::vector<SettingRow> SettingRows();

}  // namespace tavlin::journeys
