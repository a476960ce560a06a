// The language choice: which language a start picks, what a missing or broken table shows, and that
// a switch re-texts open windows and is remembered.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>

#include "app/language_choice.h"
#include "ui/controls.h"
#include "ui/text_table.h"

namespace tavlin::app {
namespace {

// The shipped data folder in the source tree: SetUp copies from it, and TearDown reloads English
// from it.
const QString kShipped = QStringLiteral(TAVLIN_SOURCE_DIR "/data/");
// Row names in Language.config, matched by IndexOf; they also serve as the system locale that is
// passed in.
constexpr char kChinese[] = "zh_CN";
constexpr char kEnglish[] = "en_US";

// The shipped languages in a folder of the test's own, where files can be broken.
class LanguageFolder : public ::testing::Test {
 protected:
  // Each test gets a fresh temporary folder holding Language.config and both tables, so it can
  // delete or overwrite them without touching the shipped files; english_ and chinese_ are loaded
  // from the shipped copies as reference texts.
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("Language")));
    ASSERT_TRUE(QFile::copy(kShipped + "DefaultData/Language.config", ConfigFile()));
    for (const char* table : {"lan_en.xml", "lan_cn.xml"})
      ASSERT_TRUE(QFile::copy(kShipped + "Language/" + table, TableFile(QLatin1String(table))));
    ASSERT_TRUE(english_.Load(kShipped + "Language/lan_en.xml"));
    ASSERT_TRUE(chinese_.Load(kShipped + "Language/lan_cn.xml"));
  }
  // Apply changes the process-wide text table, so English is reloaded here; otherwise a later test
  // would start in Chinese.
  void TearDown() override { ui::Texts().Load(kShipped + "Language/lan_en.xml"); }

  QString ConfigFile() const { return folder_.filePath(QStringLiteral("Language.config")); }
  QString TableFile(const QString& name) const { return folder_.filePath(QStringLiteral("Language/") + name); }
  QString SettingsFile() const { return folder_.filePath(QStringLiteral("settings.ini")); }
  // The three paths LanguageChoice is given: the config file, the table folder and the settings
  // file, all inside the temporary folder.
  LanguagePlaces Places() const { return {ConfigFile(), folder_.filePath(QStringLiteral("Language")), SettingsFile()}; }

  // A linear search of the rows by name; on no match it records a non-fatal failure and returns
  // -1, which then fails the comparison it feeds.
  static int IndexOf(const LanguageChoice& choice, const char* name) {
    for (size_t i = 0; i < choice.Rows().size(); ++i)
      if (choice.Rows()[i].name == QLatin1String(name)) return static_cast<int>(i);
    ADD_FAILURE() << name << " is not in Language.config";
    return -1;
  }
  // The temporary QSettings writes the value to the INI file when it is destroyed at the end of
  // the statement, so a LanguageChoice built afterwards reads it.
  void SaveSetting(const QVariant& value) const {
    QSettings(SettingsFile(), QSettings::IniFormat).setValue(QLatin1String(kLanguageSetting), value);
  }
  // Truncate makes the new bytes replace the copied table completely.
  void WriteTable(const QString& name, const QByteArray& content) const {
    QFile file(TableFile(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
  }

  QTemporaryDir folder_;
  ui::TextTable english_;
  ui::TextTable chinese_;
};

struct StartCase {
  const char* what;
  QVariant saved;  // the "LANGUAGE" setting; invalid: none
  const char* systemLocale;
  const char* expected;
};

// Saved numbers are 1033 for English and 2052 for Chinese. A saved one wins over the locale, an
// unknown number falls back to English, and a non-number counts as no setting, so the zh_CN locale
// decides. Any zh_ locale picks Chinese, and a locale with no table picks English.
TEST_F(LanguageFolder, AStartPicksTheSavedLanguageElseTheSystemsWhenWeSpeakItElseEnglish) {
  const StartCase cases[] = {
      {"first start, Chinese system", QVariant(), "zh_CN", kChinese},
      {"first start, Chinese of Singapore", QVariant(), "zh_SG", kChinese},
      {"first start, British English", QVariant(), "en_GB", kEnglish},
      {"first start, German: no German table", QVariant(), "de_DE", kEnglish},
      {"first start, no locale", QVariant(), "C", kEnglish},
      {"saved English wins over the system", 1033, "zh_CN", kEnglish},
      {"saved Chinese wins over the system", 2052, "en_US", kChinese},
      {"saved number no language has", 9999, "fr_FR", kEnglish},
      {"saved value not a number", QStringLiteral("chinese"), "zh_CN", kChinese},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing the settings file on each pass stops a case from inheriting the previous case's
    // saved value.
    QFile::remove(SettingsFile());
    if (c.saved.isValid()) SaveSetting(c.saved);
    const LanguageChoice choice(Places(), QLatin1String(c.systemLocale));
    EXPECT_EQ(choice.SavedIndex(), IndexOf(choice, c.expected));
  }
}

TEST_F(LanguageFolder, AChineseSystemStartsInEnglishWhenTheChineseTableIsMissing) {
  // With the Chinese table gone, the zh_CN locale must not pick a language that has nothing to
  // show.
  ASSERT_TRUE(QFile::remove(TableFile(QStringLiteral("lan_cn.xml"))));
  const LanguageChoice choice(Places(), QStringLiteral("zh_CN"));
  EXPECT_EQ(choice.SavedIndex(), IndexOf(choice, kEnglish));
}

// The label is registered by key through SetText and SetToolTip, so Apply is expected to re-text
// it in place, both its text and its tooltip.
TEST_F(LanguageFolder, ASwitchRetextsOpenWindowsAndIsRememberedForTheNextStart) {
  QLabel window;
  ui::SetText(&window, QStringLiteral("confirm_btn_text"), true);
  ui::SetToolTip(&window, QStringLiteral("closebtn_tip"), true);
  window.show();

  LanguageChoice choice(Places(), QStringLiteral("en_US"));
  ASSERT_TRUE(choice.Apply(IndexOf(choice, kChinese)));
  EXPECT_EQ(window.text(), chinese_.Translate(QStringLiteral("confirm_btn_text")));
  EXPECT_NE(window.text(), english_.Translate(QStringLiteral("confirm_btn_text")));
  EXPECT_EQ(window.toolTip(), chinese_.Translate(QStringLiteral("closebtn_tip")));
  // Apply returns false when the index is already the current language, and it changes nothing.
  EXPECT_FALSE(choice.Apply(IndexOf(choice, kChinese)));  // already current

  // A second LanguageChoice stands in for the next start and reads the setting that Apply wrote.
  const LanguageChoice nextStart(Places(), QStringLiteral("en_US"));
  EXPECT_EQ(nextStart.SavedIndex(), IndexOf(nextStart, kChinese));

  ASSERT_TRUE(choice.Apply(IndexOf(choice, kEnglish)));
  EXPECT_EQ(window.text(), english_.Translate(QStringLiteral("confirm_btn_text")));
  // Switching back stores 1033, the English number also used in the start cases.
  EXPECT_EQ(QSettings(SettingsFile(), QSettings::IniFormat).value(QLatin1String(kLanguageSetting)).toInt(), 1033);
}

struct BadTableCase {
  const char* what;
  std::optional<QByteArray> content;  // nothing: the file is missing
};

// For each broken form of lan_cn.xml, Apply still reports a switch, but every English key must
// translate to its English words rather than to the raw key.
TEST_F(LanguageFolder, AMissingOrBrokenTableShowsEnglishNeverKeys) {
  const BadTableCase cases[] = {
      {"missing", std::nullopt},
      {"empty", QByteArray()},
      {"cut off", QByteArray("<?xml version=\"1.0\"?><Language><Text key=\"confirm_btn_text\">X</Te")},
      {"not XML", QByteArray("\x89PNG\r\n\x1a\n garbage")},
  };
  for (const BadTableCase& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(TableFile(QStringLiteral("lan_cn.xml")));
    // A nullopt content leaves the file removed, which gives the "missing" case.
    if (c.content) WriteTable(QStringLiteral("lan_cn.xml"), *c.content);
    LanguageChoice choice(Places(), QStringLiteral("en_US"));
    ASSERT_TRUE(choice.Apply(IndexOf(choice, kChinese)));
    for (const QString& key : english_.Keys()) ASSERT_EQ(ui::Texts().Translate(key), english_.Translate(key)) << key.toStdString();
  }
}

// A table with a single entry: that key shows the Chinese words, and every key it lacks falls back
// to English.
TEST_F(LanguageFolder, AKeyTheTableLacksShowsItsEnglishWords) {
  WriteTable(QStringLiteral("lan_cn.xml"),
             QStringLiteral("<Language><Text key=\"cancel_btn_text\">取消</Text></Language>").toUtf8());
  LanguageChoice choice(Places(), QStringLiteral("en_US"));
  ASSERT_TRUE(choice.Apply(IndexOf(choice, kChinese)));
  EXPECT_EQ(ui::Texts().Translate(QStringLiteral("cancel_btn_text")), QStringLiteral("取消"));
  EXPECT_EQ(ui::Texts().Translate(QStringLiteral("confirm_btn_text")), english_.Translate(QStringLiteral("confirm_btn_text")));
}

// Without Language.config there are no rows, so Apply of SavedIndex is refused, the texts stay
// English and no settings file is created.
TEST_F(LanguageFolder, WithoutLanguageConfigNothingIsAppliedAndTheTextsStay) {
  ASSERT_TRUE(QFile::remove(ConfigFile()));
  // English is loaded explicitly, so the unchanged-text check does not rest on what an earlier
  // test left behind.
  ui::Texts().Load(kShipped + "Language/lan_en.xml");
  LanguageChoice choice(Places(), QStringLiteral("zh_CN"));
  EXPECT_FALSE(choice.Apply(choice.SavedIndex()));
  EXPECT_EQ(ui::Texts().Translate(QStringLiteral("confirm_btn_text")), english_.Translate(QStringLiteral("confirm_btn_text")));
  EXPECT_FALSE(QFile::exists(SettingsFile()));
}

}  // namespace
}  // namespace tavlin::app
