#include "web/page_fetcher.h"

#include <string>

#include "buffers/shared_buffers.h"
#include "platform/http.h"

namespace {

constexpr char kAgent[] = "PagepullApp";

void ReportStep(const char* step, int code) { FormatErrorText("%s: %x", step, code); }

}  // namespace

int FetchPage(const char* address) {
    platform::HttpSession* session = nullptr;
    int code = platform::HttpOpenSession(kAgent, &session);
    if (code != 0) {
        ReportStep("InternetOpen Error", code);
        return 0;
    }

    int result = 0;
    platform::HttpRequest* request = nullptr;
    std::string headers;  // asked for as the client always did; nothing in them is used
    if ((code = platform::HttpOpenAddress(session, address, kPageLimit, &request)) != 0) {
        ReportStep("InternetOpenUrl Error", code);
    } else if ((code = platform::HttpQueryRawHeaders(request, &headers)) != 0) {
        ReportStep("HttpQueryInfo", code);
    } else {
        int count = 0;
        code = platform::HttpReadBody(request, PageText, kPageLimit, &count);
        PageLength = count;
        PageText[count] = '\0';
        if (code != 0) {
            ReportStep("InternetReadFile Error", code);
        } else {
            result = 1;
        }
    }

    if ((code = platform::HttpCloseSession(session)) != 0) ReportStep("CloseHandle Error", code);
    if (request != nullptr && (code = platform::HttpCloseRequest(request)) != 0) {
        ReportStep("CloseHandle Error", code);
    }
    return result;
}
