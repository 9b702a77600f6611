#include "platform/http/http.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>

#include "platform/http/curl_library.h"
#include "platform/http/http_address.h"
#include "platform/http/http_request.h"
#include "platform/text/text.h"

namespace platform {

CURLcode FromMultiCode(CURLMcode code) {
    switch (code) {
        case CURLM_OK:
            return CURLE_OK;
        case CURLM_OUT_OF_MEMORY:
            return CURLE_OUT_OF_MEMORY;
        case CURLM_RECURSIVE_API_CALL:
            return CURLE_RECURSIVE_API_CALL;
        case CURLM_BAD_SOCKET:
        case CURLM_UNRECOVERABLE_POLL:
            return CURLE_RECV_ERROR;
        default:
            return CURLE_BAD_FUNCTION_ARGUMENT;
    }
}

namespace {

// The header text kept of one response, trailers after a chunked body included. Real ones are a
// few KiB; a server that sends header lines without end is stopped here, not at the memory's end.
constexpr std::size_t kHeaderLimit = 256 * 1024;
// What libcurl itself answers to response headers beyond its own limit.
constexpr CURLcode kHeadersTooLong = CURLE_RECV_ERROR;

// Keeps the header lines of the last response, and sees where its headers end. A redirection
// that libcurl follows (a 3xx with a Location) and an interim 1xx are not the final response;
// neither is a proxy's answer to CONNECT, for which the response code is still 0. A redirection
// that libcurl does not follow ends a hop that OpenTransfer may go on from.
std::size_t OnHeader(char* data, std::size_t, std::size_t length, void* user) {
    auto* request = static_cast<HttpRequest*>(user);
    request->lastByte = Clock::now();
    std::string_view line(data, length);
    if (StartsWithIgnoringAsciiCase(line, "HTTP/")) {
        request->headers.clear();
        request->location = false;
        request->locationValue.clear();
    }
    if (request->headers.size() + length > kHeaderLimit) {
        request->headersTooLong = true;
        // libcurl's own words would blame us ("Failed writing header"); the server is at fault.
        request->ownWords = "the server sent more than " + std::to_string(kHeaderLimit / 1024) +
                            " KiB of header lines";
        return 0;  // ends the transfer; Drive reports it as kHeadersTooLong
    }
    request->headers.append(line);
    if (StartsWithIgnoringAsciiCase(line, "Location:") &&
        line.find_first_not_of(" \t\r\n", std::strlen("Location:")) != std::string_view::npos) {
        request->location = true;
        std::string_view value = line.substr(std::strlen("Location:"));
        value.remove_prefix(value.find_first_not_of(" \t"));
        value = value.substr(0, value.find_last_not_of(" \t\r\n") + 1);
        request->locationValue = value;
    }
    if (line == "\r\n" || line == "\n") {
        long code = 0;
        request->curl->easy_getinfo(request->easy, CURLINFO_RESPONSE_CODE, &code);
        bool redirection = !request->withinOrigin && code >= 300 && code < 400 && request->location;
        if (code >= 200 && !redirection) request->headersDone = true;
    }
    return length;
}

// Body bytes that come with the headers wait in `early` for the read. During the read they go to
// the reader's buffer, and once it is full the transfer is paused for good: the rest of the body
// is never read, and of a piece that does not fit, the part past the buffer is dropped.
std::size_t OnBody(char* data, std::size_t, std::size_t length, void* user) {
    auto* request = static_cast<HttpRequest*>(user);
    request->headersDone = true;
    request->lastByte = Clock::now();
    if (request->buffer == nullptr) {
        if (request->read) return CURL_WRITEFUNC_PAUSE;
        std::size_t room = request->bodyLimit - request->early.size();
        if (length > room) {
            // Nothing past the limit is ever read: end the transfer here (a pause would only
            // have libcurl keep the rest of an endless body in memory instead).
            request->early.append(data, room);
            request->capped = true;
            return 0;
        }
        request->early.append(data, length);
        return length;
    }
    if (request->count == request->size) return CURL_WRITEFUNC_PAUSE;
    std::size_t taken = std::min(length, request->size - request->count);
    std::memcpy(request->buffer + request->count, data, taken);
    request->count += taken;
    return length;
}

// The result of a transfer that has ended. libcurl's words for two refusals mislead: a redirect
// to a scheme that is not followed reads as a protocol that libcurl lacks, and a header line
// past libcurl's bound for one (CURL_MAX_HTTP_HEADER) as memory run out, which is the code it
// gives for it, with no words of its own. Ours say what the server did; a header line too long
// gets the code of headers too long.
CURLcode Explained(HttpRequest* request, CURLcode result) {
    if (request->headersTooLong) return kHeadersTooLong;
    long status = 0;
    request->curl->easy_getinfo(request->easy, CURLINFO_RESPONSE_CODE, &status);
    if (result == CURLE_UNSUPPORTED_PROTOCOL && request->location && status >= 300 &&
        status < 400) {
        char* to = nullptr;  // by now the address that was not gone on to
        request->curl->easy_getinfo(request->easy, CURLINFO_EFFECTIVE_URL, &to);
        request->ownWords =
            "the redirect to " + std::string(to != nullptr ? to : "another address") +
            " was refused: " +
            (request->scheme == "http" ? "an http address is followed to http and https only"
                                       : "an https address is followed to https only");
    } else if (result == CURLE_OUT_OF_MEMORY && !request->headersDone &&
               request->errorBuffer[0] == '\0') {
        request->ownWords = "the server sent a header line longer than " +
                            std::to_string(CURL_MAX_HTTP_HEADER / 1024) + " KiB";
        return kHeadersTooLong;
    }
    return result;
}

// "60 seconds", "300 ms".
std::string DurationText(long ms) {
    if (ms % 1000 != 0) return std::to_string(ms) + " ms";
    return std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds");
}

// Keeps the words for a failed step in the session, where the caller asks for them: the
// request itself may be gone by then.
void RecordFailure(HttpRequest* request, CURLcode code) {
    if (request->session == nullptr) return;
    if (!request->ownWords.empty()) {
        request->session->failure = request->ownWords;
    } else if (request->errorBuffer[0] != '\0') {
        request->session->failure = request->errorBuffer;
    } else {
        request->session->failure = request->curl->easy_strerror(code);
    }
}

// Drives the transfer until `enough` holds or the transfer has ended. Returns the code of a
// failure of the multi interface, or CURLE_OPERATION_TIMEDOUT when no byte came for the stall
// limit, else CURLE_OK; the transfer's own result is in `done` and `result`.
//
// The stall limit is kept here, not with libcurl's low-speed limit, whose speed is averaged over
// the last few seconds and so lets a transfer that got a few bytes hang on for seconds longer.
template <typename Enough>
CURLcode Drive(HttpRequest* request, Enough enough) {
    CURLM* multi = request->session->multi;
    const auto stall = std::chrono::milliseconds(request->session->limits.stallMs);
    request->lastByte = Clock::now();
    while (!request->done && !enough()) {
        int running = 0;
        CURLMcode code = request->curl->multi_perform(multi, &running);
        if (code != CURLM_OK) return FromMultiCode(code);
        int queued = 0;
        while (CURLMsg* message = request->curl->multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == request->easy) {
                request->done = true;
                request->result = Explained(request, message->data.result);
            }
        }
        if (request->done || enough()) break;
        // A server that sends a byte just before each stall limit is stopped by the deadline.
        auto until = std::min(request->lastByte + stall, request->deadline);
        auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0) {
            const HttpLimits& limits = request->session->limits;
            request->ownWords =
                Clock::now() >= request->deadline
                    ? "the exchange took longer than " + DurationText(limits.totalMs)
                    : "the server sent nothing for " + DurationText(limits.stallMs);
            return CURLE_OPERATION_TIMEDOUT;
        }
        // libcurl shortens the wait to its own next time-out (the connect limit).
        const HttpLimits& limits = request->session->limits;
        long slice = limits.whileWaiting ? kWaitSliceMs : 1000;
        int wait = static_cast<int>(std::min<long long>(left.count(), slice));
        code = request->curl->multi_poll(multi, nullptr, 0, wait, nullptr);
        if (code != CURLM_OK) return FromMultiCode(code);
        if (limits.whileWaiting) limits.whileWaiting();
    }
    return CURLE_OK;
}

