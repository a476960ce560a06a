// Every setting the user makes in the window survives a restart: each row's control is changed through
// the real window, the program quits through the tray's Quit, and a new run on the same user data, with
// every product back at its factory settings, shows the choice in the control, keeps it in the file and
// puts it back in the product. One pair of runs serves every row; each row is a test of its own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <cctype>
#include <string>

#include "program_run.h"
#include "setting_rows.h"
#include "ui/text_table.h"

namespace tavlin::journeys {
namespace {

struct Observed {
  std::optional<int> before, chosen, restarted;
};

struct RowResult {
  Observed shown, file, device;
};

const std::vector<SettingRow>& Rows() {
  static const std::vector<SettingRow> rows = SettingRows();
  return rows;
}

std::optional<int> ReadIf(const Reading& reading, ProgramRun& run) {
  return reading.read ? reading.read(run) : std::nullopt;
}

bool Settled(const SettingRow& row, const RowResult& result, ProgramRun& run) {
  return ReadIf(row.file, run) == result.file.chosen && ReadIf(row.device, run) == result.device.chosen;
}

class SettingsSurviveARestart : public ::testing::TestWithParam<size_t> {
 public:
  static void SetUpTestSuite() {
    results_ = new std::vector<RowResult>(Rows().size());
    UserData data;
    {
      ProgramRun run(data);
      if (!run.Open()) return Fail("the first run did not show every product");
      for (size_t i = 0; i < Rows().size(); ++i) ChangeRow(Rows()[i], (*results_)[i], run);
      run.Quit();
    }
    ProgramRun run(data);
    if (!run.Open()) return Fail("the second run did not show every product");
    // The start puts the profiles back on the products at once; the audio chip may follow later. Rows
    // that never settle are told by their own checks.
    static_cast<void>(QTest::qWaitFor(
        [&] {
          for (size_t i = 0; i < Rows().size(); ++i)
            if (!Rows()[i].knownFault && !Settled(Rows()[i], (*results_)[i], run)) return false;
          return true;
        },
        ProgramRun::kWaitMs));
    for (size_t i = 0; i < Rows().size(); ++i) {
      const SettingRow& row = Rows()[i];
      RowResult& result = (*results_)[i];
      result.shown.restarted = ReadIf(row.shown, run);
      result.file.restarted = ReadIf(row.file, run);
      result.device.restarted = ReadIf(row.device, run);
    }
    run.Quit();
  }

  static void TearDownTestSuite() {
    delete results_;
    results_ = nullptr;
    // The language row leaves another language in the texts.
    ui::Texts().Load(QStringLiteral(TAVLIN_SOURCE_DIR "/data/Language/lan_en.xml"));
  }

 protected:
  static void Fail(const char* why) { failure_ = why; }

  static void ChangeRow(const SettingRow& row, RowResult& result, ProgramRun& run) {
    if (row.knownFault) return;
    SCOPED_TRACE(row.name);
    result.shown.before = ReadIf(row.shown, run);
    result.file.before = ReadIf(row.file, run);
    result.device.before = ReadIf(row.device, run);
    if (row.change) row.change(run);
    QCoreApplication::processEvents();
    result.shown.chosen = ReadIf(row.shown, run);
    result.file.chosen = ReadIf(row.file, run);
    result.device.chosen = ReadIf(row.device, run);
  }

  static void Check(const char* where, const SettingRow& row, const Reading& reading, const Observed& seen) {
    if (!reading.read) return;
    SCOPED_TRACE(where);
    ASSERT_TRUE(seen.chosen.has_value()) << "could not be read after the change";
    if (!row.change) {
      // Nothing to see change: only what the restart gives back.
    } else if (reading.expected) {
      EXPECT_EQ(*seen.chosen, *reading.expected) << "the change did not arrive";
    } else {
      EXPECT_NE(seen.chosen, seen.before) << "the change did not arrive";
    }
    EXPECT_EQ(seen.restarted, seen.chosen) << "not as chosen after the restart";
  }

  static std::vector<RowResult>* results_;
  static const char* failure_;
};

std::vector<RowResult>* SettingsSurviveARestart::results_ = nullptr;
const char* SettingsSurviveARestart::failure_ = nullptr;

TEST_P(SettingsSurviveARestart, InTheControlTheFileAndTheProduct) {
  const SettingRow& row = Rows()[GetParam()];
  if (row.knownFault) GTEST_SKIP() << row.knownFault;
  ASSERT_EQ(failure_, nullptr) << failure_;
  const RowResult& result = results_->at(GetParam());
  Check("the control", row, row.shown, result.shown);
  Check("the file", row, row.file, result.file);
  Check("the product", row, row.device, result.device);
}

std::vector<size_t> RowIndexes() {
  std::vector<size_t> indexes(Rows().size());
  for (size_t i = 0; i < indexes.size(); ++i) indexes[i] = i;
  return indexes;
}

std::string RowName(const ::testing::TestParamInfo<size_t>& info) {
  std::string name;
  for (const char ch : Rows()[info.param].name) {
    if (std::isalnum(static_cast<unsigned char>(ch))) {
      name += ch;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

INSTANTIATE_TEST_SUITE_P(Rows, SettingsSurviveARestart, ::testing::ValuesIn(RowIndexes()), RowName);

}  // namespace
}  // namespace tavlin::journeys
