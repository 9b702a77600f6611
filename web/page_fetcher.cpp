#include "web/page_fetcher.h"

#include <string>

#include "buffers/shared_buffers.h"
#include "platform/http.h"

namespace {

constexpr char kAgent[] = "PagepullApp";

// The message keeps its old form; the words beside it say what happened.
void ReportStep(const char* step, int code, const platform::HttpSession* session) {
    FormatErrorText("%s: %x", step, code);
    FormatErrorDetail("%s", platform::HttpFailureText(session, code).c_str());
}

}  // namespace

int FetchPage(const char* address) {
    platform::HttpSession* session = nullptr;
    int code = platform::HttpOpenSession(kAgent, &session);
    if (code != 0) {
        ReportStep("InternetOpen Error", code, nullptr);
        return 0;
    }

    int result = 0;
    platform::HttpRequest* request = nullptr;
    std::string headers;  // asked for as the client always did; nothing in them is used
    if ((code = platform::HttpOpenAddress(session, address, kPageLimit, &request)) != 0) {
        ReportStep("InternetOpenUrl Error", code, session);
    } else if ((code = platform::HttpQueryRawHeaders(request, &headers)) != 0) {
        ReportStep("HttpQueryInfo", code, nullptr);
    } else {
        // Only for the words of a page that then fails the extractor; a missing status is 0.
        platform::HttpQueryStatusCode(request, &PageStatus);
        int count = 0;
        code = platform::HttpReadBody(request, PageText, kPageLimit, &count);
        PageLength = count;
        PageText[count] = '\0';
        if (code != 0) {
            ReportStep("InternetReadFile Error", code, session);
        } else {
            result = 1;
        }
    }

    if ((code = platform::HttpCloseSession(session)) != 0) {
        ReportStep("CloseHandle Error", code, nullptr);
    }
    if (request != nullptr && (code = platform::HttpCloseRequest(request)) != 0) {
        ReportStep("CloseHandle Error", code, nullptr);
    }
    return result;
}
