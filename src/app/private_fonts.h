#pragma once

#include <QString>
#include <vector>

namespace tavlin::app {

// The program's own fonts from its "Font" folder, private to the process: added at start,
// removed in reverse order at exit. A missing or unreadable font is skipped.
class PrivateFonts {
 public:
  ~PrivateFonts() { Unload(); }
  // Returns the number of fonts loaded.
  int Load(const QString& fontFolder);
  void Unload();

 private:
  std::vector<int> ids_;
};

}  // namespace tavlin::app
