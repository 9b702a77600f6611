// The redirect rule of a request that follows redirections only within its origin
// (HttpLimits::redirectsWithinOrigin): hop by hop, each Location read against the address asked,
// as libcurl would read it, and followed only to the same scheme, host and port, without a user
// or password.
#include <string>

#include "platform/http/http_address.h"
#include "platform/http/http_request.h"

namespace platform {

std::string NextHop(HttpRequest* request) {
    long status = 0;
    char* current = nullptr;
    request->curl->easy_getinfo(request->easy, CURLINFO_RESPONSE_CODE, &status);
    request->curl->easy_getinfo(request->easy, CURLINFO_EFFECTIVE_URL, &current);
    if (status < 300 || status >= 400 || !request->location || current == nullptr) return {};
    // The Location line read against the address asked, as libcurl would read it. (libcurl's
    // own CURLINFO_REDIRECT_URL is there only once the whole response is in, which the headers
    // do not wait for.)
    std::string resolved;
    if (CURLU* url = request->curl->url(); url != nullptr) {
        if (request->curl->url_set(url, CURLUPART_URL, current, kAsLibcurl) != CURLUE_OK ||
            request->curl->url_set(url, CURLUPART_URL, request->locationValue.c_str(),
                                   CURLU_NON_SUPPORT_SCHEME | CURLU_PATH_AS_IS) != CURLUE_OK ||
            !CurlUrlPart(*request->curl, url, CURLUPART_URL, 0, &resolved)) {
            resolved.clear();
        }
        request->curl->url_cleanup(url);
    }
    if (resolved.empty()) return {};
    const std::string& libcurl = request->session->limits.libcurl;
    HttpAddress from, to;
    HttpAddressError unread;
    bool known = ReadHttpAddress(resolved, libcurl, &to, &unread);
    bool fromKnown = ReadHttpAddress(current, libcurl, &from, &unread);
    // A user name or password in the address would be sent along: no more followed than
    // another server.
    if (known && fromKnown && from.SameOrigin(to) && !to.userInfo) return resolved;
    request->offOrigin = resolved;
    // The host, with its scheme where only the scheme tells it from the one asked.
    if (known && fromKnown && to.host == from.host && to.scheme != from.scheme) {
        request->offOriginHost = to.scheme + "://" + to.Shown();
    } else {
        request->offOriginHost = known ? to.Shown() : std::string();
    }
    return {};
}

CURLcode StartNextHop(HttpRequest* request, const std::string& address) {
    const long most = request->session->limits.maxRedirects;
    if (most >= 0 && request->hops >= most) {
        request->ownWords = "Maximum (" + std::to_string(most) + ") redirects followed";
        return CURLE_TOO_MANY_REDIRECTS;
    }
    ++request->hops;
    CURLM* multi = request->session->multi;
    CURLcode code = FromMultiCode(request->curl->multi_remove_handle(multi, request->easy));
    request->headers.clear();
    request->location = false;
    request->locationValue.clear();
    request->headersDone = false;
    request->done = false;
    request->result = CURLE_OK;
    request->early.clear();
    request->capped = false;
    request->errorBuffer[0] = '\0';
    if (code == CURLE_OK)
        code = request->curl->easy_setopt(request->easy, CURLOPT_URL, address.c_str());
    if (code == CURLE_OK)
        code = FromMultiCode(request->curl->multi_add_handle(multi, request->easy));
    return code;
}

}  // namespace platform
