// Serves one file on 127.0.0.1 for the download benchmark: prints the port it listens on, then
// answers GET PATH with the file's bytes until it gets SIGINT or SIGTERM.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Usage: serve_page FILE PATH\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "serve_page: cannot read '%s'\n", argv[1]);
        return 1;
    }
    const std::string body{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::string path = argv[2];

    // Blocked before the server's threads start, so that only the wait below takes them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    httplib::Server server;
    server.Get(path, [&body](const httplib::Request&, httplib::Response& response) {
        response.set_content(body, "text/plain");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        std::fprintf(stderr, "serve_page: cannot listen on 127.0.0.1\n");
        return 1;
    }
    std::thread listener([&server] { server.listen_after_bind(); });
    std::printf("%d\n", port);
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stop, &signal);
    server.stop();
    listener.join();
    return 0;
}
