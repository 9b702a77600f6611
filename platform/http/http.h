// One blocking HTTP GET at a time on libcurl, in the steps the page fetcher takes: open a
// session, open the address (the request is sent and its response headers received), look at
// the raw headers, read the body once, close the request and the session.
//
// libcurl is not linked: the first session loads it (libcurl-gnutls.so.4), so that a start that
// makes no request never maps it and the libraries it brings along.
//
// Every step returns a libcurl result code: CURLE_OK (0) on success. Failures of libcurl's multi
// interface, which drives the transfer, are reported as the nearest easy-interface code.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// The limits of a session's requests, and whom they trust. libcurl itself would wait for ever for
// a server that accepts and then says nothing, and follow redirections without end.
struct HttpLimits {
    long connectTimeoutMs = 60000;  // name resolution and connection together
    long stallMs = 60000;           // a step in which no whole header line and no piece of
                                    // the body arrives this long (stricter than "no byte": a
                                    // line that trickles in byte by byte counts only once it
                                    // is whole): OPERATION_TIMEDOUT
    long totalMs = 180000;          // the whole request, from opening to the end of the read,
                                    // however the bytes trickle in: OPERATION_TIMEDOUT
    long maxRedirects = 20;
    // Redirections are followed only to the scheme, host and port of the address asked (one hop
    // at a time, within maxRedirects): a redirection anywhere else is the final response, its
    // address in HttpQueryRedirect. A service's answer may not send its request to another server.
    bool redirectsWithinOrigin = false;
    // Called again and again while a step waits for the server, at most kWaitSliceMs apart: a
    // window keeps answering its window manager and painting itself through it.
    std::function<void()> whileWaiting;
    // A PEM file of the authorities to trust for https, for a server whose certificate is its
    // own (the tests' servers); empty: the system's. The peer and its name are checked either way.
    std::string authorities;
    // The library that libcurl is loaded from, as dlopen looks it up; empty: kLibcurlName,
    // libcurl-gnutls.so.4. Another name only for tests that see a library that cannot be loaded
    // reported.
    std::string libcurl;
};

// The longest wait between two calls of HttpLimits::whileWaiting.
inline constexpr long kWaitSliceMs = 50;

// Whether libcurl takes `address` as HttpOpenAddress gives it to libcurl: false for one that it
// refuses as malformed before asking anything ("http://[::1/", "http://host:99999/"), with
// libcurl's words for why in `*reason` when given ("Bad IPv6 address"). True when libcurl cannot
// be loaded: the session then fails and says why.
bool HttpIsWellFormed(const char* address, std::string* reason = nullptr);

// The start-up's step for the network; call once at start-up. True: libcurl is loaded and started
// by the first session (HttpOpenSession), not here, so that the window does not wait for it
// before its first paint; what fails there fails that session and says why.
bool HttpGlobalInit();

struct HttpSession;  // holds the agent name and the limits; at most one request open in it
struct HttpRequest;  // one GET, from its response headers to the end of its body

// Opens a session whose requests name `agent` as their user agent and keep to `limits`. The
// first one loads and starts libcurl (HttpLimits::libcurl), for the process's life. When that
// fails (no such library, one that lacks a function, or does not start): CURLE_FAILED_INIT, and
// HttpFailureText(nullptr, CURLE_FAILED_INIT) gives a sentence that names the library and says
// why in the loader's words ("libcurl-gnutls.so.4, the library that downloads go through, could
// not be loaded: libcurl-gnutls.so.4: cannot open shared object file: No such file or
// directory"). A later session tries again.
int HttpOpenSession(const char* agent, const HttpLimits& limits, HttpSession** session);

// Sends a GET for `address` (used as it stands; http, https and file addresses) and waits until
// the final response's headers have arrived, following redirections from an http address to http
// and https addresses, from an https address to https addresses only (else
// CURLE_UNSUPPORTED_PROTOCOL). `requestHeaders` are sent besides ours, each a whole "Name: value"
// line without its line end ("Accept: application/geo+json"). The status is not examined: an
// error page is a response like any other. A response whose header lines (trailers included)
// pass 256 KiB, or with one header line past libcurl's 100 KiB, fails with CURLE_RECV_ERROR, here
// or in the read. Of the body, at most `bodyLimit` bytes are ever kept: a transfer that brings
// more is ended there, which is no failure. On failure nothing is opened and `*request` stays
// null.
//
// A file address (a saved page) is no request: the file is opened here as OpenRegularFile opens
// it (safe_open.h), else CURLE_FILE_COULDNT_READ_FILE with "Couldn't open file PATH: REASON"
// (PATH as ShownText shows it), and read in HttpReadBody; it has no headers and no status.
int HttpOpenAddress(HttpSession* session, const char* address, int bodyLimit, HttpRequest** request,
                    const std::vector<std::string>& requestHeaders = {});

// The final response's header lines as received, each with its CR LF (empty for a file).
int HttpQueryRawHeaders(const HttpRequest* request, std::string* headers);

// Of a redirection that was not followed because it leaves the origin
// (HttpLimits::redirectsWithinOrigin): the address it names, as libcurl reads it against the
// request's, and that address's host, with its port when it names one ("other.example",
// "127.0.0.1:8080"). Both empty when the final response is no such redirection.
int HttpQueryRedirect(const HttpRequest* request, std::string* address, std::string* host);

// The final response's status code (200, 404, ...); 0 for a file, which has none.
int HttpQueryStatusCode(const HttpRequest* request, long* status);

// The final response's Content-Type as it was sent ("application/geo+json; charset=utf-8"),
// empty when it had none.
int HttpQueryContentType(const HttpRequest* request, std::string* type);

// Reads the body into `buffer` until `size` bytes (at most the request's body limit) have
// arrived or the body has ended; `*count` gets the number of bytes placed, also on failure. A
// request is read once: what the body holds past `size` is never read, and stopping there is a
// success. A saved page that cannot be read fails with CURLE_READ_ERROR.
int HttpReadBody(HttpRequest* request, char* buffer, int size, int* count);

// Plain words for the failure `code` of the last step that failed in `session` (opening an
// address or reading a body): libcurl's own account of it ("Could not resolve host: x"), or
// ours when a time limit ended it, else libcurl's text for the code. With a null session (one
// that could not be opened, or after a close), libcurl's text for the code, or, for
// CURLE_FAILED_INIT after this thread's last HttpOpenSession failed to load libcurl, the words
// for why.
std::string HttpFailureText(const HttpSession* session, int code);

// Closing the session first is allowed; the request is then closed on its own afterwards.
int HttpCloseSession(HttpSession* session);
int HttpCloseRequest(HttpRequest* request);

}  // namespace platform
