// The HTTP client against a real local HTTPS server with its own certificate authority.
#include "update/http_client.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>

#include "files/storage.h"
#include "update/hanging_resolver.h"
#include "update/https_test_server.h"
#include "update/system_proxy.h"

namespace tavlin::update {
namespace {

// The server_ from WithHttpsTestServer is shared by the tests, so /stats counts what every request
// so far made it see.
class HttpClientTest : public test::WithHttpsTestServer {
 protected:
  // Adds the test server's own authority, without which certificate checks fail as in the refusal
  // cases below.
  static HttpClient TrustingClient() {
    HttpClient client;
    client.Settings().extraCaFile = server_->CaFile();
    return client;
  }
  // The server's record of what it saw, such as plain HTTP hits and proxy tunnels.
  static Json::Value Stats() {
    HttpClient client = TrustingClient();
    return profiles::ParseJson(client.Request("GET", server_->Url("/stats"), "").body);
  }
};

// A port on the loopback address where nothing listens.
int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // Binding to port 0 makes the kernel pick a free port. Closing the socket leaves nothing
  // listening there.
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

TEST_F(HttpClientTest, GetAndFormPostReachTheServerAsSent) {
  HttpClient client = TrustingClient();
  const HttpResponse get = client.Request("GET", server_->Url("/echo"), "");
  ASSERT_EQ(get.outcome, HttpOutcome::kAnswered);
  EXPECT_EQ(get.status, 200);
  const Json::Value seenGet = profiles::ParseJson(get.body);
  EXPECT_EQ(seenGet["method"].asString(), "GET");
  EXPECT_EQ(seenGet["headers"]["accept"].asString(), "application/prs.Kelto.v1+json");
  EXPECT_EQ(get.bytes, static_cast<long>(get.body.size()));

  // 23 characters plus a trailing NUL. The echoed body must keep all 24 bytes, so the body is sent
  // by length.
  const std::string form("app_key=KEY&version=102\0", 24);
  const HttpResponse post = client.Request("post", server_->Url("/echo"), form);  // any letter case
  ASSERT_EQ(post.outcome, HttpOutcome::kAnswered);
  const Json::Value seenPost = profiles::ParseJson(post.body);
  EXPECT_EQ(seenPost["method"].asString(), "POST");
  EXPECT_EQ(seenPost["headers"]["content-type"].asString(), "application/x-www-form-urlencoded");
  EXPECT_EQ(seenPost["body"].asString(), form);
  EXPECT_EQ(client.LastError(), 0);
}

TEST_F(HttpClientTest, ServerErrorBodyIsHandedToTheCaller) {
  HttpClient client = TrustingClient();
  const HttpResponse response = client.Request("GET", server_->Url("/error"), "");
  // A 500 reply is still an answer, and its body reaches the caller.
  EXPECT_EQ(response.outcome, HttpOutcome::kAnswered);
  EXPECT_EQ(response.status, 500);
  EXPECT_EQ(profiles::ParseJson(response.body)["message"].asString(), "internal error");
}

// Each way the client must refuse to talk, and what the caller then finds.
TEST_F(HttpClientTest, RefusedServersYieldNoBody) {
  struct Case {
    const char* what;
    std::string url;
    std::string trusted;  // empty: the system's authorities
    HttpOutcome outcome;
    bool marker;  // the body is the no-connection marker
  };
  // For every refusal, bytes is 0 and LastError is non-zero. Certificate and connection failures
  // put the no-connection marker in the body. An insecure redirect or an oversized body leaves it
  // empty.
  const Case cases[] = {
      {"unknown authority", server_->Url("/echo"), server_->OtherCaFile(), HttpOutcome::kCertificate, true},
      {"system authorities only", server_->Url("/echo"), "", HttpOutcome::kCertificate, true},
      {"certificate for another name", server_->Url("/echo", "mismatch"), server_->CaFile(),
       HttpOutcome::kCertificate, true},
      {"nothing listening", "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/echo", server_->CaFile(),
       HttpOutcome::kNoConnection, true},
      {"redirect to plain HTTP", server_->Url("/redirect-plain"), server_->CaFile(),
       HttpOutcome::kInsecureRedirect, false},
      {"body larger than the buffer", server_->Url("/huge"), server_->CaFile(), HttpOutcome::kTooLarge,
       false},
      {"chunked body larger than the buffer", server_->Url("/huge-chunked"), server_->CaFile(),
       HttpOutcome::kTooLarge, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HttpClient client;
    client.Settings().extraCaFile = c.trusted;
    const HttpResponse response = client.Request("GET", c.url, "");
    EXPECT_EQ(response.outcome, c.outcome);
    EXPECT_EQ(response.bytes, 0);
    EXPECT_EQ(response.body, c.marker ? std::string(kNoLinkMarker) : std::string());
    EXPECT_NE(client.LastError(), 0);
  }
  // plain_hits stays 0 only if the client never made the plain HTTP request the redirect pointed
  // to.
  EXPECT_EQ(Stats()["plain_hits"].asInt(), 0) << "the redirect to plain HTTP was followed";
}

TEST_F(HttpClientTest, RedirectWithinHttpsIsFollowed) {
  HttpClient client = TrustingClient();
  const HttpResponse response = client.Request("GET", server_->Url("/redirect-https"), "");
  ASSERT_EQ(response.outcome, HttpOutcome::kAnswered);
  EXPECT_EQ(profiles::ParseJson(response.body)["path"].asString(), "/echo");
}

TEST_F(HttpClientTest, BodyUpToTheBoundIsRead) {
  HttpClient client = TrustingClient();
  // With the bound raised to 200000, the same /huge path that gave kTooLarge above is read whole.
  client.Settings().maxBodyBytes = 200000;
  const HttpResponse response = client.Request("GET", server_->Url("/huge"), "");
  ASSERT_EQ(response.outcome, HttpOutcome::kAnswered);
  EXPECT_EQ(response.bytes, 200000);
  EXPECT_EQ(response.body, std::string(200000, 'x'));
}

TEST_F(HttpClientTest, RequestsThatCannotBePreparedReturnMinusOne) {
  HttpClient client = TrustingClient();
  // Requests that fail before anything is sent give bytes -1, with LastError naming the cause: an
  // empty URL, or a method other than GET or POST.
  EXPECT_EQ(client.Request("GET", "", "").bytes, -1);
  EXPECT_EQ(client.LastError(), kErrorEmptyUrl);
  EXPECT_EQ(client.Request("PUT", server_->Url("/echo"), "").bytes, -1);
  EXPECT_EQ(client.LastError(), kErrorBadMethod);
  // Reset clears both the last error and the settings, including the trusted authority file.
  client.Reset();
  EXPECT_EQ(client.LastError(), 0);
  EXPECT_TRUE(client.Settings().extraCaFile.empty());
}

TEST_F(HttpClientTest, SilentServerTimesOut) {
  HttpClient client = TrustingClient();
  // /silent never answers, so after 300 ms of silence the request ends with an empty body.
  client.Settings().receiveTimeout = std::chrono::milliseconds(300);
  const HttpResponse response = client.Request("POST", server_->Url("/silent"), "a=1");
  EXPECT_EQ(response.outcome, HttpOutcome::kTimedOut);
  EXPECT_EQ(response.bytes, 0);
  EXPECT_TRUE(response.body.empty());
}

TEST_F(HttpClientTest, CancelFdEndsARequestThatWouldWaitLong) {
  // The eventfd stays readable once written, so the cancel works whether the thread writes before
  // or after the request starts waiting.
  const int cancel = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  HttpClient client = TrustingClient();  // default time-outs: 30 s of silence allowed
  std::thread canceller([cancel] {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(cancel, &one, sizeof one);
  });
  const HttpResponse response = client.Request("GET", server_->Url("/silent"), "", false, cancel);
  canceller.join();
  close(cancel);
  EXPECT_EQ(response.outcome, HttpOutcome::kCancelled);
  EXPECT_EQ(response.bytes, 0);
}

// libcurl would wait for its lookup thread when a transfer is ended during the name lookup; the cancel must
// not: it returns while the lookup still hangs.
TEST_F(HttpClientTest, CancelDuringAHangingNameLookupReturnsWhileTheLookupStillHangs) {
  const int cancel = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // The resolver's count is process-wide, so the wait is for one lookup beyond what earlier tests
  // began.
  const std::size_t before = test::HangingResolver::Entered();
  HttpResponse response;
  std::thread request([&] {
    HttpClient client = TrustingClient();
    const std::string url = std::string("https://update") + test::kHangingDomain + "/api/updates";
    response = client.Request("GET", url, "", false, cancel);
  });
  // Cancels only once the lookup thread is blocked inside getaddrinfo.
  ASSERT_TRUE(test::HangingResolver::WaitEntered(before + 1));
  const std::uint64_t one = 1;
  ASSERT_EQ(write(cancel, &one, sizeof one), static_cast<ssize_t>(sizeof one));
  request.join();
  // Had the cancel waited for the lookup, the lookup would have ended only by timing out after
  // kSelfRelease, setting this flag.
  EXPECT_FALSE(test::HangingResolver::SelfReleased()) << "the cancel waited for the lookup to end";
  // Lets the lookup still hanging in the background fail now, so it does not wait out
  // kSelfRelease.
  test::HangingResolver::Release();
  close(cancel);
  EXPECT_EQ(response.outcome, HttpOutcome::kCancelled);
}

// Sets an environment variable for one test and restores it afterwards.
class ScopedVariable {
 public:
  // Remembers the old value, if any, so the destructor can restore it, or unset the variable if it
  // had none.
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(HttpClientTest, ProxyFromTheEnvironmentCarriesTheRequest) {
  // Both no_proxy spellings are emptied so no inherited value excludes the local server from the
  // proxy.
  const ScopedVariable proxy("https_proxy", server_->ProxyUrl());
  const ScopedVariable noProxy("no_proxy", "");
  const ScopedVariable upperNoProxy("NO_PROXY", "");
  HttpClient client = TrustingClient();
  // SystemProxy reads https_proxy from the environment. The assertion confirms it chose the test
  // proxy.
  client.Settings().systemProxy = SystemProxy("https", -1);
  ASSERT_EQ(client.Settings().systemProxy.url, server_->ProxyUrl());
  const HttpResponse response = client.Request("GET", server_->Url("/echo"), "");
  ASSERT_EQ(response.outcome, HttpOutcome::kAnswered);
  EXPECT_EQ(profiles::ParseJson(response.body)["method"].asString(), "GET");

  const Json::Value tunnels = Stats()["tunnels"];
  ASSERT_EQ(tunnels.size(), 1u);
  // Exactly one tunnel, aimed at the server's HTTPS port, shows the request went through the
  // proxy.
  EXPECT_EQ(tunnels[0].asString(), "127.0.0.1:" + std::to_string(server_->Port("https")));
}

TEST_F(HttpClientTest, ConfiguredProxyOnlyWhenAskedFor) {
  HttpClient client = TrustingClient();
  // The configured proxy points at a closed port. With the fourth argument false it is ignored and
  // the server answers. With true it is used, so the request fails with the no-connection marker.
  client.Settings().configuredProxy = {"http://127.0.0.1:" + std::to_string(ClosedPort()), ""};
  EXPECT_EQ(client.Request("GET", server_->Url("/echo"), "", false).outcome, HttpOutcome::kAnswered);
  const HttpResponse viaProxy = client.Request("GET", server_->Url("/echo"), "", true);
  EXPECT_EQ(viaProxy.outcome, HttpOutcome::kNoConnection);
  EXPECT_EQ(viaProxy.body, kNoLinkMarker);
}

}  // namespace
}  // namespace tavlin::update
