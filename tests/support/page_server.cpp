/*
 * Runs an HTTP server on a thread of its own that logs each GET request and then looks up its path
 * in a table of replies. The table and the log share one mutex, so a test can add replies and read
 * the log while the server runs.
 */
#include "tests/support/page_server.h"

#include <httplib.h>

namespace testing_support {

PageServer::PageServer() : server_(std::make_unique<httplib::Server>()) {
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard<std::mutex> lock(mutex_);
        SeenRequest seen{request.method, request.target, {}};
        // A header sent more than once keeps only the last value visited.
        for (const auto& [name, value] : request.headers) seen.headers[name] = value;
        requests_.push_back(seen);
        // The lookup uses the path without its query, which stays visible in the logged target.
        auto reply = replies_.find(request.path);
        if (reply == replies_.end()) {
            response.status = 404;
            return;
        }
        response.status = reply->second.status;
        response.set_content(reply->second.body, "text/plain");
    });
    // Connections queue on the bound socket until the accept loop runs, so no wait is needed.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

PageServer::~PageServer() {
    // Stopping first makes the accept loop return; otherwise the join would wait for ever.
    server_->stop();
    thread_.join();
}

void PageServer::Serve(const std::string& path, const std::string& body, int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[path] = Reply{status, body};
}

std::string PageServer::Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<SeenRequest> PageServer::Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

}  // namespace testing_support
