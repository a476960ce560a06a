/*
 * Performs one HTTP GET or form POST on a libcurl easy handle driven by a private multi handle, so
 * that the wait can include a cancel fd and a pause deadline. Request checks the URL and method,
 * sets options through SetOptions and hands the handle to RunTransfer. The write and progress
 * callbacks fill a shared Transfer, which PauseDeadline and OutcomeOf read. The libcurl result,
 * the HTTP status and the Transfer flags are folded into one HttpOutcome, and only kAnswered hands
 * over the collected body.
 */
#include "update/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <utility>

namespace tavlin::update {
namespace {

using Clock = std::chrono::steady_clock;

// curl_global_init once per process, before the first handle; cleaned up at exit.
void EnsureCurl() {
  struct Global {
    Global() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~Global() { curl_global_cleanup(); }
  };
  // A function-local static is built once even when threads race, and its destructor runs
  // curl_global_cleanup at process exit.
  static const Global global;
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// What the callbacks see of one transfer.
struct Transfer {
  std::string body;
  std::size_t maxBody = 0;
  bool tooLarge = false;
  curl_off_t lastDown = 0, lastUp = 0;
  // This starts at construction, but PauseDeadline resets it when the connection is first seen, so
  // connect time is not counted as a pause.
  Clock::time_point lastProgress = Clock::now();
  bool connected = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t length = size * count;
  // Written as a subtraction so it cannot overflow; body.size() never exceeds maxBody because only
  // chunks that fit are appended. With maxBody 102400 and 102000 bytes stored, a 500-byte chunk
  // exceeds the 400 left and is refused.
  if (length > transfer.maxBody - transfer.body.size()) {
    transfer.tooLarge = true;
    return 0;  // any short count ends the transfer
  }
  transfer.body.append(data, length);
  return length;
}

int OnProgress(void* user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
  auto& transfer = *static_cast<Transfer*>(user);
  // Only a change in either counter counts as progress, so lastProgress marks the last time bytes
  // moved rather than the last callback.
  if (down != transfer.lastDown || up != transfer.lastUp) {
    transfer.lastDown = down;
    transfer.lastUp = up;
    transfer.lastProgress = Clock::now();
  }
  return 0;
}

bool IsSupportedMethod(std::string_view method, bool& post) {
  std::string upper(method);
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  post = upper == "POST";
  return post || upper == "GET";
}

curl_slist* RequestHeaders(bool post) {
  curl_slist* headers = curl_slist_append(nullptr, "Accept: application/prs.Kelto.v1+json");
  if (post) headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
  return headers;
}

void SetOptions(CURL* easy, const HttpSettings& s, const ProxySetting& proxy, Transfer& transfer) {
  // Keeps libcurl from using signals such as alarms for name-lookup time-outs, which a
  // multi-threaded program cannot share with it.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
  // A transfer ended during the name lookup leaves the lookup thread to finish on its own; without this
  // libcurl waits for it when the handle is removed, and a cancel waits out a hanging resolver.
  curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
  curl_easy_setopt(easy, CURLOPT_USERAGENT, s.userAgent.c_str());
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.connectTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  // Redirects are followed up to five times, but any hop to a scheme other than https fails the
  // transfer with CURLE_UNSUPPORTED_PROTOCOL, which OutcomeOf reports as an insecure redirect.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!s.extraCaFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, s.extraCaFile.c_str());
  // An empty proxy turns the environment's variables off: the caller has decided already.
  curl_easy_setopt(easy, CURLOPT_PROXY, proxy.url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOPROXY, proxy.noProxy.c_str());
  // Lets libcurl refuse an answer whose announced length is too big before reading it; OnBody
  // still enforces the limit for answers that announce no length.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
  // Progress callbacks are off by default; without this OnProgress never runs and lastProgress
  // never moves.
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
}

// Once connected, the longest pause allowed: the send time-out while the body goes out, then the
// receive time-out. Before that curl's own connect time-out applies (nothing here).
std::optional<Clock::time_point> PauseDeadline(CURL* easy, const HttpSettings& s, Transfer& transfer,
                                               std::size_t bodyLength) {
  if (!transfer.connected) {
    curl_off_t connectedAt = 0;
    curl_easy_getinfo(easy, CURLINFO_PRETRANSFER_TIME_T, &connectedAt);
    // The pretransfer time stays 0 until the connection and any TLS handshake are done, so no
    // pause deadline applies before then.
    if (connectedAt == 0) return std::nullopt;
    transfer.connected = true;
    transfer.lastProgress = Clock::now();
  }
  // A GET passes bodyLength 0, so it always uses the receive time-out. A POST of 200 bytes with
  // 120 uploaded is still sending and gets the send time-out.
  const bool sending = transfer.lastUp < static_cast<curl_off_t>(bodyLength);
  return transfer.lastProgress + (sending ? s.sendTimeout : s.receiveTimeout);
}

struct LoopEnd {
  CURLcode code = CURLE_OK;
  HttpOutcome forced = HttpOutcome::kAnswered;  // kTimedOut or kCancelled when the loop ended it
};

// Drives the transfer until it completes, pauses too long or the cancel fd is readable. Blocks in
// curl_multi_poll on the transfer's sockets and the cancel fd, never longer than the next deadline.
LoopEnd RunTransfer(CURL* easy, const HttpSettings& s, Transfer& transfer, std::size_t bodyLength,
                    int cancelFd) {
  std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  if (!multi || curl_multi_add_handle(multi.get(), easy) != CURLM_OK) return {CURLE_OUT_OF_MEMORY};
  LoopEnd end;
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
      end.code = CURLE_RECV_ERROR;
      break;
    }
    if (running == 0) {
      int left = 0;
      if (CURLMsg* message = curl_multi_info_read(multi.get(), &left);
          message && message->msg == CURLMSG_DONE)
        end.code = message->data.result;
      break;
    }
    // One hour is the wait while no pause deadline applies yet; curl_multi_poll still returns
    // earlier for socket activity or libcurl's own timers.
    int waitMs = 1000 * 60 * 60;
    if (const auto deadline = PauseDeadline(easy, s, transfer, bodyLength)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
      if (left.count() <= 0) {
        end = {CURLE_OPERATION_TIMEDOUT, HttpOutcome::kTimedOut};
        break;
      }
      // duration_cast truncates, so the extra millisecond makes the wake-up land after the
      // deadline and the next pass times out instead of looping once more. For example, 1500.4 ms
      // left becomes 1500, giving a 1501 ms wait.
      waitMs = static_cast<int>(std::min<long long>(waitMs, left.count() + 1));
    }
    curl_waitfd cancel{cancelFd, CURL_WAIT_POLLIN, 0};
    const unsigned extra = cancelFd >= 0 ? 1 : 0;
    if (curl_multi_poll(multi.get(), extra ? &cancel : nullptr, extra, waitMs, nullptr) != CURLM_OK) {
      end.code = CURLE_RECV_ERROR;
      break;
    }
    if (cancel.revents != 0) {
      end = {CURLE_ABORTED_BY_CALLBACK, HttpOutcome::kCancelled};
      break;
    }
  }
  curl_multi_remove_handle(multi.get(), easy);
  return end;
}

HttpOutcome OutcomeOf(CURLcode code, long status, const Transfer& transfer) {
  switch (code) {
    case CURLE_OK:
      return HttpOutcome::kAnswered;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_URL_MALFORMAT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
      // A status of 0 means no HTTP answer ever arrived, which counts as no connection; with a
      // status, the link broke after the server had answered.
      return status == 0 ? HttpOutcome::kNoConnection : HttpOutcome::kFailed;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
      return HttpOutcome::kCertificate;
    case CURLE_OPERATION_TIMEDOUT:
      // A time-out with no status and nothing uploaded is treated as a connect time-out.
      return status == 0 && transfer.lastUp == 0 ? HttpOutcome::kNoConnection : HttpOutcome::kTimedOut;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_TOO_MANY_REDIRECTS:
      // Redirects to a forbidden scheme surface as these codes, and a 3xx status shows the server
      // asked for it; for example, 301 gives 301 / 100 == 3.
      return status / 100 == 3 ? HttpOutcome::kInsecureRedirect : HttpOutcome::kNoConnection;
    case CURLE_FILESIZE_EXCEEDED:
      return HttpOutcome::kTooLarge;
    case CURLE_WRITE_ERROR:
      // OnBody's refusal reaches here as a write error; the flag tells it apart from other write
      // failures.
      return transfer.tooLarge ? HttpOutcome::kTooLarge : HttpOutcome::kFailed;
    default:
      return HttpOutcome::kFailed;
  }
}

// The request never reached a server that we trust: the caller finds the marker instead of a body.
bool NeverSent(HttpOutcome outcome) {
  return outcome == HttpOutcome::kNoConnection || outcome == HttpOutcome::kCertificate;
}

}  // namespace

