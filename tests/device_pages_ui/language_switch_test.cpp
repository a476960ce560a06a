// The language switch through the real window: with each product attached, every text of the main
// window, the product's page (all of its panels, shown or not) and the windows it opens is read
// back after the switch and compared with the shipped tables: keyed texts show the chosen
// language's words, and no key and no English words show through.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <string>

#include "app/about_wnd.h"
#include "app/language_choice.h"
#include "devices/device_class_table.h"
#include "lighting/ui/colour_select_wnd.h"
#include "product_window.h"
#include "ui/message_box.h"
#include "ui/text_table.h"
#include "update/ui/set_wnd.h"

namespace tavlin::devices {
namespace {

const QString kShipped = QStringLiteral(TAVLIN_SOURCE_DIR "/data/");

ui::TextTable Shipped(const char* file) {
  ui::TextTable table;
  EXPECT_TRUE(table.Load(kShipped + "Language/" + file));
  return table;
}

// What a control shows: its text for labels, buttons and group boxes (edits hold the user's data).
std::optional<QString> ShownText(QWidget* w) {
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(w)) return group->title();
  return std::nullopt;
}

// Reads back every text under a window and lists what is wrong with it.
class TextAudit {
 public:
  explicit TextAudit(const ui::TextTable& expected) : expected_(expected), english_(Shipped("lan_en.xml")) {
    // English words that the language says otherwise everywhere must not show in it ("End" the key
    // stays "End" while "End" the macro button does not).
    QSet<QString> kept;
    for (const QString& key : english_.Keys()) {
      keys_.insert(key);
      (expected_.Translate(key) == english_.Translate(key) ? kept : englishOnly_).insert(english_.Translate(key));
    }
    englishOnly_ -= kept;
    for (const QString& key : expected_.Keys())
      for (const QString& word : LatinWords(expected_.Translate(key))) latinInTable_.insert(word);
  }

  // Words the table does not use either: in a language without Latin letters, English literals.
  void RefuseOtherLatinWords() { refuseLatin_ = true; }

  void Walk(QWidget* root) {
    Check(root);
    for (QWidget* w : root->findChildren<QWidget*>()) Check(w);
  }
  std::string Problems() const { return problems_.join(QLatin1Char('\n')).toStdString(); }
  int Checked() const { return checked_; }

 private:
  void Check(QWidget* w) {
    if (UserData().contains(w->objectName())) return;
    const QString where = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (const std::optional<QString> text = ShownText(w); text && !text->trimmed().isEmpty())
      CheckText(where, *text, w->property(ui::kTextKeyProperty));
    if (!w->toolTip().isEmpty()) CheckTip(where + " (tip)", w->toolTip(), w->property(ui::kTipKeyProperty));
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
      for (int i = 0; i < combo->count(); ++i)
        CheckText(where + QStringLiteral(" item %1").arg(i), combo->itemText(i), combo->itemData(i, ui::kItemTextKeyRole));
    }
  }

  // A key button's tip tells its name, then what it does.
  void CheckTip(const QString& where, const QString& tip, const QVariant& key) {
    const QString name = key.isValid() ? expected_.Translate(key.toString()) : QString();
    if (name.isEmpty() || tip == name) return CheckText(where, tip, key);
    ++checked_;
    if (!tip.startsWith(name + QStringLiteral(": "))) problems_ << where + ": shows \"" + tip + "\" for " + key.toString();
    else CheckText(where, tip.mid(name.size() + 2), QVariant());
  }

  void CheckText(const QString& where, const QString& text, const QVariant& key) {
    ++checked_;
    if (key.isValid() && !key.toString().isEmpty()) {
      if (text != expected_.Translate(key.toString()))
        problems_ << where + ": shows \"" + text + "\" for " + key.toString();
      return;
    }
    if (keys_.contains(text)) problems_ << where + ": shows the key " + text;
    else if (englishOnly_.contains(text)) problems_ << where + ": shows English \"" + text + "\"";
    else if (refuseLatin_)
      for (const QString& word : LatinWords(text))
        if (!latinInTable_.contains(word)) problems_ << where + ": shows \"" + text + "\", not from the table";
  }

  // Controls that show names the user gave (profile names).
  static const QSet<QString>& UserData() {
    static const QSet<QString> names{QStringLiteral("device_profile_combo"), QStringLiteral("device_page_profile"),
                                     QStringLiteral("device_profile_name_edit")};
    return names;
  }

  static QStringList LatinWords(const QString& text) {
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
    QStringList words;
    for (auto it = word.globalMatch(text); it.hasNext();) words << it.next().captured();
    return words;
  }

  const ui::TextTable& expected_;
  ui::TextTable english_;
  QSet<QString> keys_;
  QSet<QString> englishOnly_;
  QSet<QString> latinInTable_;
  bool refuseLatin_ = false;
  QStringList problems_;
  int checked_ = 0;
};

struct ProductCase {
  const char* what;
  sim::Product product;
  size_t classRow;
};

class LanguageSwitch : public ::testing::TestWithParam<ProductCase> {
 protected:
  void TearDown() override { ui::Texts().Load(kShipped + "Language/lan_en.xml"); }

