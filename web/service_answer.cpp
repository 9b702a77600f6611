#include "web/service_answer.h"

#include <memory>

#include "platform/text/text.h"
#include "web/page_fetcher.h"
#include "web/service_json.h"

bool FetchServiceAnswer(const char* agent, const std::string& url,
                        const std::vector<std::string>& requestHeaders,
                        const platform::HttpLimits& limits, ServiceAnswer* answer,
                        SourceFailure* failure) {
    // One byte more than the limit tells an answer that is too large from one that just fits.
    constexpr int kRead = kServiceAnswerLimit + 1;
    std::unique_ptr<char[]> buffer(new char[kRead]);
    FetchedBody fetched;
    FetchStepError step;
    platform::HttpLimits withinOrigin = limits;
    withinOrigin.redirectsWithinOrigin = true;
    if (!FetchBody(url.c_str(), agent, requestHeaders, withinOrigin, buffer.get(), kRead, &fetched,
                   &step)) {
        Fail(failure, true, "%s", step.message.c_str());
        failure->namedAlone = false;  // a step's message as the gateway's client gave it
        return FailDetail(failure, "%s", step.words.c_str());
    }
    if (!fetched.redirect.empty()) {
        // Where the service sends us, we go only on its own server.
        std::string host = fetched.redirectHost.empty() ? fetched.redirect : fetched.redirectHost;
        Fail(failure, true, "the service redirected to another host (%s), which is not followed",
             ServiceReasonLine(host).c_str());
        return FailDetail(failure, "HTTP %ld to %s", fetched.status,
                          ServiceReasonLine(fetched.redirect).c_str());
    }
    if (fetched.count > kServiceAnswerLimit) {
        return Fail(failure, true, "the answer is larger than %d KiB", kServiceAnswerLimit / 1024);
    }
    answer->status = fetched.status;
    answer->contentType = std::move(fetched.contentType);
    answer->body.assign(buffer.get(), static_cast<std::size_t>(fetched.count));
    return true;
}

bool AskService(const ServiceStyle& style, const std::string& url,
                const platform::HttpLimits& limits, std::string* body, SourceFailure* failure) {
    ServiceAnswer answer;
    if (!FetchServiceAnswer(style.agent, url, style.requestHeaders, limits, &answer, failure)) {
        if (style.namesFailedSteps) failure->namedAlone = true;
        return false;
    }
    if (answer.status == kHttpOk) {
        *body = std::move(answer.body);
        return true;
    }
    std::string reason, detail;
    bool explained = style.reasonOf(answer, &reason, &detail) && !reason.empty();
    bool standIn = IsFailureOfService(answer.status, explained, style.unexplainedIsTheServices) ||
                   (style.notFoundIsTheServices && explained && answer.status == kHttpNotFound);
    if (!explained) return Fail(failure, standIn, "HTTP %ld", answer.status);
    Fail(failure, standIn, "%s", reason.c_str());
    if (!detail.empty()) FailDetail(failure, "%s", detail.c_str());
    return false;
}

bool IsFailureOfService(long status, bool explained, bool unexplainedIsTheServices) {
    // An overloaded or broken service is the service's failure; an error answer with its reason
    // (a 400) the request's own, which the user must see.
    if (status >= 500 || status == kHttpTooManyRequests) return true;
    // With a reason given, a 400 is the request's fault. Without one, a 403 is the service's only
    // if the style says so; a 503 has already returned true above.
    return !explained && unexplainedIsTheServices;
}

bool IsContentType(const std::string& contentType, const char* type) {
    std::string_view given = contentType;
    // "Application/JSON ; charset=utf-8" becomes "Application/JSON " here, and the loops below
    // trim the blank before the comparison. Without a ';' the whole text is kept.
    given = given.substr(0, given.find(';'));
    while (!given.empty() && (given.back() == ' ' || given.back() == '\t')) given.remove_suffix(1);
    while (!given.empty() && (given.front() == ' ' || given.front() == '\t'))
        given.remove_prefix(1);
    return platform::EqualsIgnoringAsciiCase(given, type);
}
