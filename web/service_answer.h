// One GET of a forecast service's JSON answer, as every built-in source asks it.
#pragma once

#include <string>
#include <vector>

#include "platform/http.h"

// The most an answer may hold: more is a failure, not a cut.
inline constexpr int kServiceAnswerLimit = 256 * 1024;

struct ServiceAnswer {
    long status = 0;
    std::string contentType;
    std::string body;
};

// GETs `url` with the user agent "Cirrovan/<version>" and `requestHeaders` besides, keeping to
// `limits`. Returns 1,
// or 0 with the failed step's message in ErrorText ("<step>: <code>", its reason in
// ErrorDetail) or "<service>: the answer is larger than 256 KiB".
int FetchServiceAnswer(const char* service, const std::string& url,
                       const std::vector<std::string>& requestHeaders,
                       const platform::HttpLimits& limits, ServiceAnswer* answer);

// Whether a Content-Type names `type` ("application/problem+json"), its parameters and the
// case of its letters aside.
bool IsContentType(const std::string& contentType, const char* type);
