// A forecast server on 127.0.0.1 for tests: serves fixed bodies by path and records requests.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace testing_support {

struct SeenRequest {
    std::string method;
    std::string target;  // the path and query as sent
    std::map<std::string, std::string> headers;
};

class PageServer {
public:
    PageServer();  // listening on an ephemeral port when it returns
    ~PageServer();
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    // Answers GET `path` with `status` and `body` (text/plain); other paths get 404 and "".
    void Serve(const std::string& path, const std::string& body, int status = 200);
    int port() const { return port_; }
    // "http://127.0.0.1:PORT" — append a path.
    std::string Url() const;
    std::vector<SeenRequest> Requests();

private:
    struct Reply {
        int status;
        std::string body;
    };
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<SeenRequest> requests_;
};

}  // namespace testing_support
