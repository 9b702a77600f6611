// A stand-in for the Open-Meteo forecast service on 127.0.0.1: it answers /v1/forecast with
// what the test gives it (by default the ten-day answer moved to today, FirstDay()) and writes
// down each request. /moved/v1/forecast redirects to /v1/forecast with the same query.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/test_servers.h"

namespace testing_support {

class OpenMeteoServer {
  public:
    struct Request {
        std::string path;
        std::multimap<std::string, std::string> params;
        std::string userAgent;
    };

    // Its default answer the ten days from `first` on.
    explicit OpenMeteoServer(std::chrono::sys_days first);
    // ... from today in New York on, for a program that reads answers as of its own clock.
    OpenMeteoServer();
    // Starts serving; false when no port could be had.
    bool Start() { return server_.Start(); }
    // The answer to the requests from now on; with `location`, a redirection there.
    void Answer(int status, std::string body, std::string location = {});
    // The source's address of this server without a fallback, so that a failure asks nobody
    // else: "open-meteo+http://127.0.0.1:PORT/v1/forecast?fallback=none&" and `query`.
    std::string Address(const std::string& query) const;
    // The same with `fallback` (a source's address, percent-encoded here) as its fallback.
    std::string AddressFallingBackTo(const std::string& fallback, const std::string& query) const;
    // The same with the stand-ins `fallbacks`, tried in this order.
    std::string AddressFallingBackTo(const std::vector<std::string>& fallbacks,
                                     const std::string& query) const;
    // This server as a stand-in: "open-meteo+http://127.0.0.1:PORT/v1/forecast".
    std::string StandInAddress() const;
    std::vector<Request> requests();
    // The first day of the default answer: today in New York.
    std::chrono::sys_days FirstDay() const { return first_; }

    // The parameters of every request made with the default address for 12345.
    static const std::multimap<std::string, std::string> kDefaultParams;

  private:
    PageServer server_;
    std::chrono::sys_days first_;
    std::mutex mutex_;
    int status_ = 200;
    std::string answer_;
    std::string location_;
    std::vector<Request> requests_;
};

// Expects `request` to be the one the default address makes for 12345: the forecast's path,
// the program's user agent, the default parameters.
inline void ExpectTheDefaultRequest(const OpenMeteoServer::Request& request) {
    EXPECT_EQ(request.path, "/v1/forecast");
    EXPECT_EQ(request.userAgent, "Cirrovan/1.01");
    EXPECT_EQ(request.params, OpenMeteoServer::kDefaultParams);
}

}  // namespace testing_support