HttpResponse HttpClient::Request(std::string_view method, const std::string& url, std::string_view body,
                                 bool useConfiguredProxy, int cancelFd) {
  HttpResponse response;
  bool post = false;
  if (url.empty()) {
    lastError_ = kErrorEmptyUrl;
    response.bytes = -1;
    return response;
  }
  if (!IsSupportedMethod(method, post)) {
    lastError_ = kErrorBadMethod;
    response.bytes = -1;
    return response;
  }
  EnsureCurl();
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) {
    lastError_ = CURLE_FAILED_INIT;
    response.bytes = -1;
    return response;
  }
  Transfer transfer;
  transfer.maxBody = settings_.maxBodyBytes;
  // The configured proxy is used only when the request asks for it and its URL is non-empty;
  // otherwise the system proxy applies, and an empty one there means no proxy at all.
  const bool configured = useConfiguredProxy && !settings_.configuredProxy.url.empty();
  SetOptions(easy.get(), settings_, configured ? settings_.configuredProxy : settings_.systemProxy, transfer);
  if (configured && !settings_.proxyUser.empty()) {
    curl_easy_setopt(easy.get(), CURLOPT_PROXYUSERNAME, settings_.proxyUser.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_PROXYPASSWORD, settings_.proxyPassword.c_str());
  }
  curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
  const std::unique_ptr<curl_slist, ListDeleter> headers(RequestHeaders(post));
  curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, headers.get());
  if (post) {
    curl_easy_setopt(easy.get(), CURLOPT_POST, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  }

  const LoopEnd end = RunTransfer(easy.get(), settings_, transfer, post ? body.size() : 0, cancelFd);
  curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &response.status);
  // A time-out or cancel forced by the loop takes precedence over whatever libcurl code was
  // recorded.
  response.outcome =
      end.forced != HttpOutcome::kAnswered ? end.forced : OutcomeOf(end.code, response.status, transfer);
  lastError_ = end.code == CURLE_OK ? 0 : static_cast<int>(end.code);
  // Only a complete answer hands over its body; for any other outcome bytes stays 0 and the
  // partial body is dropped.
  if (response.outcome == HttpOutcome::kAnswered) {
    response.body = std::move(transfer.body);
    response.bytes = static_cast<long>(response.body.size());
  } else if (NeverSent(response.outcome)) {
    response.body = std::string(kNoLinkMarker);
  }
  return response;
}

}  // namespace tavlin::update
