// Which proxy the system asks for: the environment's variables and the GNOME desktop's keys.
#include "update/system_proxy.h"

#include <gtest/gtest.h>

#include <map>

#include "update/command_output.h"

namespace tavlin::update {
namespace {

// Builds a lookup over a fixed map, so each case sets exactly the variables it wants. A name
// absent from the map reads as unset (nullopt), which differs from a name mapped to an empty
// string.
EnvironmentLookup Environment(std::map<std::string, std::string> variables) {
  return [variables](const char* name) -> std::optional<std::string> {
    const auto it = variables.find(name);
    if (it == variables.end()) return std::nullopt;
    return it->second;
  };
}

TEST(SystemProxyTest, EnvironmentVariablesInTheirOrder) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> variables;
    const char* scheme;
    std::optional<ProxySetting> expected;
  };
  const Case cases[] = {
      {"none", {}, "https", std::nullopt},
      {"https_proxy",
       {{"https_proxy", "http://p:3128"}, {"no_proxy", "localhost"}},
       "https",
       ProxySetting{"http://p:3128", "localhost"}},
      {"upper case",
       {{"HTTPS_PROXY", "http://q:8080"}, {"NO_PROXY", ".lan"}},
       "https",
       ProxySetting{"http://q:8080", ".lan"}},
      {"lower case first",
       {{"https_proxy", "http://a:1"}, {"HTTPS_PROXY", "http://b:2"}},
       "https",
       ProxySetting{"http://a:1", ""}},
      {"all_proxy as fallback",
       {{"all_proxy", "socks5://s:1080"}},
       "https",
       ProxySetting{"socks5://s:1080", ""}},
      {"empty value is unset",
       {{"https_proxy", ""}, {"all_proxy", "http://c:3"}},
       "https",
       ProxySetting{"http://c:3", ""}},
      {"http scheme ignores HTTP_PROXY", {{"HTTP_PROXY", "http://evil:1"}}, "http", std::nullopt},
      {"http scheme", {{"http_proxy", "http://h:80"}}, "http", ProxySetting{"http://h:80", ""}},
  };
  // All cases share one EXPECT line, so SCOPED_TRACE labels a failure with its case's name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProxyFromEnvironment(c.scheme, Environment(c.variables)), c.expected);
  }
}

// The keys come as the helper prints them, with quotes, trailing newlines or "@as []". In "manual"
// mode the port is appended unless it is 0, and "*.corp" becomes ".corp". Any other mode, or an
// empty host, yields no proxy.
TEST(SystemProxyTest, GnomeManualProxyAndItsExceptions) {
  struct Case {
    const char* what;
    GnomeProxyKeys keys;
    std::optional<ProxySetting> expected;
  };
  const Case cases[] = {
      {"manual",
       {"'manual'\n", "'proxy.lan'\n", "3128\n", "['localhost', '127.0.0.0/8', '*.corp']\n"},
       ProxySetting{"http://proxy.lan:3128", "localhost,127.0.0.0/8,.corp"}},
      {"no port", {"'manual'", "'proxy.lan'", "0", "@as []"}, ProxySetting{"http://proxy.lan", ""}},
      {"mode none", {"'none'", "'proxy.lan'", "3128", "[]"}, std::nullopt},
      {"automatic script", {"'auto'", "", "0", "[]"}, std::nullopt},
      {"manual without host", {"'manual'", "''", "3128", "[]"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProxyFromGnomeKeys(c.keys), c.expected);
  }
}

// Expects nullopt when the command exits with failure, cannot be started, or outlives its bound.
TEST(SystemProxyTest, HelperOutputIsBounded) {
  EXPECT_EQ(CommandOutput({"printf", "'manual'"}, std::chrono::seconds(5)), "'manual'");
  EXPECT_EQ(CommandOutput({"false"}, std::chrono::seconds(5)), std::nullopt);
  EXPECT_EQ(CommandOutput({"tavlin-no-such-helper"}, std::chrono::seconds(5)), std::nullopt);
  // A helper that would hang is killed at the bound.
  EXPECT_EQ(CommandOutput({"sleep", "30"}, std::chrono::milliseconds(100)), std::nullopt);
}

}  // namespace
}  // namespace tavlin::update
