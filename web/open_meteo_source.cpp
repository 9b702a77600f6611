#include "web/open_meteo_source.h"

#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "buffers/shared_buffers.h"
#include "resources/version_info.h"
#include "web/open_meteo_address.h"
#include "web/open_meteo_page.h"
#include "web/page_fetcher.h"

int FetchOpenMeteoPage(const char* address) {
    OpenMeteoRequest request;
    if (!PlanOpenMeteoRequest(address, &request)) return 0;

    // One byte more than the limit tells an answer that is too large from one that just fits.
    constexpr int kRead = kOpenMeteoAnswerLimit + 1;
    std::unique_ptr<char[]> answer(new char[kRead]);
    int count = 0;
    if (!FetchBody(request.url.c_str(), kUserAgent, answer.get(), kRead, &count, &PageStatus)) {
        return 0;
    }
    if (count > kOpenMeteoAnswerLimit) {
        FormatErrorText("Open-Meteo: the answer is larger than %d KiB",
                        kOpenMeteoAnswerLimit / 1024);
        return 0;
    }
    std::string_view body(answer.get(), static_cast<std::size_t>(count));
    if (PageStatus != 200) {
        std::string reason;
        if (OpenMeteoErrorReason(body, &reason)) {
            FormatErrorText("Open-Meteo: %s", reason.c_str());
        } else {
            FormatErrorText("Open-Meteo: HTTP %ld", PageStatus);
        }
        return 0;
    }

    std::string page;
    if (!RenderOpenMeteoPage(body, request.title, std::time(nullptr), &page)) return 0;
    std::memcpy(PageText, page.data(), page.size());
    PageLength = static_cast<int>(page.size());
    PageText[PageLength] = '\0';
    return 1;
}
