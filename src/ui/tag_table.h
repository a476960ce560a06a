#pragma once

#include <array>
#include <string_view>

namespace tavlin::ui {

// Layout tags the loader resolves itself: a tag either creates one of our control classes
// or builds a subtree from its own layout file. Tags compare without regard to case and are
// tried in this order.
enum class TagKind { kControlClass, kSubtree };

struct TagRow {
  std::string_view tag;
  TagKind kind;
  std::string_view target;  // class name, or layout file for subtrees
};

inline constexpr std::array<TagRow, 26> kTagTable{{
    {"CircleProgress", TagKind::kControlClass, "CCircleProgressUI"},
    {"SelectPanel", TagKind::kControlClass, "CSelectPanelUI"},
    {"DeviceKeyButton", TagKind::kControlClass, "CDeviceKeyButtonUI"},
    {"HandImgButton", TagKind::kControlClass, "CHandImgButtonUI"},
    {"AudioRecord", TagKind::kControlClass, "CAudioRecordUI"},
    {"HandImgSelectButton", TagKind::kControlClass, "CHandImgSelectButtonUI"},
    {"RedioMacroButton", TagKind::kControlClass, "CRedioMacroButtonUI"},
    {"ComboEditContainerElement", TagKind::kControlClass, "CComboEditContainerElementUI"},
    {"TessaroMousePadDevice", TagKind::kControlClass, "CTessaroMousePadDevice"},
    {"TessaroVI6533Device", TagKind::kControlClass, "CTessaroVI6533Device"},
    {"TessaroMouseDevice", TagKind::kControlClass, "CTessaroMouseDevice"},
    {"TessaroKeyboardDevice", TagKind::kControlClass, "CTessaroKeyboardDevice"},
    {"DeviceProfile", TagKind::kControlClass, "CDeviceProfileUI"},
    {"LightControl", TagKind::kControlClass, "CLightControlUI"},
    {"MagicControl", TagKind::kControlClass, "CMagicControlUI"},
    {"Voice6533Control", TagKind::kControlClass, "CVoice6533ControlUI"},
    {"KeySetControl", TagKind::kControlClass, "CKeySetControlUI"},
    {"ShootControl", TagKind::kControlClass, "CShootControlUI"},
    {"DeviceProfileUI", TagKind::kSubtree, "XML/CustomControlXML/DeviceProfile.xml"},
    {"LightSetControlUI", TagKind::kSubtree, "XML/CustomControlXML/LightControl.xml"},
    {"Voice6533SetControlUI", TagKind::kSubtree, "XML/CustomControlXML/Voice6533Control.xml"},
    {"MagicSetControlUI", TagKind::kSubtree, "XML/CustomControlXML/MagicControl.xml"},
    {"KeySetControlUI", TagKind::kSubtree, "XML/CustomControlXML/KeySetControl.xml"},
    {"MacroSetControlUI", TagKind::kSubtree, "XML/CustomControlXML/MacroControl.xml"},
    {"ShootKeySetControlUI", TagKind::kSubtree, "XML/CustomControlXML/ShootControl.xml"},
    {"VirtualSetControlUI", TagKind::kSubtree, "XML/CustomControlXML/VirtualSet.xml"},
}};

// The row for `tag` (any capitals), or null.
const TagRow* FindTag(std::string_view tag);

}  // namespace tavlin::ui
