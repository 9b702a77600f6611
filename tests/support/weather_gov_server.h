// A stand-in for the National Weather Service's API on 127.0.0.1: it answers /points/LAT,LON
// with the point's answer, which names its own forecast address on this server, and that
// address with the week's forecast, each replaceable by the test; it writes down each request.
// Under /moved/ it redirects each request to the same path without it, as an API that moved.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_servers.h"

namespace testing_support {

class WeatherGovServer {
  public:
    struct Request {
        std::string path;
        std::multimap<std::string, std::string> params;
        std::string userAgent;
        std::string accept;
        std::string featureFlags;
    };
    // The service's own answers are GeoJSON.
    struct Answer : CannedAnswer {
        Answer(int status = 200, std::string body = {}, std::string type = "application/geo+json",
               std::string location = {})
            : CannedAnswer(status, std::move(body), std::move(type), std::move(location)) {}
    };

    WeatherGovServer();
    // Starts serving; false when no port could be had.
    bool Start() { return server_.Start(); }
    // The answers to the requests from now on.
    void AnswerPoints(Answer answer);
    void AnswerForecast(Answer answer);
    // "http://127.0.0.1:PORT"
    std::string Origin() const;
    // The source's address of this server: "weather-gov+http://127.0.0.1:PORT/?" and `query`.
    std::string Address(const std::string& query) const;
    // The same as a fallback= names it: "weather-gov+http://127.0.0.1:PORT/".
    std::string FallbackAddress() const;
    std::vector<Request> requests();

    // The path of the forecast that the point's answer names.
    static constexpr char kForecastPath[] = "/gridpoints/ALY/56,70/forecast";

  private:
    PageServer server_;
    std::mutex mutex_;
    Answer points_;
    Answer forecast_;
    std::vector<Request> requests_;
};

}  // namespace testing_support
