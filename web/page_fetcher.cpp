#include "web/page_fetcher.h"

#include <string>

#include "buffers/shared_buffers.h"
#include "platform/http.h"

namespace {

constexpr char kAgent[] = "PagepullApp";

void ReportStep(const char* step, int code) { FormatErrorText("%s: %x", step, code); }

}  // namespace

int FetchBody(const char* address, const char* agent, char* buffer, int limit, int* count,
              long* status) {
    *count = 0;
    *status = 0;
    platform::HttpSession* session = nullptr;
    int code = platform::HttpOpenSession(agent, &session);
    if (code != 0) {
        ReportStep("InternetOpen Error", code);
        return 0;
    }

    int result = 0;
    platform::HttpRequest* request = nullptr;
    std::string headers;  // asked for as the client always did; nothing in them is used
    if ((code = platform::HttpOpenAddress(session, address, limit, &request)) != 0) {
        ReportStep("InternetOpenUrl Error", code);
    } else if ((code = platform::HttpQueryRawHeaders(request, &headers)) != 0) {
        ReportStep("HttpQueryInfo", code);
    } else {
        platform::HttpQueryStatusCode(request, status);
        code = platform::HttpReadBody(request, buffer, limit, count);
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

int FetchPage(const char* address) {
    int count = 0;
    long status = 0;
    int result = FetchBody(address, kAgent, PageText, kPageLimit, &count, &status);
    PageLength = count;
    PageText[count] = '\0';
    return result;
}
