#pragma once

// Where the update server is: TAVLIN_UPDATE_URL, else the user's setting, else the vendor's server. The
// base address ends in "/api/"; requests go to base + "updates".

#include <optional>
#include <string>
#include <string_view>

namespace tavlin::update {

inline constexpr char kUpdateUrlVariable[] = "TAVLIN_UPDATE_URL";
inline constexpr std::string_view kVendorUpdateBase = "https://update.corvanta.com/api/";

// The base address to use: a non-empty variable wins over a non-empty setting, which wins over the vendor's.
std::string UpdateServerBase(const std::optional<std::string>& variable,
                             const std::optional<std::string>& setting);

// base + "updates", with the one slash between them.
std::string UpdatesUrl(std::string_view base);

}  // namespace tavlin::update
