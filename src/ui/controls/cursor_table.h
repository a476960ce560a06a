#pragma once
// The cursor names a layout may give a control ("cursor" attribute) and the cursor shown.

#include <QString>
#include <Qt>
#include <array>
#include <optional>
#include <string_view>

namespace tavlin::ui {

struct CursorName {
  std::string_view name;
  Qt::CursorShape shape;
};

// "size" and "icon" are old names: the first is the four-way move cursor, the second has no
// picture of its own and shows the arrow.
inline constexpr std::array<CursorName, 14> kCursorNames{{
    {"arrow", Qt::ArrowCursor},
    {"ibeam", Qt::IBeamCursor},
    {"wait", Qt::WaitCursor},
    {"cross", Qt::CrossCursor},
    {"uparrow", Qt::UpArrowCursor},
    {"size", Qt::SizeAllCursor},
    {"icon", Qt::ArrowCursor},
    {"sizenwse", Qt::SizeFDiagCursor},
    {"sizenesw", Qt::SizeBDiagCursor},
    {"sizewe", Qt::SizeHorCursor},
    {"sizens", Qt::SizeVerCursor},
    {"sizeall", Qt::SizeAllCursor},
    {"no", Qt::ForbiddenCursor},
    {"hand", Qt::PointingHandCursor},
}};

// The cursor for a name, compared without regard to case; nothing for an unknown name.
inline std::optional<Qt::CursorShape> CursorShapeForName(const QString& name) {
  const QString wanted = name.trimmed();
  for (const CursorName& row : kCursorNames) {
    if (wanted.compare(QLatin1String(row.name.data(), static_cast<qsizetype>(row.name.size())),
                       Qt::CaseInsensitive) == 0) {
      return row.shape;
    }
  }
  return std::nullopt;
}

}  // namespace tavlin::ui
