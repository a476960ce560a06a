/*
 * Works out which proxy a request should use when the program has none of its own. SystemProxy
 * consults the process environment first and falls back to the GNOME proxy settings, read through
 * the gsettings helper. ProxyFromEnvironment and ProxyFromGnomeKeys take their inputs as
 * parameters, so the parsing can run without a real environment or desktop. An empty ProxySetting
 * results when neither source names a proxy.
 */
#include "update/system_proxy.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "update/command_output.h"

namespace tavlin::update {
namespace {

constexpr std::chrono::milliseconds kGsettingsTimeout{2000};

std::optional<std::string> FirstSet(const EnvironmentLookup& lookup,
                                    std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (auto value = lookup(name); value && !value->empty()) return value;
  return std::nullopt;
}

// "'text'\n" -> "text"; "8080\n" -> "8080".
std::string Unquote(std::string_view value) {
  while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) value.remove_suffix(1);
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
    value = value.substr(1, value.size() - 2);
  return std::string(value);
}

// "['localhost', '127.0.0.0/8']" -> "localhost,127.0.0.0/8". Wildcards ("*.example") become the
// domain suffixes curl understands (".example").
std::string HostList(std::string_view list) {
  std::string result;
  std::size_t at = 0;
  while ((at = list.find('\'', at)) != std::string_view::npos) {
    const std::size_t end = list.find('\'', at + 1);
    if (end == std::string_view::npos) break;
    std::string_view host = list.substr(at + 1, end - at - 1);
    // Only the leading asterisk is dropped, and empty entries are skipped, so "['*.example', '']"
    // gives ".example".
    if (host.starts_with("*")) host.remove_prefix(1);
    if (!host.empty()) result += (result.empty() ? "" : ",") + std::string(host);
    at = end + 1;
  }
  return result;
}

std::string Gsettings(const char* schema, const char* key, int cancelFd) {
  return CommandOutput({"gsettings", "get", schema, key}, kGsettingsTimeout, cancelFd).value_or("");
}

}  // namespace

std::optional<std::string> ProcessEnvironment(const char* name) {
  if (const char* value = std::getenv(name)) return std::string(value);
  return std::nullopt;
}

std::optional<ProxySetting> ProxyFromEnvironment(std::string_view scheme, const EnvironmentLookup& lookup) {
  // Upper-case HTTP_PROXY is left out on purpose: a web server's CGI environment can set it.
  const std::optional<std::string> proxy =
      scheme == "https" ? FirstSet(lookup, {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
                        : FirstSet(lookup, {"http_proxy", "all_proxy", "ALL_PROXY"});
  if (!proxy) return std::nullopt;
  return ProxySetting{*proxy, FirstSet(lookup, {"no_proxy", "NO_PROXY"}).value_or("")};
}

std::optional<ProxySetting> ProxyFromGnomeKeys(const GnomeProxyKeys& keys) {
  if (Unquote(keys.mode) != "manual") return std::nullopt;
  const std::string host = Unquote(keys.host);
  if (host.empty()) return std::nullopt;
  const std::string port = Unquote(keys.port);
  std::string url = host.find("://") == std::string::npos ? "http://" + host : host;
  if (!port.empty() && port != "0") url += ":" + port;
  return ProxySetting{url, HostList(keys.ignoreHosts)};
}

std::optional<ProxySetting> ReadGnomeProxy(std::string_view scheme, std::chrono::milliseconds timeout,
                                           int cancelFd) {
  const auto mode = CommandOutput({"gsettings", "get", "org.gnome.system.proxy", "mode"}, timeout, cancelFd);
  // The mode is read first so that no further helper runs when the proxy is not manual; the three
  // reads after it each get their own two-second bound from kGsettingsTimeout.
  if (!mode || Unquote(*mode) != "manual") return std::nullopt;
  const char* child = scheme == "https" ? "org.gnome.system.proxy.https" : "org.gnome.system.proxy.http";
  return ProxyFromGnomeKeys({*mode, Gsettings(child, "host", cancelFd), Gsettings(child, "port", cancelFd),
                             Gsettings("org.gnome.system.proxy", "ignore-hosts", cancelFd)});
}

ProxySetting SystemProxy(std::string_view scheme, int cancelFd) {
  if (auto proxy = ProxyFromEnvironment(scheme, ProcessEnvironment)) return *proxy;
  return ReadGnomeProxy(scheme, kGsettingsTimeout, cancelFd).value_or(ProxySetting{});
}

}  // namespace tavlin::update
