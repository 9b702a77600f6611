#include "web/page_fetcher.h"

#include <cstdio>
#include <string>

#include "buffers/shared_buffers.h"
#include "platform/http/http.h"

namespace {

constexpr char kAgent[] = "PagepullApp";

// The message keeps its old form; the words beside it say what happened.
void ReportStep(const char* step, int code, const platform::HttpSession* session,
                FetchStepError* failure) {
    char message[64];
    std::snprintf(message, sizeof message, "%s: %x", step, code);
    failure->message = message;
    failure->words = platform::HttpFailureText(session, code);
    failure->code = code;
}

}  // namespace

bool FetchBody(const char* address, const char* agent,
               const std::vector<std::string>& requestHeaders, const platform::HttpLimits& limits,
               char* buffer, int limit, FetchedBody* fetched, FetchStepError* failure) {
    *fetched = FetchedBody();
    platform::HttpSession* session = nullptr;
    int code = platform::HttpOpenSession(agent, limits, &session);
    if (code != 0) {
        ReportStep("InternetOpen Error", code, nullptr, failure);
        return false;
    }

    bool read = false;
    platform::HttpRequest* request = nullptr;
    std::string headers;  // asked for as the client always did; nothing in them is used
    if ((code = platform::HttpOpenAddress(session, address, limit, &request, requestHeaders)) !=
        0) {
        ReportStep("InternetOpenUrl Error", code, session, failure);
    } else if ((code = platform::HttpQueryRawHeaders(request, &headers)) != 0) {
        ReportStep("HttpQueryInfo", code, nullptr, failure);
    } else {
        platform::HttpQueryStatusCode(request, &fetched->status);  // a missing one stays 0
        platform::HttpQueryContentType(request, &fetched->contentType);
        platform::HttpQueryRedirect(request, &fetched->redirect, &fetched->redirectHost);
        code = platform::HttpReadBody(request, buffer, limit, &fetched->count);
        if (code != 0) {
            ReportStep("InternetReadFile Error", code, session, failure);
        } else {
            read = true;
        }
    }

    if ((code = platform::HttpCloseSession(session)) != 0) {
        ReportStep("CloseHandle Error", code, nullptr, failure);
    }
    if (request != nullptr && (code = platform::HttpCloseRequest(request)) != 0) {
        ReportStep("CloseHandle Error", code, nullptr, failure);
    }
    return read;
}

int FetchPage(const char* address, const platform::HttpLimits& limits) {
    FetchedBody fetched;
    FetchStepError failure;
    bool read = FetchBody(address, kAgent, {}, limits, PageText, kPageLimit, &fetched, &failure);
    if (!read) {
        FormatErrorText("%s", failure.message.c_str());
        FormatErrorDetail("%s", failure.words.c_str());
    }
    // The status only for the words of a page that then fails the extractor.
    PageStatus = fetched.status;
    PageLength = fetched.count;
    PageText[fetched.count] = '\0';
    return read ? 1 : 0;
}
