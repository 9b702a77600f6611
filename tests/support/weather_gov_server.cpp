/*
 * Answers weather requests with canned texts through a PageServer and logs each request that
 * matches a route. The constructor registers the routes, so Start() is all a test has to call. The
 * handlers run on the server's threads, so mutex_ guards the answers and the log they share with
 * the test. Answers are looked up per request, so a replaced one counts from the next request on.
 */
#include "tests/support/weather_gov_server.h"

#include "tests/support/weather_gov_answers.h"

namespace testing_support {

WeatherGovServer::WeatherGovServer() {
    forecast_.body = GovForecastAnswer(kGovWeek);
    // The point's answer names this server, whose port is known once it has started: it is
    // made at each request unless the test gave its own.
    auto serve = [this](bool points) {
        return [this, points](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back({request.path,
                                 {request.params.begin(), request.params.end()},
                                 request.get_header_value("User-Agent"),
                                 request.get_header_value("Accept"),
                                 request.get_header_value("Feature-Flags")});
            Answer answer = points ? points_ : forecast_;
            // This fills in a copy, so points_ stays empty and the next request builds its body
            // anew. An empty body is replaced whatever the status: Answer(500) for the points
            // still sends the point's text, with status 500.
            if (points && answer.body.empty()) answer.body = GovPointsAnswer(Origin());
            response.status = answer.status;
            response.set_content(answer.body, answer.type);
            if (!answer.location.empty()) response.set_header("Location", answer.location);
        };
    };
    server_.routes().Get(R"(/points/.*)", serve(true));
    server_.routes().Get(kForecastPath, serve(false));
    // The group keeps its leading slash: "/moved/points/1,2" redirects to "/points/1,2". The log
    // gets an entry for each of the two requests, the first with its path alone.
    server_.routes().Get(R"(/moved(/.*))",
                         [this](const httplib::Request& request, httplib::Response& response) {
                             std::lock_guard<std::mutex> lock(mutex_);
                             requests_.push_back({request.path, {}, {}, {}, {}});
                             response.set_redirect(request.matches[1].str(), 301);
                         });
}

void WeatherGovServer::AnswerPoints(Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    points_ = std::move(answer);
}

void WeatherGovServer::AnswerForecast(Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    forecast_ = std::move(answer);
}

std::string WeatherGovServer::Origin() const {
    // Address("/") ends in one slash, which is cut off here. The port is known only after Start().
    std::string root = server_.Address("/");
    return root.substr(0, root.size() - 1);
}

std::string WeatherGovServer::Address(const std::string& query) const {
    return FallbackAddress() + "?" + query;
}

std::string WeatherGovServer::FallbackAddress() const { return "weather-gov+" + Origin() + "/"; }

std::vector<WeatherGovServer::Request> WeatherGovServer::requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

}  // namespace testing_support
