// What every built-in source does alike with its service: the GET of its JSON answer with its
// limits and user agent, and the class of an answer's status.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/http/http.h"
#include "web/source_failure.h"

// The most an answer may hold: more is a failure, not a cut.
inline constexpr int kServiceAnswerLimit = 256 * 1024;

inline constexpr long kHttpOk = 200;

// libcurl's codes of the failed steps that a source's message names in plain words.
inline constexpr int kCouldNotResolveProxy = 5;
inline constexpr int kCouldNotResolveHost = 6;
inline constexpr int kCouldNotConnect = 7;
inline constexpr int kPartialFile = 18;
inline constexpr int kTimedOut = 28;
inline constexpr int kSecureConnection = 35;
inline constexpr int kTooManyRedirects = 47;
inline constexpr int kGotNothing = 52;
inline constexpr int kSendFailed = 55;
inline constexpr int kReceiveFailed = 56;
inline constexpr int kPeerNotVerified = 60;
inline constexpr long kHttpNotFound = 404;
inline constexpr long kHttpTooManyRequests = 429;

struct ServiceAnswer {
    long status = 0;
    std::string contentType;
    std::string body;
};

// How a service is asked, and how its failures read where the services differ.
struct ServiceStyle {
    const char* agent;                        // the User-Agent, as the service's terms ask for it
    std::vector<std::string> requestHeaders;  // "Name: value" lines besides
    // An answer that is not 200 and has no reason of the service's (a proxy's page) is a failure
    // of the service, not of the request.
    bool unexplainedIsTheServices;
    // The service's reason in an answer that is not 200: true with it in `reason` and any words
    // beside it in `detail`, false when the answer gives none.
    bool (*reasonOf)(const ServiceAnswer& answer, std::string* reason, std::string* detail);
    // A 404 with the service's reason is its lack (no station near the place), which another
    // source may not have, rather than the request's fault.
    bool notFoundIsTheServices = false;
};

// GETs `url` with `agent` as the user agent and `requestHeaders` besides, keeping to `limits`
// and following redirections only within the scheme, host and port of each address. Returns
// true, or false with `*failure` (always one of the service's): a failed step in plain words
// ("cannot reach api.open-meteo.com", because "could not resolve the name: no network?"; the
// step, "InternetOpenUrl Error: 6", and libcurl's words as the detail), "the answer is larger than
// 256 KiB" or "the service redirected to another host (HOST), which is not followed".
bool FetchServiceAnswer(const char* agent, const std::string& url,
                        const std::vector<std::string>& requestHeaders,
                        const platform::HttpLimits& limits, ServiceAnswer* answer,
                        SourceFailure* failure);

// Asks the service of `style` for `url`: true with a 200 answer's body in `body`, else false
// with `*failure` ("<its reason>" or "HTTP 403"), saying whether it was the service's: an
// exchange that failed, an answer too large, a redirection to another host, a 5xx or a 429 are
// failures of the service.
bool AskService(const ServiceStyle& style, const std::string& url,
                const platform::HttpLimits& limits, std::string* body, SourceFailure* failure);

// Whether an answer of `status` (not 200) is a failure of the service rather than of the
// request, `explained` when the service gave its reason.
bool IsFailureOfService(long status, bool explained, bool unexplainedIsTheServices);

// Whether a Content-Type names `type` ("application/problem+json"), its parameters and the
// case of its letters aside.
bool IsContentType(const std::string& contentType, const char* type);
