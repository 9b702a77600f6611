#include "web/page_fetcher.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

#include "buffers/shared_buffers.h"
#include "tests/support/process.h"
#include "tests/support/sample_page.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_servers.h"

namespace {

using testing_support::ClosedPort;
using testing_support::NetworkTest;
using testing_support::PageServer;
using testing_support::RawServer;
using testing_support::ScopedTempDir;
using testing_support::TestLimits;
using testing_support::UnresolvableHost;
using testing_support::WriteBytes;

// "0123456789" over and over, `length` bytes of it.
std::string Digits(std::size_t length) {
    std::string text(length, '0');
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('0' + i % 10);
    return text;
}

std::string Received() { return std::string(PageText, static_cast<std::size_t>(PageLength)); }

class FetchPageTest : public NetworkTest {
  protected:
    void SetUp() override {
        NetworkTest::SetUp();
        ASSERT_FALSE(dir_.path().empty());
        secret_ = dir_.File("secret.txt");
        ASSERT_TRUE(WriteBytes(secret_, "local secret"));
        httplib::Server& routes = server_.routes();
        auto page = [](const char* body, int status = 200) {
            return [body, status](const httplib::Request&, httplib::Response& response) {
                response.status = status;
                response.set_content(body, "text/plain");
            };
        };
        routes.Get("/page", page(kSamplePage));
        routes.Get("/missing", page("No such page", 404));
        routes.Get("/broken", page("Internal error", 500));
        routes.Get("/empty", page(""));
        routes.Get("/long", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(Digits(40000), "text/plain");
        });
        routes.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/page");
        });
        routes.Get("/loop", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/loop");
        });
        routes.Get("/ftp", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("ftp://127.0.0.1/etc/passwd");
        });
        routes.Get("/local", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file://" + secret_);
        });
        ASSERT_TRUE(server_.Start());
        std::strcpy(ErrorText, "untouched");
    }

    ScopedTempDir dir_;
    std::string secret_;
    PageServer server_;
    ScopedPageText page_;
};

struct ServedCase {
    const char* name;
    const char* target;
    int result;
    std::string page;     // what PageText receives on success
    const char* message;  // ErrorText afterwards
};

// Test names say what a case shows; gtest would print the bytes of the struct.
void PrintTo(const ServedCase& c, std::ostream* out) { *out << c.name; }

class FetchServedPageTest : public FetchPageTest,
                            public ::testing::WithParamInterface<ServedCase> {};