// Reads `address` as libcurl reads it: its scheme in lower case ("http" for an address that names
// none, as libcurl guesses) and, for a file address, its path, percent-decoded. An address that
// does not parse is refused as libcurl refuses it, with CURLE_URL_MALFORMAT and libcurl's words
// for why in `*malformed` ("Bad IPv6 address"), before anything is asked.
CURLcode ReadAddress(const CurlLibrary& curl, const char* address, std::string* scheme,
                     std::string* path, std::string* malformed) {
    CURLU* url = curl.url();
    if (url == nullptr) return CURLE_OUT_OF_MEMORY;
    CURLcode code = CURLE_OK;
    char* part = nullptr;
    CURLUcode parsed = curl.url_set(url, CURLUPART_URL, address, kAsLibcurl);
    if (parsed != CURLUE_OK) {
        code = parsed == CURLUE_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_URL_MALFORMAT;
        *malformed = curl.url_strerror(parsed);
    } else if (curl.url_get(url, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) {
        for (const char* c = part; *c != '\0'; ++c) scheme->push_back(AsciiLower(*c));
        curl.free(part);
        part = nullptr;
        if (*scheme == "file") {
            if (curl.url_get(url, CURLUPART_PATH, &part, CURLU_URLDECODE) == CURLUE_OK) {
                *path = part;
            } else {
                code = CURLE_FILE_COULDNT_READ_FILE;  // a path that names no file ("%00")
            }
        }
    }
    curl.free(part);
    curl.url_cleanup(url);
    return code;
}

CURLcode SetOptions(HttpRequest* request, const char* address,
                    const std::vector<std::string>& requestHeaders) {
    const HttpSession& session = *request->session;
    CURL* easy = request->easy;
    CURLcode code = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK) code = request->curl->easy_setopt(easy, option, value);
    };
    set(CURLOPT_URL, address);
    set(CURLOPT_PATH_AS_IS, 1L);  // the address goes out as it stands, "../" included
    set(CURLOPT_HTTPGET, 1L);
    set(CURLOPT_USERAGENT, session.agent.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");  // a saved page is read without libcurl
    // A server must not make us read local files, nor speak anything but HTTP, nor take an https
    // request off TLS.
    set(CURLOPT_REDIR_PROTOCOLS_STR, request->scheme == "http" ? "http,https" : "https");
    set(CURLOPT_FOLLOWLOCATION, request->withinOrigin ? 0L : 1L);
    set(CURLOPT_MAXREDIRS, session.limits.maxRedirects);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!session.limits.authorities.empty()) {
        set(CURLOPT_CAINFO, session.limits.authorities.c_str());
    }
    set(CURLOPT_CONNECTTIMEOUT_MS, session.limits.connectTimeoutMs);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_HEADERFUNCTION, OnHeader);
    set(CURLOPT_HEADERDATA, request);
    set(CURLOPT_WRITEFUNCTION, OnBody);
    set(CURLOPT_WRITEDATA, request);
    set(CURLOPT_ERRORBUFFER, request->errorBuffer);
    for (const std::string& line : requestHeaders) {
        // A line end would start a header of the caller's choosing: such a line is not sent.
        if (line.find_first_of("\r\n") != std::string::npos) return CURLE_BAD_FUNCTION_ARGUMENT;
        curl_slist* more = request->curl->slist_append(request->requestHeaders, line.c_str());
        if (more == nullptr) return CURLE_OUT_OF_MEMORY;
        request->requestHeaders = more;
    }
    if (request->requestHeaders != nullptr) set(CURLOPT_HTTPHEADER, request->requestHeaders);
    // Proxies: libcurl's own reading of http_proxy, https_proxy and no_proxy, left on.
    return code;
}

