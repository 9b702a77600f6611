#include "tests/support/open_meteo_server.h"

#include <cstdio>
#include <cstring>

#include "tests/support/open_meteo_answers.h"

namespace testing_support {

const std::multimap<std::string, std::string> OpenMeteoServer::kDefaultParams = {
    {"latitude", "42.8142"},
    {"longitude", "-73.9396"},
    {"daily", "weather_code,temperature_2m_max,temperature_2m_min,precipitation_probability_max"},
    {"temperature_unit", "fahrenheit"},
    {"timezone", "auto"},
    {"forecast_days", "10"},
};

OpenMeteoServer::OpenMeteoServer() : OpenMeteoServer(NewYorkDate(std::time(nullptr))) {}

// `answer_` is built from the member `first_`, which works because the class declares `first_`
// earlier and members are initialised in that order.
OpenMeteoServer::OpenMeteoServer(std::chrono::sys_days first)
    : first_(first), answer_(TenDayAnswerFrom(first_)) {
    server_.routes().Get("/v1/forecast",
                         [this](const httplib::Request& request, httplib::Response& response) {
                             std::lock_guard<std::mutex> lock(mutex_);
                             requests_.push_back({request.path,
                                                  {request.params.begin(), request.params.end()},
                                                  request.get_header_value("User-Agent")});
                             response.status = status_;
                             response.set_content(answer_, "application/json");
                             if (!location_.empty()) response.set_header("Location", location_);
                         });
    server_.routes().Get("/moved/v1/forecast",
                         [](const httplib::Request& request, httplib::Response& response) {
                             std::string target = request.target;
                             // Cutting the prefix off the raw target keeps the query as it was
                             // sent: "/moved/v1/forecast?a=1" becomes "/v1/forecast?a=1". This hop
                             // is not logged, only the request that follows it.
                             response.set_redirect(target.substr(std::strlen("/moved")), 302);
                         });
}

// All three values change under one lock, so no request sees a mix of old and new. Leaving out
// `location` clears an earlier redirection.
void OpenMeteoServer::Answer(int status, std::string body, std::string location) {
    std::lock_guard<std::mutex> lock(mutex_);
    status_ = status;
    answer_ = std::move(body);
    location_ = std::move(location);
}

std::string OpenMeteoServer::Address(const std::string& query) const {
    std::string http = server_.Address("/v1/forecast?");  // "http://127.0.0.1:PORT/..."
    return "open-meteo+" + http + "fallback=none&" + query;
}

namespace {

std::string PercentEncoded(const std::string& text) {
    std::string encoded;
    for (char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~';
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
        encoded += plain ? std::string(1, c) : std::string(hex);
    }
    return encoded;
}

}  // namespace

std::string OpenMeteoServer::AddressFallingBackTo(const std::string& fallback,
                                                  const std::string& query) const {
    return AddressFallingBackTo(std::vector<std::string>{fallback}, query);
}

std::string OpenMeteoServer::AddressFallingBackTo(const std::vector<std::string>& fallbacks,
                                                  const std::string& query) const {
    std::string list;
    for (const std::string& fallback : fallbacks) {
        list += (list.empty() ? "" : ",") + PercentEncoded(fallback);
    }
    std::string http = server_.Address("/v1/forecast?");
    return "open-meteo+" + http + "fallback=" + list + "&" + query;
}

std::string OpenMeteoServer::StandInAddress() const {
    return "open-meteo+" + server_.Address("/v1/forecast");
}

std::vector<OpenMeteoServer::Request> OpenMeteoServer::requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

}  // namespace testing_support
