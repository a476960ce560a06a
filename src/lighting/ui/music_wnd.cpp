/*
 * Runs the modal music window that edits the audio light styles. The constructor loads and scales
 * the "music.xml" layout, fills in the name edits and selects the stored style. Layout
 * notifications come through notifier_ into OnNotify, which switches styles on a tab selection,
 * stores slider levels in the selected style and takes a name when its edit loses focus. Finish
 * copies every name on OK and ends the dialog. EditAudioStyles lets only one window run at a time,
 * and only on result 1 does it send the colour and store and save the styles.
 */
#include "lighting/ui/music_wnd.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QSignalBlocker>
#include <algorithm>
#include <array>

#include "ui/controls.h"
#include "ui/controls/audio_record.h"
#include "ui/layout_scale.h"
#include "ui/scale.h"
#include "ui/window_layout.h"

namespace tavlin::lighting {
namespace {

// The index is the channel: 0 red, 1 green, 2 blue, the same order Channel() uses.
constexpr std::array<const char*, 3> kSliders = {"audio_r_slider", "audio_g_slider", "audio_b_slider"};
constexpr std::array<const char*, 3> kValues = {"music_r_value", "music_g_value", "music_b_value"};

// Layout names count from 1, so style 0 is "audio_select_tab1".
QString TabName(int style) { return QStringLiteral("audio_select_tab%1").arg(style + 1); }
QString EditName(int style) { return QStringLiteral("audio_edit_name%1").arg(style + 1); }

// "audio_select_tab3" → 2; -1 for another name.
int NumberedStyle(const QString& name, const QString& stem) {
  if (!name.startsWith(stem, Qt::CaseInsensitive)) return -1;
  bool ok = false;
  const int number = name.mid(stem.size()).toInt(&ok);
  // A number of 0, one above kAudioStyleCount, or text that is not a number all give -1. The stem
  // test ignores case, so "Audio_Select_Tab2" gives 1.
  return ok && number >= 1 && number <= kAudioStyleCount ? number - 1 : -1;
}

uint8_t& Channel(AudioStyle& style, int channel) {
  // Any channel other than 0 or 1 maps to blue.
  return channel == 0 ? style.red : channel == 1 ? style.green : style.blue;
}

}  // namespace

MusicWnd::MusicWnd(QWidget* owner, AudioStyles styles)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), styles_(std::move(styles)) {
  setObjectName(QStringLiteral("musicwnd"));
  setWindowTitle(QStringLiteral("Corvanta"));
  setModal(true);
  // Notifications from the layout's controls reach OnNotify through notifier_, which is handed to
  // the layout install below.
  notifier_.SetHandler([this](const ui::Notification& n) { OnNotify(n); });
  root_ = ui::InstallWindowLayout(this, QStringLiteral("music.xml"), &notifier_);
  const int scale = ui::ScaleOfAllWindows();
  ui::ScaleLayouts(root_, scale);
  if (QLayout* box = layout()) box->activate();
  // Base size times the window scale over ui::kBaseScale. At twice the base scale the window is
  // 738 by 712.
  resize(kBaseWidth * scale / ui::kBaseScale, kBaseHeight * scale / ui::kBaseScale);
  for (int i = 0; i < kAudioStyleCount; ++i) {
    const std::string& name = styles_.styles[static_cast<std::size_t>(i)].name;
    // An empty stored name shows the default in the edit, but styles_ keeps it empty until
    // TakeName reads the edit back.
    ui::SetText(Find(EditName(i)), QString::fromStdString(name.empty() ? DefaultAudioStyleName(i) : name));
  }
  // Sets the tab and the sliders to match the stored selection; an out-of-range selection is
  // clamped there.
  SelectStyle(styles_.selected);
}

QWidget* MusicWnd::Find(const QString& name) const { return ui::FindControl(root_, name); }

void MusicWnd::ShowSpectrum(std::span<const int32_t> values) {
  if (auto* view = qobject_cast<ui::CAudioRecordUI*>(Find(QStringLiteral("music_spectrum")))) view->SetLevels(values);
}

void MusicWnd::SelectStyle(int style) {
  // Clamps the index, so -1 selects the first style and any index too large selects the last.
  styles_.selected = std::clamp(style, 0, kAudioStyleCount - 1);
  ui::SetSelected(Find(TabName(styles_.selected)), true, false);
  AudioStyle& selected = styles_.styles[static_cast<std::size_t>(styles_.selected)];
  for (int channel = 0; channel < 3; ++channel) {
    const int level = Channel(selected, channel);
    if (QWidget* slider = Find(QLatin1String(kSliders[static_cast<std::size_t>(channel)]))) {
      // Blocks the slider's Qt signals while its value is set from the stored level.
      const QSignalBlocker quiet(slider);
      ui::SetValue(slider, level);
    }
    ui::SetText(Find(QLatin1String(kValues[static_cast<std::size_t>(channel)])), QString::number(level));
  }
}

