// HTTP servers on 127.0.0.1 for the network tests, each on a port of its own, and the settings
// every network test runs under.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/http/http.h"
#include "web/page_fetcher.h"

namespace testing_support {

// A well-behaved server (cpp-httplib): register the routes, then Start(). With `tls` it speaks
// HTTPS with a self-signed certificate for 127.0.0.1 that no authority vouches for.
class PageServer {
  public:
    explicit PageServer(bool tls = false);
    ~PageServer();
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    httplib::Server& routes() { return *server_; }
    // Starts serving; false when no port could be had.
    bool Start();
    std::string Address(const std::string& target) const;

  private:
    std::unique_ptr<httplib::Server> server_;
    const char* scheme_;
    int port_ = -1;
    std::thread thread_;
};

// A server on raw sockets, for what a well-behaved server never does. Connections are served
// one after another: the request is read up to its blank line and kept, then `respond` gets the
// connection, which is closed after it returns.
class RawServer {
  public:
    using Respond = std::function<void(int socket, const std::atomic<bool>& stopping)>;

    explicit RawServer(Respond respond);
    ~RawServer();
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    bool ok() const { return listener_ >= 0; }
    int port() const { return port_; }
    std::string Address(const std::string& target) const;
    // The requests received so far, each up to and including its blank line.
    std::vector<std::string> requests() const;

    // Helpers for `respond`.
    static bool Send(int socket, const std::string& bytes);
    // Waits until the client has closed the connection or the server is stopping.
    static void WaitForClose(int socket, const std::atomic<bool>& stopping);

  private:
    void Serve();

    Respond respond_;
    int listener_ = -1;
    int port_ = -1;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// What a stand-in for a service answers: a status, a body of a type, and where it redirects.
struct CannedAnswer {
    CannedAnswer(int status = 200, std::string body = {}, std::string type = "application/json",
                 std::string location = {})
        : status(status),
          body(std::move(body)),
          type(std::move(type)),
          location(std::move(location)) {}
    int status;
    std::string body;
    std::string type;
    std::string location;  // when given, the answer redirects there with `status`
};

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort();

// A host name that never resolves and that the resolver refuses without asking any name server: a
// label longer than 63 characters, under .invalid. A name of ordinary length under .invalid is
// sent to the configured name server, off the machine, before it fails.
std::string UnresolvableHost();

// Limits short enough that a failing test fails fast instead of hanging.
platform::HttpLimits TestLimits();

// Every network test: libcurl started, no proxy from the caller's environment; its requests are
// to keep to TestLimits().
class NetworkTest : public ::testing::Test {
  protected:
    void SetUp() override;
    // The options of a fetch under TestLimits(), reading answers as of `now`.
    static FetchOptions Options(std::time_t now) { return {now, TestLimits(), "US", ""}; }
};

}  // namespace testing_support
