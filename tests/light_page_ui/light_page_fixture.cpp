#include "light_page_fixture.h"

#include <QVBoxLayout>

namespace tavlin::lighting::testing {

LightEffectList ShippedEffects(int variant) {
  const auto effects = LoadLightEffects(
      std::filesystem::path(TAVLIN_SOURCE_DIR) / "data/DefaultData/default_light.json", variant);
  // A missing or broken file gives an empty list, and the failure surfaces in the caller's size
  // checks.
  return effects.value_or(LightEffectList{});
}

LightEffectList NumberedEffects(int count) {
  LightEffectList effects;
  // The mode value equals the index, so a test can use effect numbers directly as combo indexes.
  for (int i = 0; i < count; ++i) effects.push_back({"effect_" + std::to_string(i), true, i});
  return effects;
}

void LightPage::SetUp() {
  window = std::make_unique<QWidget>();
  auto* box = new QVBoxLayout(window.get());
  page = new CLightControlUI(window.get());
  page->setObjectName(QStringLiteral("LightControlItem"));
  box->addWidget(page);
  page->SetDevice(&device);
  notifier.SetHandler([this](const ui::Notification& n) {
    // Notifications the page refuses are kept, so a test can see what reached no handler.
    if (!page->Notify(n)) unhandled.push_back(n.type + QLatin1Char(':') + n.name);
  });
  notifier.Attach(window.get());
}

// The light style is set before the effects are filled, together with the slider maxima.
void LightPage::Build(int style, const LightEffectList& effects, int maxBrightness, int maxSpeed) {
  page->SetLightStyle(style);
  page->FillEffects(effects, maxBrightness, maxSpeed);
}

// The killfocus notification stands in for the user leaving the edit, which is when the page reads
// the typed text.
void LightPage::TypeAndLeave(const char* edit, const QString& text) {
  ui::SetText(Control(edit), text);
  notifier.Send(QStringLiteral("killfocus"), Control(edit));
}

}  // namespace tavlin::lighting::testing
