#pragma once

// A small synchronous HTTP client on libcurl: one GET or form POST at a time, the whole answer read
// into a bounded body. Certificates are always verified; a redirect may only lead to HTTPS. The caller's
// cancel fd (an eventfd) ends a request at once: the transfer blocks in poll() on its sockets and that fd.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace tavlin::update {

// Written as the answer when no connection could be made; the update check recognises it.
inline constexpr std::string_view kNoLinkMarker = "NO_LINK_SERVER";

// The update check hands each answer a 102400-byte buffer; a longer answer is refused whole.
inline constexpr std::size_t kMaxBodyBytes = 102400;

// Last error codes of requests that could not even be prepared.
inline constexpr int kErrorEmptyUrl = 3;
inline constexpr int kErrorBadMethod = 87;

// A proxy: "http://host:port" (empty: none), hosts that bypass it ("a.example,.b.example").
struct ProxySetting {
  std::string url;
  std::string noProxy;
  bool operator==(const ProxySetting&) const = default;
};

struct HttpSettings {
  std::string userAgent = "Tavlin HTTP Client/1.0";
  std::chrono::milliseconds connectTimeout{60000};  // name resolution, connection and TLS handshake
  std::chrono::milliseconds sendTimeout{30000};     // longest pause while the request goes out
  std::chrono::milliseconds receiveTimeout{30000};  // longest pause while waiting for and reading the answer
  std::size_t maxBodyBytes = kMaxBodyBytes;
  ProxySetting systemProxy;      // what the desktop or the environment asks for
  ProxySetting configuredProxy;  // the program's own, used when a request asks for it
  std::string proxyUser, proxyPassword;
  std::string
      extraCaFile;  // a certificate authority trusted instead of the system's (tests, private mirrors)
};

// How a request ended, for the caller's wording; the body and status are the server's either way.
enum class HttpOutcome {
  kAnswered,          // a whole answer arrived (any status)
  kNotPrepared,       // empty URL, unsupported method, no handle
  kNoConnection,      // name, connection or proxy failure: the marker is the body
  kCertificate,       // the server's certificate is not trusted for its name: the marker is the body
  kTimedOut,          // connected, but the server paused longer than the time-out
  kInsecureRedirect,  // the server sent us on to plain HTTP (or elsewhere not allowed)
  kTooLarge,          // the answer is longer than maxBodyBytes
  kCancelled,         // the cancel fd became readable
  kFailed,            // any other transfer failure after the request went out
};

struct HttpResponse {
  long bytes = 0;   // body bytes read; 0 when nothing was read; -1 when the request could not be prepared
  long status = 0;  // HTTP status of the last answer; 0 when none arrived
  HttpOutcome outcome = HttpOutcome::kNotPrepared;
  std::string body;  // at most maxBodyBytes; kNoLinkMarker when no connection could be made
};

class HttpClient {
 public:
  HttpClient() = default;
  explicit HttpClient(HttpSettings settings) : settings_(std::move(settings)) {}

  // Restores the default settings and clears the last error.
  void Reset() { *this = HttpClient(); }
  HttpSettings& Settings() { return settings_; }
  // 0 when nothing failed; kErrorEmptyUrl, kErrorBadMethod or the libcurl code of the last failing step.
  int LastError() const { return lastError_; }

  // Sends `body` unchanged (a form-encoded text for POST) and reads the answer. `method` is "GET" or
  // "POST" in any letter case. `cancelFd` < 0: not cancellable.
  HttpResponse Request(std::string_view method, const std::string& url, std::string_view body,
                       bool useConfiguredProxy = false, int cancelFd = -1);

 private:
  HttpSettings settings_;
  int lastError_ = 0;
};

}  // namespace tavlin::update