// Starts the GET of `address` in the request's session and waits until the final response's
// headers are in, following redirections within the origin hop by hop where libcurl does not.
CURLcode OpenTransfer(HttpRequest* request, const char* address,
                      const std::vector<std::string>& requestHeaders) {
    request->easy = request->curl->easy_init();
    if (request->easy == nullptr) return CURLE_OUT_OF_MEMORY;
    request->withinOrigin = request->session->limits.redirectsWithinOrigin;
    CURLcode code = SetOptions(request, address, requestHeaders);
    if (code == CURLE_OK) {
        code =
            FromMultiCode(request->curl->multi_add_handle(request->session->multi, request->easy));
        if (code == CURLE_OK) request->session->request = request;
    }
    auto headersIn = [request] { return request->headersDone; };
    if (code == CURLE_OK) code = Drive(request, headersIn);
    while (code == CURLE_OK && request->withinOrigin && request->headersDone) {
        std::string next = NextHop(request);
        if (next.empty()) break;
        code = StartNextHop(request, next);
        if (code == CURLE_OK) code = Drive(request, headersIn);
    }
    // A transfer that failed after its headers were in fails in the read. One that ended in the
    // middle of its headers (libcurl lets a closed connection pass there) is cut off, not an
    // empty page.
    if (code == CURLE_OK && request->done && !request->headersDone) {
        code = request->result != CURLE_OK || request->headers.empty() ? request->result
                                                                       : CURLE_PARTIAL_FILE;
        if (code == CURLE_PARTIAL_FILE && request->result == CURLE_OK) {
            request->ownWords = "the server closed the connection in the middle of the headers";
        }
    }
    return code;
}

}  // namespace

