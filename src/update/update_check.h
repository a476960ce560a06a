#pragma once

// Asking the update server about one product: a form POST of its application key and installed version,
// answered with a JSON object ("path", "name", "version_name", "version", "device_id").

#include <string>
#include <string_view>

#include "update/http_client.h"
#include "update/update_descriptor_table.h"
#include "update/update_info.h"

namespace tavlin::update {

// "app_key=KEY&version=V" (V in decimal or lower-case hexadecimal), with its terminating zero byte, as
// the server has always received it.
std::string UpdateRequestBody(const UpdateDescriptor& row);

// The row's result from one answer of the server (already read; see CheckProduct).
UpdateInfo ReadUpdateAnswer(const UpdateDescriptor& row, const HttpResponse& response);

// Sends the request to `url` (the server's ".../api/updates") with `client` and reads the answer.
UpdateInfo CheckProduct(HttpClient& client, const std::string& url, const UpdateDescriptor& row,
                        int cancelFd);

// The row's labels before and without an answer: its label as name, its installed label.
UpdateInfo UncheckedRow(const UpdateDescriptor& row);

}  // namespace tavlin::update
