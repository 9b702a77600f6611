#include "platform/http/http_address.h"

#include <cstdlib>

#include "platform/http/curl_library.h"
#include "platform/text/text.h"

namespace platform {

namespace {

// How libcurl reads the address of a request (CURLOPT_PATH_AS_IS is set), of any scheme.
constexpr unsigned kAsRequested = CURLU_NON_SUPPORT_SCHEME | CURLU_PATH_AS_IS;

std::string Lower(std::string text) {
    for (char& c : text) c = AsciiLower(c);
    return text;
}

HttpAddressError::Fault FaultOf(CURLUcode code) {
    switch (code) {
        case CURLUE_NO_HOST:
            return HttpAddressError::kNoHost;
        case CURLUE_BAD_PORT_NUMBER:
            return HttpAddressError::kBadPort;
        case CURLUE_BAD_LOGIN:
        case CURLUE_BAD_USER:
        case CURLUE_BAD_PASSWORD:
            return HttpAddressError::kUserInfo;
        default:
            return HttpAddressError::kMalformed;
    }
}

}  // namespace

bool AddressScheme(std::string_view address, std::string_view* scheme) {
    const std::string_view::size_type end = address.find("://");
    if (end == std::string_view::npos || end == 0) return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(address[0])) return false;
    for (char c : address.substr(0, end)) {
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    *scheme = address.substr(0, end);
    return true;
}

bool ReadHttpAddress(const std::string& address, const std::string& libcurl, HttpAddress* read,
                     HttpAddressError* why) {
    *read = HttpAddress();
    std::string failure;
    const CurlLibrary* curl =
        LoadCurlLibrary(libcurl.empty() ? kLibcurlName : libcurl.c_str(), &failure);
    if (curl == nullptr) {
        *why = {HttpAddressError::kNoLibrary, failure};
        return false;
    }
    CURLU* url = curl->url();
    if (url == nullptr) {
        *why = {HttpAddressError::kMalformed, curl->url_strerror(CURLUE_OUT_OF_MEMORY)};
        return false;
    }
    // An unclosed "[" is libcurl's "Bad IPv6 address" as much as a closed one with no address in
    // it; the two are told apart by what the authority holds.
    std::string_view scheme;
    std::string_view authority = address;
    if (AddressScheme(address, &scheme)) authority.remove_prefix(scheme.size() + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    std::string_view hostAndPort = authority.substr(authority.rfind('@') + 1);
    const bool unclosed =
        hostAndPort.starts_with('[') && hostAndPort.find(']') == std::string_view::npos;

    bool ok = true;
    CURLUcode parsed = curl->url_set(url, CURLUPART_URL, address.c_str(), kAsRequested);
    if (parsed != CURLUE_OK) {
        HttpAddressError::Fault fault = FaultOf(parsed);
        if (unclosed) fault = HttpAddressError::kBadIpv6;
        *why = {fault, curl->url_strerror(parsed)};
        ok = false;
    } else {
        std::string user, password, port;
        CurlUrlPart(*curl, url, CURLUPART_SCHEME, 0, &read->scheme);
        CurlUrlPart(*curl, url, CURLUPART_HOST, 0, &read->host);
        read->userInfo = CurlUrlPart(*curl, url, CURLUPART_USER, 0, &user) ||
                         CurlUrlPart(*curl, url, CURLUPART_PASSWORD, 0, &password);
        CurlUrlPart(*curl, url, CURLUPART_PORT, 0, &read->givenPort);
        if (CurlUrlPart(*curl, url, CURLUPART_PORT, CURLU_DEFAULT_PORT, &port)) {
            read->port = std::strtol(port.c_str(), nullptr, 10);
        }
        read->scheme = Lower(read->scheme);
        read->host = Lower(read->host);
        if (read->host.empty() || read->host == "[]") {
            *why = {HttpAddressError::kNoHost, {}};
            ok = false;
        }
    }
    curl->url_cleanup(url);
    return ok;
}

}  // namespace platform
