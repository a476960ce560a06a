#pragma once

// The proxy the user's system asks for: the usual environment variables first (https_proxy, all_proxy
// and no_proxy, lower or upper case), then the GNOME desktop's proxy setting (org.gnome.system.proxy,
// read through gsettings, manual mode only). An automatic configuration script is not evaluated.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "update/http_client.h"

namespace tavlin::update {

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
// The process environment.
std::optional<std::string> ProcessEnvironment(const char* name);

// The environment's proxy for a URL of `scheme` ("https" or "http"); nothing when it names none.
std::optional<ProxySetting> ProxyFromEnvironment(std::string_view scheme, const EnvironmentLookup& lookup);

// What gsettings prints for the keys of org.gnome.system.proxy that matter.
struct GnomeProxyKeys {
  std::string mode;         // "'manual'"
  std::string host;         // "'proxy.example'" (of the scheme's own child schema)
  std::string port;         // "8080"
  std::string ignoreHosts;  // "['localhost', '127.0.0.0/8']"
};
// The manual proxy those keys describe; nothing for the modes "none" and "auto" or an empty host.
std::optional<ProxySetting> ProxyFromGnomeKeys(const GnomeProxyKeys& keys);

// Reads the GNOME keys for `scheme` with gsettings, each call bounded by `timeout` and `cancelFd`.
std::optional<ProxySetting> ReadGnomeProxy(std::string_view scheme, std::chrono::milliseconds timeout,
                                           int cancelFd);

// The environment's proxy, else the desktop's, else none. Runs helper programs: call it off the UI thread.
ProxySetting SystemProxy(std::string_view scheme, int cancelFd);

}  // namespace tavlin::update
