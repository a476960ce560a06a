#include "ui/controls/custom_control_factory.h"

#include <array>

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
#include "update/ui/update_info_list_item.h"

namespace tavlin::ui {
namespace {

struct ControlClass {
  const char* layoutName;
  const char* cppName;
  QWidget* (*create)(QWidget* parent);
};

template <typename Control>
QWidget* Make(QWidget* parent) {
  return new Control(parent);
}

constexpr std::array<ControlClass, 13> kControlClasses{{
    {"CircleProgress", "CCircleProgressUI", &Make<CCircleProgressUI>},
    {"ChartView", "CChartViewUI", &Make<CChartViewUI>},
    {"Wnd", "CWndUI", &Make<CWndUI>},
    {"SelectPanel", "CSelectPanelUI", &Make<CSelectPanelUI>},
    {"DeviceKeyButton", "CDeviceKeyButtonUI", &Make<CDeviceKeyButtonUI>},
    {"CloudShareListItemUI", "CCloudShareListItemUI", &Make<CCloudShareListItemUI>},
    {"UpdateInfoListItemUI", "CUpdateInfoListItemUI", &Make<update::CUpdateInfoListItemUI>},
    {"MpDevicePower", "CMpDevicePowerUI", &Make<CMpDevicePowerUI>},
    {"ComboEditContainerElement", "CComboEditContainerElementUI", &Make<CComboEditContainerElementUI>},
    {"HandImgButton", "CHandImgButtonUI", &Make<CHandImgButtonUI>},
    {"HandImgSelectButton", "CHandImgSelectButtonUI", &Make<CHandImgSelectButtonUI>},
    {"RedioMacroButton", "CRedioMacroButtonUI", &Make<CRedioMacroButtonUI>},
    {"AudioRecord", "CAudioRecordUI", &Make<CAudioRecordUI>},
}};

bool SameName(const QString& wanted, const char* name) {
  return wanted.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

}  // namespace

QWidget* CreateCustomControl(const QString& className, QWidget* parent) {
  const QString wanted = className.trimmed();
  for (const ControlClass& row : kControlClasses) {
    if (SameName(wanted, row.layoutName) || SameName(wanted, row.cppName)) {
      return row.create(parent);
    }
  }
  return nullptr;
}

const QStringList& CustomControlClassNames() {
  static const QStringList names = [] {
    QStringList list;
    for (const ControlClass& row : kControlClasses) list << QLatin1String(row.layoutName);
    return list;
  }();
  return names;
}

}  // namespace tavlin::ui
