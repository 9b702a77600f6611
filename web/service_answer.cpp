#include "web/service_answer.h"

#include <memory>

#include "buffers/shared_buffers.h"
#include "platform/text.h"
#include "resources/version_info.h"
#include "web/page_fetcher.h"

int FetchServiceAnswer(const char* service, const std::string& url,
                       const std::vector<std::string>& requestHeaders,
                       const platform::HttpLimits& limits, ServiceAnswer* answer) {
    // One byte more than the limit tells an answer that is too large from one that just fits.
    constexpr int kRead = kServiceAnswerLimit + 1;
    std::unique_ptr<char[]> buffer(new char[kRead]);
    FetchedBody fetched;
    if (!FetchBody(url.c_str(), kUserAgent, requestHeaders, limits, buffer.get(), kRead,
                   &fetched)) {
        return 0;
    }
    if (fetched.count > kServiceAnswerLimit) {
        FormatErrorText("%s: the answer is larger than %d KiB", service,
                        kServiceAnswerLimit / 1024);
        return 0;
    }
    answer->status = fetched.status;
    answer->contentType = std::move(fetched.contentType);
    answer->body.assign(buffer.get(), static_cast<std::size_t>(fetched.count));
    return 1;
}

bool IsContentType(const std::string& contentType, const char* type) {
    std::string_view given = contentType;
    given = given.substr(0, given.find(';'));
    while (!given.empty() && (given.back() == ' ' || given.back() == '\t')) given.remove_suffix(1);
    while (!given.empty() && (given.front() == ' ' || given.front() == '\t'))
        given.remove_prefix(1);
    return platform::EqualsIgnoringAsciiCase(given, type);
}