namespace {

// The words for why this thread's last HttpOpenSession could not load libcurl; empty after one
// that could.
thread_local std::string loadFailure;

}  // namespace

bool HttpIsWellFormed(const char* address, std::string* reason) {
    std::string failure;
    const CurlLibrary* curl = LoadCurlLibrary(kLibcurlName, &failure);
    // Without libcurl there is no judging: the request fails, and says why.
    if (curl == nullptr) return true;
    std::string scheme, path, malformed;
    if (ReadAddress(*curl, address, &scheme, &path, &malformed) != CURLE_URL_MALFORMAT) {
        return true;
    }
    if (reason != nullptr) *reason = malformed;
    return false;
}

// libcurl is loaded and started by the first session (LoadCurlLibrary), not here, where the
// window would wait for it before its first paint.
bool HttpGlobalInit() { return true; }

int HttpOpenSession(const char* agent, const HttpLimits& limits, HttpSession** session) {
    *session = nullptr;
    const char* name = limits.libcurl.empty() ? kLibcurlName : limits.libcurl.c_str();
    const CurlLibrary* curl = LoadCurlLibrary(name, &loadFailure);
    if (curl == nullptr) return CURLE_FAILED_INIT;
    loadFailure.clear();
    CURLM* multi = curl->multi_init();
    if (multi == nullptr) return CURLE_OUT_OF_MEMORY;
    *session = new HttpSession{curl, multi, agent, limits, nullptr, {}};
    return CURLE_OK;
}

int HttpOpenAddress(HttpSession* session, const char* address, int bodyLimit, HttpRequest** request,
                    const std::vector<std::string>& requestHeaders) {
    *request = nullptr;
    if (session != nullptr) session->failure.clear();
    if (session == nullptr || session->request != nullptr || bodyLimit < 0) {
        return CURLE_BAD_FUNCTION_ARGUMENT;
    }
    auto* opened = new HttpRequest;
    opened->errorBuffer[0] = '\0';
    opened->session = session;
    opened->curl = session->curl;
    opened->bodyLimit = static_cast<std::size_t>(bodyLimit);
    opened->deadline = Clock::now() + std::chrono::milliseconds(session->limits.totalMs);

    std::string path, malformed;
    CURLcode code = ReadAddress(*session->curl, address, &opened->scheme, &path, &malformed);
    if (code == CURLE_URL_MALFORMAT) {
        opened->ownWords = "the address is malformed (" + malformed + ")";
    } else if (code == CURLE_OK && opened->scheme == "file") {
        code = OpenSavedPage(opened, path);
        if (code == CURLE_OK) session->request = opened;
    } else if (code == CURLE_OK) {
        code = OpenTransfer(opened, address, requestHeaders);
    }
    if (code != CURLE_OK) {
        RecordFailure(opened, code);
        HttpCloseRequest(opened);
        return code;
    }
    *request = opened;
    return CURLE_OK;
}

