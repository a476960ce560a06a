/*
 * Loads the source tree's shipped skin and English texts into the global tables, and maps relative
 * names to files under the build-time test data folder.
 */
#include "shell_test_env.h"

#include <QDir>
#include <QFile>

#include "ui/resource_index.h"
#include "ui/text_table.h"

namespace tavlin::testing {

void LoadShippedSkin() {
  ui::Skin().Load(QStringLiteral(TAVLIN_SOURCE_DIR "/skin"));
  ui::Texts().Load(QStringLiteral(TAVLIN_SOURCE_DIR "/data/Language/lan_en.xml"));
}

QString ShellTestData(const QString& relative) {
  return QDir(QStringLiteral(TAVLIN_TEST_DATA_DIR)).filePath(relative);
}

}  // namespace tavlin::testing