  app::LanguagePlaces Places() const {
    return {kShipped + "DefaultData/Language.config", kShipped + "Language",
            settings_.filePath(QStringLiteral("settings.ini"))};
  }
  static int IndexOf(const app::LanguageChoice& choice, const char* name) {
    for (size_t i = 0; i < choice.Rows().size(); ++i)
      if (choice.Rows()[i].name == QLatin1String(name)) return static_cast<int>(i);
    return -1;
  }
  // The settings window's choice: message 3089 to the main window.
  static void Choose(ProductWindow& window, app::LanguageChoice& choice, int index) {
    window.Window().PostMessage(app::CMainWnd::Message::kLanguageChosen, index);
    ASSERT_TRUE(QTest::qWaitFor([&] { return choice.Current() == index; }, ProductWindow::kWaitMs));
  }

  QTemporaryDir settings_;
};

TEST_P(LanguageSwitch, EveryTextOfTheWindowAndThePageFollowsTheChosenLanguage) {
  ProductWindow window(GetParam().product, GetParam().classRow);
  app::LanguageChoice choice(Places(), QStringLiteral("en_US"));
  window.Window().applyLanguage = [&choice](int index) { choice.Apply(index < 0 ? choice.SavedIndex() : index); };
  window.Window().languageIndex = [&choice] { return choice.Current(); };
  CTessaroUSBDevicePage* page = window.Open();
  ASSERT_NE(page, nullptr);
  const int english = IndexOf(choice, "en_US");
  const int chinese = IndexOf(choice, "zh_CN");
  ASSERT_EQ(choice.Current(), english);
  app::CAboutWnd about(&window.Window());
  about.SetVersionLine();
  about.show();

  const ui::TextTable chineseTable = Shipped("lan_cn.xml");
  Choose(window, choice, chinese);
  TextAudit inChinese(chineseTable);
  inChinese.RefuseOtherLatinWords();
  inChinese.Walk(&window.Window());
  inChinese.Walk(&about);
  EXPECT_EQ(inChinese.Problems(), "");
  EXPECT_GT(inChinese.Checked(), 50);
  // Texts put together from pieces are built again.
  EXPECT_TRUE(ui::Text(ui::FindControl(about.Root(), QStringLiteral("software_ver_label")))
                  .startsWith(chineseTable.Translate(QStringLiteral("software_rev_text"))));

  const ui::TextTable englishTable = Shipped("lan_en.xml");
  Choose(window, choice, english);
  TextAudit inEnglish(englishTable);
  inEnglish.Walk(&window.Window());
  inEnglish.Walk(&about);
  EXPECT_EQ(inEnglish.Problems(), "");
}

// The user picks the language in the settings window: it, the message box, the palette and the
// background frame open at the time all show the new language.
TEST_F(LanguageSwitch, TheSettingsWindowsChoiceRetextsEveryOpenWindow) {
  ProductWindow window(sim::Product::Mouse, kMouseClass);
  app::LanguageChoice choice(Places(), QStringLiteral("en_US"));
  window.Window().applyLanguage = [&choice](int index) { choice.Apply(index < 0 ? choice.SavedIndex() : index); };
  window.Window().languageIndex = [&choice] { return choice.Current(); };
  ASSERT_NE(window.Open(), nullptr);
  const int chinese = IndexOf(choice, "zh_CN");
  app::CMsgWnd message(&window.Window());
  message.SetMessage(QStringLiteral("message_text_22"), true);
  message.show();
  lighting::CColorSelectWnd palette(&window.Window());
  palette.show();
  window.Window().OpenSkinFrame();
  QPointer<QWidget> frame = window.Window().SkinFrame();
  ASSERT_NE(frame, nullptr);

  const ui::TextTable chineseTable = Shipped("lan_cn.xml");
  std::string settingsProblems = "the settings window did not open";
  QTimer::singleShot(0, &window.Window(), [&] {
    update::CSetWnd* settings = window.Window().SettingsWindow();
    if (!settings) return;
    auto* languages = qobject_cast<QComboBox*>(settings->Find("Language_combox_info"));
    if (!languages) return;
    languages->setCurrentIndex(chinese);
    emit languages->activated(chinese);  // what the user's pick sends
    if (QTest::qWaitFor([&] { return choice.Current() == chinese; }, ProductWindow::kWaitMs)) {
      TextAudit audit(chineseTable);
      audit.RefuseOtherLatinWords();
      audit.Walk(settings);
      settingsProblems = audit.Problems();
      EXPECT_EQ(languages->currentIndex(), chinese);
    }
    settings->Notifier().Send(QStringLiteral("click"), settings->Find("closebtn"));
  });
  window.Window().Notify({QStringLiteral("click"), window.Window().Find(QStringLiteral("setbtn")), QStringLiteral("setbtn")});
  EXPECT_EQ(settingsProblems, "");
  ASSERT_EQ(choice.Current(), chinese);

  TextAudit audit(chineseTable);
  audit.RefuseOtherLatinWords();
  audit.Walk(&message);
  audit.Walk(&palette);
  ASSERT_NE(frame, nullptr) << "the background frame closed";
  audit.Walk(frame);
  EXPECT_EQ(audit.Problems(), "");
  EXPECT_EQ(ui::Text(ui::FindControl(message.Root(), QStringLiteral("MessageText"))),
            chineseTable.Translate(QStringLiteral("message_text_22")));
}

INSTANTIATE_TEST_SUITE_P(Products, LanguageSwitch,
                         ::testing::Values(ProductCase{"Mouse", sim::Product::Mouse, kMouseClass},
                                           ProductCase{"Keyboard", sim::Product::Keyboard, kKeyboardClass},
                                           ProductCase{"Pad", sim::Product::MousePad, kMousePadClass},
                                           ProductCase{"Headset", sim::Product::Headset, kHeadsetClass}),
                         [](const auto& product) { return std::string(product.param.what); });

}  // namespace
}  // namespace tavlin::devices
