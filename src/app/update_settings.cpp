/*
 * Builds the default update-check configuration. The updates URL comes from the server base formed
 * from the environment variable and the trimmed setting, and the last-check file path is added.
 */
#include "app/update_settings.h"

#include <QSettings>

#include "update/system_proxy.h"
#include "update/update_server.h"
#include "update/update_time_file.h"

namespace tavlin::app {

update::UpdateCheckConfig DefaultUpdateCheck() {
  const QString setting = QSettings().value(QLatin1String(kUpdateServerSetting)).toString();
  update::UpdateCheckConfig config;
  config.updatesUrl = update::UpdatesUrl(update::UpdateServerBase(
      update::ProcessEnvironment(update::kUpdateUrlVariable), setting.trimmed().toStdString()));
  config.timeFile = update::UpdateTimePath();
  return config;
}

}  // namespace tavlin::app
