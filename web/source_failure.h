// Why a built-in source gave no forecast, as a value: what failed, the words beside it, and
// whether another source may stand in. The chain writes every message the user sees from it.
#pragma once

#include <string>

struct SourceFailure {
    // What failed, in the service's words or ours, without the service's name: "HTTP 502",
    // "the answer is not valid JSON", "InternetOpenUrl Error: 7".
    std::string reason;
    // Why, in a few plain words, when the reason says what happened but not why ("cannot reach
    // api.open-meteo.com" because "could not resolve the name: no network?"); may be empty. The
    // message names it after the reason, once for sources that failed alike.
    std::string cause;
    // Plain words beside it (libcurl's account of a failed step, a problem's detail); may be
    // empty.
    std::string detail;
    // The service is down or answers nonsense: another source may stand in. Not so for the
    // request's own fault, which the user must see (a 400 with its reason).
    bool standIn = false;
};

// Fills `failure` with the reason `format` makes, no detail, and returns false.
bool Fail(SourceFailure* failure, bool standIn, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Adds the detail `format` makes to the failure just filled, and returns false.
bool FailDetail(SourceFailure* failure, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
