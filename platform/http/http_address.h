// What an address is, read once for every part of the program that asks: its scheme by the rule
// of RFC 3986, and its host, port and user info as libcurl reads them, so that the checks made
// before a request and the redirect rule during one see the same address that libcurl asks.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The parts of an address that say where a request goes and as whom.
struct HttpAddress {
    std::string scheme;     // in lower case: "https"
    std::string host;       // in lower case, an IPv6 address in its brackets: "[::1]"
    std::string givenPort;  // as the address names it ("8080"); empty when it names none
    long port = 0;          // the port asked: givenPort, else the scheme's own
    bool userInfo = false;  // the address names a user or a password ("u:p@host")
    // The host as a message names it, with the port when the address gives one.
    std::string Shown() const { return givenPort.empty() ? host : host + ":" + givenPort; }
    // Whether a request to `other` goes to the same server on the same terms.
    bool SameOrigin(const HttpAddress& other) const {
        return scheme == other.scheme && host == other.host && port == other.port;
    }
};

// Why an address could not be read.
struct HttpAddressError {
    enum Fault {
        kNoLibrary,  // libcurl could not be loaded: `words` names it and says why
        kNoHost,     // the address names no host
        kBadIpv6,    // an IPv6 address without its closing "]"
        kBadPort,    // a port that is no number
        kUserInfo,   // a user name or password libcurl cannot read
        kMalformed,  // anything else libcurl refuses: `words` are libcurl's ("Bad hostname")
    } fault = kMalformed;
    std::string words;
};

// The scheme of `address`, the text before its "://" when that is a letter followed by letters,
// digits, "+", "-" and "." (RFC 3986), in `*scheme` as written; false when it has none.
bool AddressScheme(std::string_view address, std::string_view* scheme);

// Reads `address`, an absolute address of any scheme, as libcurl reads the address of a request,
// loading libcurl from `libcurl` (a soname; empty: the one the build uses) when no request has
// yet. True with its parts, or false with why.
bool ReadHttpAddress(const std::string& address, const std::string& libcurl, HttpAddress* read,
                     HttpAddressError* why);

}  // namespace platform