int HttpQueryRawHeaders(const HttpRequest* request, std::string* headers) {
    if (request == nullptr) return CURLE_BAD_FUNCTION_ARGUMENT;
    *headers = request->headers;
    return CURLE_OK;
}

int HttpQueryRedirect(const HttpRequest* request, std::string* address, std::string* host) {
    address->clear();
    host->clear();
    if (request == nullptr) return CURLE_BAD_FUNCTION_ARGUMENT;
    *address = request->offOrigin;
    *host = request->offOriginHost;
    return CURLE_OK;
}

int HttpQueryStatusCode(const HttpRequest* request, long* status) {
    *status = 0;
    if (request == nullptr) return CURLE_BAD_FUNCTION_ARGUMENT;
    if (request->easy == nullptr) return CURLE_OK;  // a saved page has no status
    return request->curl->easy_getinfo(request->easy, CURLINFO_RESPONSE_CODE, status);
}

int HttpQueryContentType(const HttpRequest* request, std::string* type) {
    type->clear();
    if (request == nullptr) return CURLE_BAD_FUNCTION_ARGUMENT;
    if (request->easy == nullptr) return CURLE_OK;
    char* value = nullptr;
    CURLcode code = request->curl->easy_getinfo(request->easy, CURLINFO_CONTENT_TYPE, &value);
    if (code == CURLE_OK && value != nullptr) *type = value;
    return code;
}

int HttpReadBody(HttpRequest* request, char* buffer, int size, int* count) {
    *count = 0;
    if (request == nullptr || request->session == nullptr || request->read || size < 0) {
        return CURLE_BAD_FUNCTION_ARGUMENT;
    }
    request->read = true;
    request->session->failure.clear();
    request->buffer = buffer;
    request->size = std::min(static_cast<std::size_t>(size), request->bodyLimit);
    request->count = std::min(request->early.size(), request->size);
    std::memcpy(buffer, request->early.data(), request->count);
    request->early.clear();
    CURLcode code = CURLE_OK;
    if (request->easy == nullptr) {
        code = ReadSavedPage(request);
    } else {
        code = Drive(request, [request] { return request->count == request->size; });
        if (code == CURLE_OK && request->done && request->count < request->size &&
            !request->capped) {
            code = request->result;
        }
    }
    request->buffer = nullptr;
    *count = static_cast<int>(request->count);
    if (code != CURLE_OK) RecordFailure(request, code);
    return code;
}

std::string HttpFailureText(const HttpSession* session, int code) {
    if (session != nullptr) {
        return !session->failure.empty()
                   ? session->failure
                   : session->curl->easy_strerror(static_cast<CURLcode>(code));
    }
    if (code == CURLE_FAILED_INIT && !loadFailure.empty()) return loadFailure;
    std::string failure;
    const CurlLibrary* curl = LoadCurlLibrary(kLibcurlName, &failure);
    if (curl == nullptr) return "libcurl failure " + std::to_string(code);
    return curl->easy_strerror(static_cast<CURLcode>(code));
}

int HttpCloseSession(HttpSession* session) {
    if (session == nullptr) return CURLE_BAD_FUNCTION_ARGUMENT;
    CURLcode code = CURLE_OK;
    if (session->request != nullptr) {
        if (session->request->easy != nullptr) {
            code = FromMultiCode(
                session->curl->multi_remove_handle(session->multi, session->request->easy));
        }
        session->request->session = nullptr;
    }
    CURLcode cleanup = FromMultiCode(session->curl->multi_cleanup(session->multi));
    delete session;
    return code != CURLE_OK ? code : cleanup;
}

int HttpCloseRequest(HttpRequest* request) {
    if (request == nullptr) return CURLE_BAD_FUNCTION_ARGUMENT;
    CURLcode code = CURLE_OK;
    if (request->session != nullptr) {
        if (request->easy != nullptr) {
            code = FromMultiCode(
                request->curl->multi_remove_handle(request->session->multi, request->easy));
        }
        request->session->request = nullptr;
    }
    if (request->file >= 0) close(request->file);  // a file that was only read loses nothing
    request->curl->easy_cleanup(request->easy);
    request->curl->slist_free_all(request->requestHeaders);
    delete request;
    return code;
}

}  // namespace platform
