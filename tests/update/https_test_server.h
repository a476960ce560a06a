#pragma once

// Starts tests/update/https_test_server.py on 127.0.0.1 with a certificate authority of its own, reads
// its ports, and stops it by closing its standard input (it exits at once; the destructor waits).

#include <gtest/gtest.h>
#include <json/json.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "update/update_time_file.h"
#include "update/update_worker.h"

extern char** environ;

namespace tavlin::test {

class HttpsTestServer {
 public:
  HttpsTestServer() {
    char pattern[] = "/tmp/tavlin-https-XXXXXX";
    folder_ = mkdtemp(pattern);
    testFolder_ = folder_;
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string script = std::string(TAVLIN_SOURCE_DIR) + "/tests/update/https_test_server.py";
    char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()),
                    const_cast<char*>(folder_.c_str()), nullptr};
    if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    // One line: the ports and the authority files (blocks until the server listens or exits).
    FILE* output = fdopen(out[0], "r");
    char line[4096] = {};
    if (output && fgets(line, sizeof line, output)) Json::Reader().parse(line, info_);
    if (output) fclose(output);
  }
  ~HttpsTestServer() {
    if (input_ >= 0) close(input_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  bool Ready() const { return info_.isObject() && info_.isMember("https"); }
  int Port(const char* which) const { return info_.get(which, 0).asInt(); }
  std::string Url(const std::string& path, const char* which = "https") const {
    return std::string(which == std::string("plain") ? "http" : "https") +
           "://127.0.0.1:" + std::to_string(Port(which)) + path;
  }
  std::string CaFile() const { return info_.get("ca", "").asString(); }
  std::string OtherCaFile() const { return info_.get("other_ca", "").asString(); }
  std::string ProxyUrl() const { return "http://127.0.0.1:" + std::to_string(Port("proxy")); }
  // The current test's folder: the answers, the request log and the last-check file live there.
  const std::filesystem::path& Folder() const { return testFolder_; }
  // Gives the test `name` a folder of its own and points the server at it (nothing of an earlier test's
  // answers, requests or last check is seen).
  void BeginTest(const std::string& name) {
    testFolder_ = folder_ / "tests" / name;
    std::filesystem::create_directories(testFolder_);
    const std::filesystem::path link = folder_ / "current", fresh = folder_ / "current.new";
    std::error_code ignored;
    std::filesystem::remove(fresh, ignored);
    std::filesystem::create_directory_symlink(testFolder_, fresh);
    std::filesystem::rename(fresh, link);  // replaces the old link at once
  }

  // The answers the update path gives, by application key: {"KEY": {"status": 200, "body": "..."}}.
  void SetAnswers(const Json::Value& answers) const {
    std::ofstream(testFolder_ / "answers.json") << Json::FastWriter().write(answers);
  }
  // The update request bodies received so far, one a line (the zero byte written as \0).
  std::string UpdateRequests() const {
    std::ifstream log(testFolder_ / "requests.log");
    return std::string(std::istreambuf_iterator<char>(log), {});
  }

 private:
  std::filesystem::path folder_;
  std::filesystem::path testFolder_;
  pid_t pid_ = -1;
  int input_ = -1;
  Json::Value info_;
};

// An update check against `server` at `base` (".../api/"), trusting `authority`, without a proxy,
// keeping its last-check file in the test's folder and dating it 2026-12-12.
inline update::UpdateCheckConfig TestUpdateCheck(const HttpsTestServer& server, const std::string& base,
                                                 std::string authority) {
  update::UpdateCheckConfig config;
  config.updatesUrl = base + "updates";
  config.http.extraCaFile = std::move(authority);
  config.systemProxy = [](int) { return update::ProxySetting{}; };
  config.timeFile = server.Folder() / update::kUpdateTimeFileName;
  config.today = [] { return std::string("2026-12-12"); };
  return config;
}

// A suite whose tests share one server (it makes its certificates once), each with a folder of its own.
class WithHttpsTestServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<HttpsTestServer>(); }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override {
    ASSERT_TRUE(server_->Ready()) << "the test server did not start (python3, openssl)";
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    server_->BeginTest(std::string(test->test_suite_name()) + "." + test->name());
  }
  static inline std::unique_ptr<HttpsTestServer> server_;
};

}  // namespace tavlin::test
