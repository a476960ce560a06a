#pragma once

#include "update/update_worker.h"

namespace tavlin::app {

// The user's setting for the update server's base address (".../api/"), in the program's settings file.
inline constexpr char kUpdateServerSetting[] = "update/server";

// The update check as the user's system asks for it: the server from TAVLIN_UPDATE_URL or the
// setting, the system's certificate authorities and proxy, the last-check file in the data folder.
update::UpdateCheckConfig DefaultUpdateCheck();

}  // namespace tavlin::app
