/*
 * Asks a forecast service for its answer and sorts every failure into the service's or the
 * request's. AskService calls FetchServiceAnswer for the exchange, takes the body of a 200, and
 * otherwise lets the style's reasonOf look for an explanation before IsFailureOfService decides
 * the blame. The message travels in the shared ErrorText and ErrorDetail, while the blame goes to
 * the caller through SourceFailure.
 */
#include "web/service_answer.h"

#include <memory>

#include "buffers/shared_buffers.h"
#include "platform/text/text.h"
#include "web/page_fetcher.h"
#include "web/service_json.h"

bool FetchServiceAnswer(const char* service, const char* agent, const std::string& url,
                        const std::vector<std::string>& requestHeaders,
                        const platform::HttpLimits& limits, ServiceAnswer* answer) {
    // One byte more than the limit tells an answer that is too large from one that just fits.
    constexpr int kRead = kServiceAnswerLimit + 1;
    // The buffer holds 262145 bytes for a limit of 262144: a count of 262145 means there was too
    // much, while 262144 still passes.
    std::unique_ptr<char[]> buffer(new char[kRead]);
    FetchedBody fetched;
    platform::HttpLimits withinOrigin = limits;
    withinOrigin.redirectsWithinOrigin = true;
    if (!FetchBody(url.c_str(), agent, requestHeaders, withinOrigin, buffer.get(), kRead,
                   &fetched)) {
        return false;
    }
    // Tested before the size and the status, since the body of such a response is not the forecast
    // answer.
    if (!fetched.redirect.empty()) {
        // Where the service sends us, we go only on its own server.
        std::string host = fetched.redirectHost.empty() ? fetched.redirect : fetched.redirectHost;
        FormatErrorText("%s: the service redirected to another host (%s), which is not followed",
                        service, ServiceReasonLine(host).c_str());
        FormatErrorDetail("HTTP %ld to %s", fetched.status,
                          ServiceReasonLine(fetched.redirect).c_str());
        return false;
    }
    if (fetched.count > kServiceAnswerLimit) {
        FormatErrorText("%s: the answer is larger than %d KiB", service,
                        kServiceAnswerLimit / 1024);
        return false;
    }
    answer->status = fetched.status;
    answer->contentType = std::move(fetched.contentType);
    // Assigned by count, because FetchBody puts no terminator after the bytes.
    answer->body.assign(buffer.get(), static_cast<std::size_t>(fetched.count));
    return true;
}

bool AskService(const ServiceStyle& style, const std::string& url,
                const platform::HttpLimits& limits, std::string* body, SourceFailure* failure) {
    ServiceAnswer answer;
    if (!FetchServiceAnswer(style.service, style.agent, url, style.requestHeaders, limits,
                            &answer)) {
        if (style.namesFailedSteps) {
            // Both texts are copied before either is rewritten: the new message is built from
            // ErrorText itself, and the detail is put back after it.
            std::string message = NamedByService(style.service, ErrorText), detail = ErrorDetail;
            FormatErrorText("%s", message.c_str());
            FormatErrorDetail("%s", detail.c_str());
        }
        return SourceFailed(failure, true);
    }
    if (answer.status == kHttpOk) {
        *body = std::move(answer.body);
        return true;
    }
    std::string reason, detail;
    // A reason that is found but empty counts as none, so the message falls back to the bare
    // status.
    bool explained = style.reasonOf(answer, &reason, &detail) && !reason.empty();
    if (explained) {
        FormatErrorText("%s: %s", style.service, reason.c_str());
        if (!detail.empty()) FormatErrorDetail("%s", detail.c_str());
    } else {
        FormatErrorText("%s: HTTP %ld", style.service, answer.status);
    }
    return SourceFailed(
        failure, IsFailureOfService(answer.status, explained, style.unexplainedIsTheServices));
}

bool IsFailureOfService(long status, bool explained, bool unexplainedIsTheServices) {
    // An overloaded or broken service is the service's failure; an error answer with its reason
    // (a 400) the request's own, which the user must see.
    if (status >= 500 || status == kHttpTooManyRequests) return true;
    // With a reason given, a 400 is the request's fault. Without one, a 403 is the service's only
    // if the style says so; a 503 has already returned true above.
    return !explained && unexplainedIsTheServices;
}

std::string NamedByService(const char* service, std::string_view text) {
    std::string prefix = std::string(service) + ": ";
    // The test keeps a message that FetchServiceAnswer has already named from getting the name
    // twice.
    return text.starts_with(prefix) ? std::string(text) : prefix + std::string(text);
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