void MusicWnd::StoreLevel(int channel, int level) {
  AudioStyle& selected = styles_.styles[static_cast<std::size_t>(styles_.selected)];
  // The level is clamped before it is stored, and the label shows the stored value. With a maximum
  // of 9, a reported 12 is stored and shown as 9.
  Channel(selected, channel) = static_cast<uint8_t>(std::clamp(level, 0, kAudioStyleMaxLevel));
  ui::SetText(Find(QLatin1String(kValues[static_cast<std::size_t>(channel)])),
              QString::number(Channel(selected, channel)));
}

void MusicWnd::TakeName(int style, bool fillEmpty) {
  QWidget* edit = Find(EditName(style));
  if (!edit) return;
  // Whitespace is trimmed, so an edit holding only spaces counts as empty and can take the default
  // name.
  QString name = ui::Text(edit).trimmed();
  if (name.isEmpty() && fillEmpty) {
    name = QString::fromStdString(DefaultAudioStyleName(style));
    ui::SetText(edit, name);
  }
  styles_.styles[static_cast<std::size_t>(style)].name = name.toStdString();
}

void MusicWnd::OnNotify(const ui::Notification& n) {
  if (n.type == QLatin1String("click")) {
    // Names are matched ignoring case. OK ends with 1 and close with 0. The max and restore
    // buttons change the window state, and changeEvent then swaps which of them is shown.
    if (n.name.compare(QLatin1String("okbtn"), Qt::CaseInsensitive) == 0) return Finish(1);
    if (n.name.compare(QLatin1String("closebtn"), Qt::CaseInsensitive) == 0) return Finish(0);
    if (n.name.compare(QLatin1String("maxbtn"), Qt::CaseInsensitive) == 0) return showMaximized();
    if (n.name.compare(QLatin1String("restorebtn"), Qt::CaseInsensitive) == 0) return showNormal();
    return;
  }
  if (n.type == QLatin1String("selectchanged")) {
    const int style = NumberedStyle(n.name, QStringLiteral("audio_select_tab"));
    // Only a tab that is now selected switches the style. A report from a tab being left is
    // ignored.
    if (style >= 0 && ui::IsSelected(n.sender)) SelectStyle(style);
    return;
  }
  if (n.type == QLatin1String("valuechanged")) {
    // Only the final valuechanged report of a slider is stored.
    for (int channel = 0; channel < 3; ++channel)
      if (n.name.compare(QLatin1String(kSliders[static_cast<std::size_t>(channel)]), Qt::CaseInsensitive) == 0)
        StoreLevel(channel, ui::Value(n.sender));
    return;
  }
  if (n.type == QLatin1String("killfocus")) {
    if (const int style = NumberedStyle(n.name, QStringLiteral("audio_edit_name")); style >= 0) TakeName(style, true);
  }
}

void MusicWnd::Finish(int result) {
  // A name typed but not yet left counts; an empty one takes its default.
  if (result == 1)
    for (int i = 0; i < kAudioStyleCount; ++i) TakeName(i, true);
  // Ends the modal exec() with the result, which EditAudioStyles checks against 1.
  done(result);
}

void MusicWnd::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // The base class handles the event first. Only the button for the other window state is then
  // shown: the restore button while maximised, the max button otherwise.
  if (event->type() != QEvent::WindowStateChange) return;
  const bool maximised = isMaximized();
  ui::SetVisible(Find(QStringLiteral("maxbtn")), !maximised);
  ui::SetVisible(Find(QStringLiteral("restorebtn")), maximised);
}

bool EditAudioStyles(QWidget* owner, AudioStylesDocument& document,
                     const std::function<void(const std::array<int32_t, 10>&)>& sendColour,
                     const std::function<void(MusicWnd*)>& opened) {
  // Shared by all calls, so a second call while a window runs returns false. QPointer also clears
  // itself if the window is destroyed.
  static QPointer<MusicWnd> running;
  if (running) return false;
  // The window works on its own copy of the document's styles, so the document is unchanged unless
  // OK is pressed.
  MusicWnd window(owner, document.Styles());
  running = &window;
  if (opened) opened(&window);
  const int result = window.exec();
  // Cleared after exec() returns, so the next call can open a window again.
  running = nullptr;
  if (result != 1) return false;
  // The colour message is built from the edited styles before the document takes the same styles
  // and saves them.
  if (sendColour) sendColour(StyleColourMessage(window.Styles()));
  document.SetStyles(window.Styles());
  document.Save();
  return true;
}

}  // namespace tavlin::lighting
