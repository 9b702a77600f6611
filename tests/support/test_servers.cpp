#include "tests/support/test_servers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "platform/http/http.h"

namespace testing_support {

namespace {

int ListenOnLoopback(int* port) {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0) return -1;
    // The zeroed address leaves the port at 0, which lets the kernel pick a free one; getsockname
    // then reads back which it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 8) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(listener);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return listener;
}

// Waits up to 20 ms for `socket` to become readable; false when it did not.
bool Readable(int socket) {
    pollfd entry{socket, POLLIN, 0};
    return poll(&entry, 1, 20) > 0;
}

std::string Loopback(int port, const std::string& target, const char* scheme = "http") {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + target;
}

}  // namespace

PageServer::PageServer(bool tls)
    : server_(tls ? std::make_unique<httplib::SSLServer>(CIRROVAN_TEST_DATA "/self_signed_cert.pem",
                                                         CIRROVAN_TEST_DATA "/self_signed_key.pem")
                  : std::make_unique<httplib::Server>()),
      scheme_(tls ? "https" : "http") {}

PageServer::~PageServer() {
    // The thread is joinable only after a successful Start(); a server that was never started has
    // nothing to stop.
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

bool PageServer::Start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() before the loop runs would be lost, and the thread never end.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

std::string PageServer::Address(const std::string& target) const {
    return Loopback(port_, target, scheme_);
}

RawServer::RawServer(Respond respond) : respond_(std::move(respond)) {
    listener_ = ListenOnLoopback(&port_);
    if (listener_ >= 0) thread_ = std::thread([this] { Serve(); });
}

RawServer::~RawServer() {
    // The flag must be set before the join, which also waits for a running respond_: a callback
    // that waits has to watch `stopping` and return. The listener is closed last because Serve()
    // polls it until the thread ends.
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
}

std::string RawServer::Address(const std::string& target) const { return Loopback(port_, target); }

std::vector<std::string> RawServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

bool RawServer::Send(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error, where SIGPIPE would end the whole test program.
        ssize_t n = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void RawServer::WaitForClose(int socket, const std::atomic<bool>& stopping) {
    char discard[256];
    while (!stopping) {
        // Whatever the client still sends is read and dropped, since the end of the stream, a recv
        // of 0, shows only after the bytes before it.
        if (Readable(socket) && recv(socket, discard, sizeof discard, 0) <= 0) return;
    }
}

void RawServer::Serve() {
    while (!stopping_) {
        if (!Readable(listener_)) continue;
        int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        std::string request;
        char chunk[1024];
        // The blank line may arrive split over two reads, so the search covers all the text so far
        // and not just the last chunk.
        while (!stopping_ && request.find("\r\n\r\n") == std::string::npos) {
            if (!Readable(connection)) continue;
            ssize_t n = recv(connection, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            request.append(chunk, static_cast<std::size_t>(n));
        }
        {
            // The request is kept before respond_ runs, so a client that has its answer also finds
            // its request in requests(). One cut short by the client is kept too, and still goes
            // to respond_.
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
        }
        respond_(connection, stopping_);
        close(connection);
    }
}

int ClosedPort() {
    int port = -1;
    int listener = ListenOnLoopback(&port);
    if (listener < 0) return -1;
    // Closing the listener frees the port the kernel had just given out, so that a connection to
    // it is refused.
    close(listener);
    return port;
}

std::string UnresolvableHost() { return std::string(64, 'x') + ".invalid"; }

void NetworkTest::SetUp() {
    // A failed assertion here ends SetUp, and GoogleTest then skips the test's body.
    ASSERT_TRUE(platform::HttpGlobalInit());
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                             "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
        unsetenv(name);
    }
}

platform::HttpLimits TestLimits() {
    platform::HttpLimits limits;
    limits.connectTimeoutMs = 3000;
    limits.stallMs = 300;
    limits.totalMs = 1500;
    return limits;
}

}  // namespace testing_support
