#include "web/sources/service_answer.h"

#include <memory>

#include "platform/http/http_address.h"
#include "platform/text/text.h"
#include "web/page_fetcher.h"
#include "web/sources/service_json.h"

namespace {

// A failed step of the exchange in plain words: what happened, and why in few words; the step's
// number and libcurl's account of it on the detail line.
bool FailedStep(const std::string& url, const FetchStepError& step,
                const platform::HttpLimits& limits, SourceFailure* failure) {
    platform::HttpAddress address;
    platform::HttpAddressError unread;
    const std::string host = platform::ReadHttpAddress(url, limits.libcurl, &address, &unread)
                                 ? ServiceReasonLine(address.host)
                                 : std::string("the service");
    const char* cause = "";
    switch (step.code) {
        case kCouldNotResolveProxy:
            Fail(failure, true, "cannot reach the proxy");
            cause = "could not resolve its name";
            break;
        case kCouldNotResolveHost:
            Fail(failure, true, "cannot reach %s", host.c_str());
            cause = "could not resolve the name: no network?";
            break;
        case kCouldNotConnect:
            Fail(failure, true, "cannot reach %s", host.c_str());
            cause = "no connection could be made";
            break;
        case kTimedOut:
            Fail(failure, true, "%s did not answer in time", host.c_str());
            cause = step.words.c_str();  // "the server sent nothing for 60 seconds"
            break;
        case kTooManyRedirects:
            Fail(failure, true, "%s redirected too many times", host.c_str());
            break;
        case kSecureConnection:
        case kPeerNotVerified:
            Fail(failure, true, "cannot make a secure connection to %s", host.c_str());
            break;
        case kSendFailed:
        case kReceiveFailed:
        case kGotNothing:
        case kPartialFile:
            Fail(failure, true, "the connection to %s broke off", host.c_str());
            break;
        default:
            Fail(failure, true, "the exchange with %s failed", host.c_str());
            break;
    }
    failure->cause = cause;
    if (step.words.empty()) return FailDetail(failure, "%s", step.message.c_str());
    return FailDetail(failure, "%s (%s)", step.message.c_str(), step.words.c_str());
}

}  // namespace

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
        return FailedStep(url, step, limits, failure);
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
    return !explained && unexplainedIsTheServices;
}

bool IsContentType(const std::string& contentType, const char* type) {
    std::string_view given = contentType;
    given = given.substr(0, given.find(';'));
    while (!given.empty() && (given.back() == ' ' || given.back() == '\t')) given.remove_suffix(1);
    while (!given.empty() && (given.front() == ' ' || given.front() == '\t'))
        given.remove_prefix(1);
    return platform::EqualsIgnoringAsciiCase(given, type);
}
