// Files the profile strip will not import: the user is told which file and why, and the mouse's
// profile folder is byte for byte what it was.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>

#include "files/storage.h"
#include "mouse_window.h"
#include "profiles/ui/device_profile_ui.h"
#include "prompt_answers.h"

namespace tavlin::devices {
namespace {

// Every file of `folder` with its bytes.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().string()] = profiles::ReadTextFile(entry.path());
  return files;
}

TEST(RefusedImport, AProfileImportOfAFileThatIsNoProfileSaysWhichAndWhyAndChangesNothing) {
  MouseWindow window;
  CTessaroUSBDevicePage* page = window.Open();
  ASSERT_NE(page, nullptr);
  profiles::ui::CDeviceProfileUI* strip = page->ProfileStrip();
  ASSERT_NE(strip, nullptr);
  auto owned = std::make_unique<Answers>();
  Answers* answers = owned.get();
  strip->SetPrompts(std::move(owned));
  QTemporaryDir files;
  ASSERT_TRUE(files.isValid());
  const std::filesystem::path folder = strip->ProfilePathAt(0).parent_path();
  const std::string shipped = profiles::ReadTextFile(profiles::TemplatePath("mouse"));

  const std::pair<const char*, std::string> refused[] = {
      {"notes.json", "shopping: milk, bread"},                     // not JSON
      {"cut.json", shipped.substr(0, shipped.size() / 2)},         // a profile cut short
      {"list.json", "[\"profilename\", \"profileUUID\"]"},         // JSON, but no profile
      {"nameless.json", "{\"profileUUID\": \"x\", \"Device\": []}"}  // a profile without its name
  };
  for (const auto& [name, bytes] : refused) {
    const QString path = files.filePath(QLatin1String(name));
    ASSERT_TRUE(profiles::WriteFileAtomically(path.toStdString(), bytes));
    const auto before = Snapshot(folder);
    const int count = strip->CountProfiles();
    answers->told.clear();
    answers->importFile = path;
    ClickControl(strip, QStringLiteral("device_import_btn"));

    ASSERT_EQ(answers->told.size(), 1u) << name;
    EXPECT_EQ(answers->told[0].toStdString(),
              std::string(name) + " was not imported: it is not a profile file, or it is cut short. "
                                  "Your profiles were left as they are.");
    EXPECT_EQ(strip->CountProfiles(), count) << name;
    EXPECT_EQ(Snapshot(folder), before) << name;
  }
}

}  // namespace
}  // namespace tavlin::devices