TEST_P(FetchServedPageTest, ReadsTheBodyWhateverTheStatus) {
    const ServedCase& c = GetParam();
    std::memset(PageText, 'x', kPageTextSize);  // the terminator must be the fetch's own
    EXPECT_EQ(FetchPage(server_.Address(c.target).c_str(), TestLimits()), c.result);
    EXPECT_STREQ(ErrorText, c.message);
    if (c.result == 1) {
        EXPECT_EQ(Received(), c.page);
        EXPECT_EQ(PageText[PageLength], '\0');
    }
    EXPECT_EQ(std::string_view(PageText, kPageLimit).find("local secret"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FetchServedPageTest,
    ::testing::Values(
        ServedCase{"GoodPage", "/page", 1, kSamplePage, "untouched"},
        ServedCase{"NotFoundPage", "/missing", 1, "No such page", "untouched"},
        ServedCase{"ServerErrorPage", "/broken", 1, "Internal error", "untouched"},
        ServedCase{"EmptyBody", "/empty", 1, "", "untouched"},
        ServedCase{"LongBodyCutAtLimit", "/long", 1, Digits(kPageLimit), "untouched"},
        ServedCase{"RedirectFollowed", "/moved", 1, kSamplePage, "untouched"},
        ServedCase{"RedirectLoop", "/loop", 0, "", "InternetOpenUrl Error: 2f"},
        ServedCase{"RedirectToLocalFileRefused", "/local", 0, "", "InternetOpenUrl Error: 1"},
        ServedCase{"RedirectToOtherSchemeRefused", "/ftp", 0, "", "InternetOpenUrl Error: 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FetchPageTest, UnreachableHostFailsOpeningTheAddress) {
    std::string refused = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/page";
    EXPECT_EQ(FetchPage(refused.c_str(), TestLimits()), 0);
    EXPECT_STREQ(ErrorText, "InternetOpenUrl Error: 7");
    EXPECT_EQ(std::string(ErrorDetail).rfind("Failed to connect to 127.0.0.1 port ", 0), 0u)
        << ErrorDetail;

    const std::string unresolvable = UnresolvableHost();
    EXPECT_EQ(FetchPage(("http://" + unresolvable + "/page").c_str(), TestLimits()), 0);
    EXPECT_STREQ(ErrorText, "InternetOpenUrl Error: 6");
    EXPECT_EQ(ErrorDetail, "Could not resolve host: " + unresolvable);
}

TEST_F(FetchPageTest, SavedPageReadFromFile) {
    ASSERT_TRUE(
        WriteBytes(dir_.File("saved page.txt"), std::string(kSamplePage) + "\r\n\x1a tail"));
    EXPECT_EQ(FetchPage(("file://" + dir_.File("saved%20page.txt")).c_str(), TestLimits()), 1)
        << ErrorText;
    EXPECT_EQ(Received(), std::string(kSamplePage) + "\r\n\x1a tail");  // byte for byte
    EXPECT_EQ(PageStatus, 0);

    // A long file gives its first 32000 bytes: nothing past the limit is read.
    ASSERT_TRUE(WriteBytes(dir_.File("long.txt"), Digits(1 << 20)));
    EXPECT_EQ(FetchPage(("file://" + dir_.File("long.txt")).c_str(), TestLimits()), 1) << ErrorText;
    EXPECT_EQ(Received(), Digits(kPageLimit));
}

// A saved page is opened as the icon and the template are. Only a regular file is a page: a FIFO
// would block the open for ever, a device never end, and a folder is no page.
TEST_F(FetchPageTest, SavedPageThatCannotBeOpenedFailsOpeningTheAddress) {
    ASSERT_EQ(mkfifo(dir_.File("fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink("gone.txt", dir_.File("dangling").c_str()), 0);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {dir_.File("none.txt"), "No such file or directory"},
        {dir_.File("dangling"), "A link to a file that does not exist"},
        {dir_.File("fifo"), "Not a regular file"},
        {"/dev/zero", "Not a regular file"},
        {dir_.path(), "Not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FetchPage(("file://" + c.path).c_str(), TestLimits()), 0);
        EXPECT_STREQ(ErrorText, "InternetOpenUrl Error: 25");
        EXPECT_EQ(ErrorDetail, "Couldn't open file " + c.path + ": " + c.reason);
    }

    // A file that opens and then cannot be read fails in the read: reading this one at its start
    // reads the unmapped first page of our own memory.
    EXPECT_EQ(FetchPage("file:///proc/self/mem", TestLimits()), 0);
    EXPECT_STREQ(ErrorText, "InternetReadFile Error: 1a");
    EXPECT_STREQ(ErrorDetail, "Couldn't read file /proc/self/mem: Input/output error");
    EXPECT_EQ(PageLength, 0);
}

// Root fetches a saved page from a folder that anyone may write, where another user made the
// page a link to a file of root's: it is refused as the icon is.
TEST_F(FetchPageTest, SavedPageThatAnotherUserLinkedInASharedFolderIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to be root meeting another user's link";
    std::string shared = testing_support::MakeSharedFolder(dir_, "shared");
    ASSERT_FALSE(shared.empty());
    ASSERT_EQ(chmod(secret_.c_str(), 0600), 0);
    ASSERT_EQ(testing_support::RunAsAnotherUser(
                  [&] { return symlink("../secret.txt", (shared + "/12345").c_str()); }),
              0);
    EXPECT_EQ(FetchPage(("file://" + shared + "/12345").c_str(), TestLimits()), 0);
    EXPECT_STREQ(ErrorText, "InternetOpenUrl Error: 25");
    EXPECT_EQ(ErrorDetail, "Couldn't open file " + shared +
                               "/12345: A link that another user made in a folder that anyone "
                               "may write");
    EXPECT_EQ(std::string_view(PageText, kPageLimit).find("local secret"), std::string::npos);
}

TEST_F(FetchPageTest, ALibcurlThatCannotBeLoadedFailsTheFetchAndSaysWhy) {
    // libcurl is loaded by the first request: a library that is missing, or that is no libcurl,
    // fails that fetch with the loader's words. The same run then fetches with the real one.
    const struct {
        const char* library;
        std::string detail;  // ErrorDetail begins with it
    } cases[] = {
        {"libcurl-missing.so.4",
         "libcurl-missing.so.4, the library that downloads go through, could not be loaded: "
         "libcurl-missing.so.4: cannot open shared object file: No such file or directory"},
        {"libc.so.6", "libc.so.6 lacks the function curl_global_init, which downloads need: "},
    };
    for (const auto& c : cases) {
        platform::HttpLimits limits = TestLimits();
        limits.libcurl = c.library;
        EXPECT_EQ(FetchPage(server_.Address("/page").c_str(), limits), 0) << c.library;
        EXPECT_STREQ(ErrorText, "InternetOpen Error: 2") << c.library;
        EXPECT_EQ(std::string(ErrorDetail).rfind(c.detail, 0), 0u) << ErrorDetail;
        EXPECT_EQ(FetchPage(server_.Address("/page").c_str(), TestLimits()), 1) << ErrorDetail;
        EXPECT_EQ(Received(), kSamplePage);
    }
}

TEST_F(FetchPageTest, LaterRunsStartAfresh) {
    // The second page is shorter; its terminator ends it, and the fetch keeps nothing itself.
    ASSERT_EQ(FetchPage(server_.Address("/long").c_str(), TestLimits()), 1);
    ASSERT_EQ(FetchPage(server_.Address("/missing").c_str(), TestLimits()), 1);
    EXPECT_STREQ(PageText, "No such page");
    EXPECT_EQ(PageLength, 12);
}

class FetchRequestTest : public NetworkTest {};

TEST_F(FetchRequestTest, SendsTheAddressAsItStandsWithOnlyTheAgentAdded) {
    RawServer server([](int socket, const std::atomic<bool>&) {
        RawServer::Send(socket, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    });
    ASSERT_TRUE(server.ok());
    ScopedPageText page;
    const std::string target =
        "/cgi-bin/../cgi-bin/html2txt?url=http%3A%2F%2Fforecast.example"
        "%2F10day%2F12345&raw=http://a.example/b/../c";
    ASSERT_EQ(FetchPage(server.Address(target).c_str(), TestLimits()), 1);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0],
              "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
                  "\r\nUser-Agent: PagepullApp\r\nAccept: */*\r\n\r\n");

    // A proxy that the environment names gets the request.
    setenv("http_proxy", server.Address("").c_str(), 1);
    EXPECT_EQ(FetchPage("http://forecast.invalid/10day/12345", TestLimits()), 1);
    unsetenv("http_proxy");
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].rfind("GET http://forecast.invalid/10day/12345 HTTP/1.1\r\n", 0),
              0u)
        << server.requests()[1];
}

TEST_F(FetchRequestTest, CertificateThatNoAuthorityVouchesForIsRefused) {
    PageServer server(/*tls=*/true);
    server.routes().Get("/page", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(kSamplePage, "text/plain");
    });
    ASSERT_TRUE(server.Start());
    ScopedPageText page;
    EXPECT_EQ(FetchPage(server.Address("/page").c_str(), TestLimits()), 0);
    EXPECT_STREQ(ErrorText, "InternetOpenUrl Error: 3c");
}

// The tests' own server has a certificate that no authority vouches for; these requests trust it.
platform::HttpLimits TrustingLimits() {
    platform::HttpLimits limits = TestLimits();
    limits.authorities = CIRROVAN_TEST_DATA "/self_signed_cert.pem";
    return limits;
}

// A redirect from an https address must not take the request off TLS; one from an http address
// may go on to either.
TEST_F(FetchRequestTest, RedirectFromHttpsStaysOnHttps) {
    PageServer plain;
    PageServer secure(/*tls=*/true);
    auto redirect = [](std::string to) {
        return [to](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(to);
        };
    };
    for (PageServer* server : {&plain, &secure}) {
        server->routes().Get("/page", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(kSamplePage, "text/plain");
        });
    }
    ASSERT_TRUE(plain.Start());
    secure.routes().Get("/to-https", redirect("/page"));
    secure.routes().Get("/to-http", redirect(plain.Address("/page")));
    ASSERT_TRUE(secure.Start());
    plain.routes().Get("/to-https", redirect(secure.Address("/page")));
    ScopedPageText page;

    for (const std::string& address :
         {secure.Address("/page"), secure.Address("/to-https"), plain.Address("/to-https")}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(FetchPage(address.c_str(), TrustingLimits()), 1) << ErrorDetail;
        EXPECT_STREQ(PageText, kSamplePage);
    }

    EXPECT_EQ(FetchPage(secure.Address("/to-http").c_str(), TrustingLimits()), 0);
    EXPECT_STREQ(ErrorText, "InternetOpenUrl Error: 1");
    EXPECT_EQ(ErrorDetail, "the redirect to " + plain.Address("/page") +
                               " was refused: an https address is followed to https only");
    EXPECT_EQ(PageLength, 0);
}

struct FaultCase {
    const char* name;
    RawServer::Respond respond;
    int result;
    const char* message;
    const char* detail;  // the reason in plain words
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class FetchFaultTest : public NetworkTest, public ::testing::WithParamInterface<FaultCase> {};

constexpr char kPartialHead[] = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n";

TEST_P(FetchFaultTest, EndsWithTheStepThatFailed) {
    RawServer server(GetParam().respond);
    ASSERT_TRUE(server.ok());
    ScopedPageText page;
    std::strcpy(ErrorText, "untouched");
    std::strcpy(ErrorDetail, "untouched");
    EXPECT_EQ(FetchPage(server.Address("/page").c_str(), TestLimits()), GetParam().result);
    EXPECT_STREQ(ErrorText, GetParam().message);
    EXPECT_STREQ(ErrorDetail, GetParam().detail);
    // The only good ending here is the endless body's, cut at the limit.
    EXPECT_EQ(PageLength == kPageLimit, GetParam().result == 1) << PageLength;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FetchFaultTest,
    ::testing::Values(
        FaultCase{"ClosedBeforeAnswering", [](int, const std::atomic<bool>&) {}, 0,
                  "InternetOpenUrl Error: 34", "Empty reply from server"},
        FaultCase{"NeverAnswers", RawServer::WaitForClose, 0, "InternetOpenUrl Error: 1c",
                  "the server sent nothing for 300 ms"},
        FaultCase{"StallsInHeaders",
                  [](int socket, const std::atomic<bool>& stopping) {
                      RawServer::Send(socket, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n");
                      RawServer::WaitForClose(socket, stopping);
                  },
                  0, "InternetOpenUrl Error: 1c", "the server sent nothing for 300 ms"},
        FaultCase{"StallsAfterHeaders",
                  [](int socket, const std::atomic<bool>& stopping) {
                      RawServer::Send(socket, kPartialHead);
                      RawServer::WaitForClose(socket, stopping);
                  },
                  0, "InternetReadFile Error: 1c", "the server sent nothing for 300 ms"},
        FaultCase{"ClosedInBody",
                  [](int socket, const std::atomic<bool>&) {
                      RawServer::Send(socket, kPartialHead + std::string(100, 'a'));
                  },
                  0, "InternetReadFile Error: 12",
                  "transfer closed with 900 bytes remaining to read"},
        FaultCase{"StallsInBody",
                  [](int socket, const std::atomic<bool>& stopping) {
                      RawServer::Send(socket, kPartialHead + std::string(100, 'a'));
                      RawServer::WaitForClose(socket, stopping);
                  },
                  0, "InternetReadFile Error: 1c", "the server sent nothing for 300 ms"},
        FaultCase{"CutOffInTheHeaders",
                  [](int socket, const std::atomic<bool>&) {
                      RawServer::Send(socket, "HTTP/1.1 200 OK\r\nServer: x\r\n");
                  },
                  0, "InternetOpenUrl Error: 12",
                  "the server closed the connection in the middle of the headers"},
        FaultCase{"DripsUntilTheDeadline",
                  [](int socket, const std::atomic<bool>& stopping) {
                      // A byte just inside every stall limit, for ever.
                      bool open = RawServer::Send(socket, kPartialHead);
                      while (open && !stopping) {
                          std::this_thread::sleep_for(std::chrono::milliseconds(100));
                          open = RawServer::Send(socket, "a");
                      }
                  },
                  0, "InternetReadFile Error: 1c", "the exchange took longer than 1500 ms"},
        FaultCase{"HeaderLineOverItsBound",
                  [](int socket, const std::atomic<bool>&) {
                      RawServer::Send(socket, "HTTP/1.1 200 OK\r\nX-Long: " +
                                                  std::string(150 * 1024, 'a') + "\r\n\r\n");
                  },
                  0, "InternetOpenUrl Error: 38",
                  "the server sent a header line longer than 100 KiB"},
        FaultCase{"EndlessBody",
                  [](int socket, const std::atomic<bool>& stopping) {
                      bool open = RawServer::Send(socket, "HTTP/1.1 200 OK\r\n\r\n");
                      while (open && !stopping) open = RawServer::Send(socket, Digits(4096));
                  },
                  1, "untouched", "untouched"}),
    [](const auto& info) { return std::string(info.param.name); });

struct EndlessCase {
    const char* name;
    const char* head;  // the header lines of the response, which then go on without end
    const char* message;
};

// A server that sends header lines without end, before the body or as trailers after a chunked
// one, is stopped long before the deadline, in a child that may not take much memory. The server
// runs in the child too: a fork while another thread allocates could leave the child's
// allocator locked.
TEST_F(FetchFaultTest, HeaderLinesWithoutEndStopAtTheirBound) {
    const EndlessCase cases[] = {
        {"headers", "HTTP/1.1 200 OK\r\n", "InternetOpenUrl Error: 38"},
        {"trailers", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n",
         "InternetReadFile Error: 38"},
    };
    for (const EndlessCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testing_support::RunWithMemoryLimit(
                      64L << 20,
                      [&c] {
                          std::string head = c.head;
                          RawServer server([head](int socket, const std::atomic<bool>& stopping) {
                              std::string lines;
                              for (int i = 0; i < 1000; ++i)
                                  lines += "X-Filler: " + Digits(50) + "\r\n";
                              bool open = RawServer::Send(socket, head);
                              while (open && !stopping) open = RawServer::Send(socket, lines);
                          });
                          if (!server.ok()) return 2;
                          ScopedPageText page;
                          int result = FetchPage(server.Address("/page").c_str(), TestLimits());
                          if (result == 0 && std::string(ErrorText) == c.message &&
                              std::string(ErrorDetail) ==
                                  "the server sent more than 256 KiB of header lines") {
                              return 0;
                          }
                          std::fprintf(stderr, "%d %s / %s\n", result, ErrorText, ErrorDetail);
                          return 1;
                      }),
                  0);
    }
}

// A reset can overtake the bytes before it, so either step may see it; what matters is a
// message and no hang.
TEST_F(FetchFaultTest, ResetInTheBodyEndsWithAMessage) {
    RawServer server([](int socket, const std::atomic<bool>&) {
        RawServer::Send(socket, kPartialHead + std::string(100, 'a'));
        struct linger reset = {1, 0};
        setsockopt(socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    });
    ASSERT_TRUE(server.ok());
    ScopedPageText page;
    EXPECT_EQ(FetchPage(server.Address("/page").c_str(), TestLimits()), 0);
    std::string message = ErrorText;
    EXPECT_TRUE(message.rfind("InternetReadFile Error: ", 0) == 0 ||
                message.rfind("InternetOpenUrl Error: ", 0) == 0)
        << message;
}

}  // namespace
