/*
 * Chooses the update server's base address and appends the endpoint name to it.
 */
#include "update/update_server.h"

namespace tavlin::update {

std::string UpdateServerBase(const std::optional<std::string>& variable,
                             const std::optional<std::string>& setting) {
  if (variable && !variable->empty()) return *variable;
  if (setting && !setting->empty()) return *setting;
  return std::string(kVendorUpdateBase);
}

std::string UpdatesUrl(std::string_view base) {
  std::string url(base);
  // "…/api" and "…/api/" both give "…/api/updates"; an empty base gives "/updates".
  if (url.empty() || url.back() != '/') url += '/';
  return url + "updates";
}

}  // namespace tavlin::update
