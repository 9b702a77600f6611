// What a session and a request hold, shared by the parts of platform/http: the transfer
// (http.cpp), the redirect rule that keeps a built-in source's requests on its own server
// (redirect_rule.cpp) and saved pages, which are files, not requests (saved_page.cpp). Not for
// use outside platform/http.
#pragma once

#include <chrono>
#include <string>

#include "platform/http/curl_library.h"
#include "platform/http/http.h"

namespace platform {

struct HttpSession {
    const CurlLibrary* curl = nullptr;
    CURLM* multi = nullptr;
    std::string agent;
    HttpLimits limits;
    HttpRequest* request = nullptr;  // the request that is open in this session, if any
    std::string failure;             // the words for the last step that failed in it
};

using Clock = std::chrono::steady_clock;

struct HttpRequest {
    const CurlLibrary* curl = nullptr;  // the session's, also once the session is closed
    CURL* easy = nullptr;               // null for a saved page, which libcurl has no part in
    std::string scheme;                 // of the address asked for, in lower case
    bool withinOrigin = false;          // redirections are followed here, within the origin, not
                                        // by libcurl (HttpLimits::redirectsWithinOrigin)
    long hops = 0;                      // redirections followed so far
    std::string offOrigin;              // a redirection's address that was not followed, off the
    std::string offOriginHost;          // origin, and its host (HttpQueryRedirect)
    int file = -1;                      // a saved page's descriptor
    std::string path;                   // and its path
    HttpSession* session = nullptr;     // null once either was closed
    std::string headers;                // the header lines of the response in hand
    bool headersTooLong = false;        // more header text came than kHeaderLimit allows
    bool location = false;              // that response names a place to go on to
    std::string locationValue;          // what its Location line says, as sent
    bool headersDone = false;           // the final response's headers are in, or its body began
    bool done = false;                  // the transfer has ended, with `result`
    CURLcode result = CURLE_OK;
    std::string early;           // body bytes that came with the headers, before the read
    std::size_t bodyLimit = 0;   // body bytes kept at most
    bool capped = false;         // the transfer was ended at the body limit
    Clock::time_point lastByte;  // when a header line or a body piece last arrived (or the step
                                 // began)
    Clock::time_point deadline;  // when the whole request must be over
    bool read = false;           // the body has been read (once is all there is)
    char* buffer = nullptr;      // while reading: where the body goes
    std::size_t size = 0;
    std::size_t count = 0;
    std::string ownWords;                  // ours for a failure found here, not by libcurl
    char errorBuffer[CURL_ERROR_SIZE];     // libcurl's own account of a failure
    curl_slist* requestHeaders = nullptr;  // the caller's, for as long as the transfer runs
};

// How libcurl reads the address of a request (CURLOPT_PATH_AS_IS is set).
constexpr unsigned kAsLibcurl = CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME | CURLU_PATH_AS_IS;

// A failure of libcurl's multi interface as the nearest code of its easy interface.
CURLcode FromMultiCode(CURLMcode code);

// Where the response in hand redirects a request that follows redirections within its origin
// to: the next hop's address, or empty when the response is final. A redirection that leaves the
// origin, or names a user or password, is final, its address and host kept for
// HttpQueryRedirect.
std::string NextHop(HttpRequest* request);

// Leaves the response in hand behind and starts the GET of `address`, one hop further, as
// libcurl would have followed it: within maxRedirects, else CURLE_TOO_MANY_REDIRECTS in
// libcurl's own words.
CURLcode StartNextHop(HttpRequest* request, const std::string& address);

// Opens the saved page at `path` for the request as the icon and the template are opened
// (safe_open.h): CURLE_OK, or CURLE_FILE_COULDNT_READ_FILE with the reason in its own words.
CURLcode OpenSavedPage(HttpRequest* request, const std::string& path);

// Reads the saved page into the reader's buffer until it is full or the file ends.
CURLcode ReadSavedPage(HttpRequest* request);

}  // namespace platform
