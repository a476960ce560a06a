/*
 * Makes the program's own controls from the class names that layouts use. A fixed table holds the
 * built-in controls, and a list filled at run time holds those of higher features.
 * CreateCustomControl searches the fixed table first, then the registered list, matching either
 * name without regard to case. CustomControlClassNames reports both sources in that same order.
 */
#include "ui/controls/custom_control_factory.h"

#include <algorithm>
#include <array>
#include <vector>

#include "ui/controls/audio_record.h"
#include "ui/controls/chart_view.h"
#include "ui/controls/circle_progress.h"
#include "ui/controls/cloud_share_list_item.h"
#include "ui/controls/combo_edit_element.h"
#include "ui/controls/device_key_button.h"
#include "ui/controls/device_power.h"
#include "ui/controls/hand_img_button.h"
#include "ui/controls/hand_img_select_button.h"
#include "ui/controls/redio_macro_button.h"
#include "ui/controls/select_panel.h"
#include "ui/controls/wnd_host.h"

namespace tavlin::ui {
namespace {

// One creatable class. Both names are kept as raw pointers, not copies, so the strings must
// outlive every lookup; string literals do.
struct ControlClass {
  const char* layoutName;
  const char* cppName;
  ControlMaker create;
};

// Gives each table row a plain function pointer that builds its own control type under the given
// parent.
template <typename Control>
QWidget* Make(QWidget* parent) {
  return new Control(parent);
}

constexpr std::array<ControlClass, 12> kControlClasses{{
    {"CircleProgress", "CCircleProgressUI", &Make<CCircleProgressUI>},
    {"ChartView", "CChartViewUI", &Make<CChartViewUI>},
    {"Wnd", "CWndUI", &Make<CWndUI>},
    {"SelectPanel", "CSelectPanelUI", &Make<CSelectPanelUI>},
    {"DeviceKeyButton", "CDeviceKeyButtonUI", &Make<CDeviceKeyButtonUI>},
    {"CloudShareListItemUI", "CCloudShareListItemUI", &Make<CCloudShareListItemUI>},
    {"MpDevicePower", "CMpDevicePowerUI", &Make<CMpDevicePowerUI>},
    {"ComboEditContainerElement", "CComboEditContainerElementUI", &Make<CComboEditContainerElementUI>},
    {"HandImgButton", "CHandImgButtonUI", &Make<CHandImgButtonUI>},
    {"HandImgSelectButton", "CHandImgSelectButtonUI", &Make<CHandImgSelectButtonUI>},
    {"RedioMacroButton", "CRedioMacroButtonUI", &Make<CRedioMacroButtonUI>},
    {"AudioRecord", "CAudioRecordUI", &Make<CAudioRecordUI>},
}};

// Case-insensitive, but not trimmed; callers trim the wanted name themselves.
bool SameName(const QString& wanted, const char* name) {
  return wanted.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The controls of the features above this layer (the update list's row ...), registered at start.
std::vector<ControlClass>& FeatureClasses() {
  // Built on first call, so registrations made during start-up find the list ready, whenever they
  // run.
  static std::vector<ControlClass> classes;
  return classes;
}

}  // namespace

void RegisterCustomControl(const char* layoutName, const char* cppName, ControlMaker create) {
  std::vector<ControlClass>& classes = FeatureClasses();
  // Only registered rows are checked for duplicates, and only by layout name. A name equal to a
  // built-in one is still added, but CreateCustomControl always finds the built-in first, and the
  // name list then shows it twice.
  for (const ControlClass& row : classes)
    if (SameName(QLatin1String(layoutName), row.layoutName)) return;
  classes.push_back({layoutName, cppName, create});
}

// Example: " devicekeybutton " trims to "devicekeybutton" and matches the "DeviceKeyButton" row.
QWidget* CreateCustomControl(const QString& className, QWidget* parent) {
  const QString wanted = className.trimmed();
  const auto named = [&](const ControlClass& row) {
    return SameName(wanted, row.layoutName) || SameName(wanted, row.cppName);
  };
  // The fixed table wins any clash with a registered name.
  if (const auto own = std::find_if(kControlClasses.begin(), kControlClasses.end(), named);
      own != kControlClasses.end())
    return own->create(parent);
  const std::vector<ControlClass>& feature = FeatureClasses();
  const auto registered = std::find_if(feature.begin(), feature.end(), named);
  // An unknown name gives nullptr, not a placeholder widget.
  return registered != feature.end() ? registered->create(parent) : nullptr;
}

QStringList CustomControlClassNames() {
  QStringList list;
  for (const ControlClass& row : kControlClasses) list << QLatin1String(row.layoutName);
  for (const ControlClass& row : FeatureClasses()) list << QLatin1String(row.layoutName);
  return list;
}

}  // namespace tavlin::ui
