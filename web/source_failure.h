// Why a built-in source gave no forecast, as a value: what failed, the words beside it, and
// whether another source may stand in. The chain writes every message the user sees from it.
#pragma once

#include <string>

struct SourceFailure {
    // What failed, in the service's words or ours, without the service's name: "HTTP 502",
    // "the answer is not valid JSON", "InternetOpenUrl Error: 7".
    std::string reason;
    // Plain words beside it (libcurl's account of a failed step, a problem's detail); may be
    // empty.
    std::string detail;
    // The service is down or answers nonsense: another source may stand in. Not so for the
    // request's own fault, which the user must see (a 400 with its reason).
    bool standIn = false;
    // Whether the message of this source alone names the service before the reason. Open-Meteo's
    // failed steps keep the words they always had ("InternetOpenUrl Error: 7").
    bool namedAlone = true;
};

// Fills `failure` with the reason `format` makes, no detail, and returns false.
bool Fail(SourceFailure* failure, bool standIn, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Adds the detail `format` makes to the failure just filled, and returns false.
bool FailDetail(SourceFailure* failure, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
