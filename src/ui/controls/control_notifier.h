#pragma once
// How the custom controls report to the page that owns them.
//
// Every custom control declares the Qt signal
//     void notify(const QString& type, qint64 value, qint64 detail);
// and the toolkit's notification adapter connects to it by name, turning each emission into a
// notification {type, sender, value, detail}. Toolkit notifications that plain Qt widgets already
// raise (a button's "click" from QAbstractButton::clicked) are not repeated through this signal.

#include <QLatin1StringView>

namespace tavlin::ui::notify_type {

inline constexpr QLatin1StringView kDoubleClick{"dbclick"};
inline constexpr QLatin1StringView kSelectEnd{"click_select_end"};
inline constexpr QLatin1StringView kMouseEnter{"msenter"};
inline constexpr QLatin1StringView kMouseLeave{"msleave"};
inline constexpr QLatin1StringView kReturn{"return"};
inline constexpr QLatin1StringView kItemClick{"itemclick"};
inline constexpr QLatin1StringView kItemActivate{"itemactivate"};
inline constexpr QLatin1StringView kTimer{"timer"};
inline constexpr QLatin1StringView kMenu{"menu"};
inline constexpr QLatin1StringView kSelectChanged{"selectchanged"};

}  // namespace tavlin::ui::notify_type
