// libcurl, loaded when the first request needs it, not by the loader at every start: linked, it
// would have the window map and relocate libcurl and the two dozen libraries it brings along (TLS,
// Kerberos, LDAP, ...) before its first paint, for a download that may never come. Only
// platform/http/http.cpp calls it; its types and constants are those of the headers the build uses.
#pragma once

#include <curl/curl.h>

#include <string>

namespace platform {

// The soname of the libcurl that requests go through: Debian's GnuTLS build (libcurl3-gnutls),
// with the same interface as the headers the build uses. Its TLS library starts in its own
// constructors; the OpenSSL build (libcurl.so.4) starts OpenSSL as well, reading openssl.cnf, in
// curl_global_init: over 2 M instructions, an eighth of a download's.
inline constexpr char kLibcurlName[] = "libcurl-gnutls.so.4";

// The functions of libcurl that the requests call, resolved in one loaded copy of it.
struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_set) url_set = nullptr;
    decltype(&curl_url_get) url_get = nullptr;
    decltype(&curl_url_strerror) url_strerror = nullptr;
    decltype(&curl_url_cleanup) url_cleanup = nullptr;
    decltype(&curl_free) free = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

// libcurl loaded from the library `name` (kLibcurlName but in tests, as dlopen looks it
// up) and started (curl_global_init), once for the process's life. Null when it cannot be loaded,
// lacks one of the functions or does not start, with a sentence in `*failure` that names the
// library and says why (dlerror's words). A load that failed is tried again at the next call: a
// library installed since is then found. Safe to call from any thread.
const CurlLibrary* LoadCurlLibrary(const char* name, std::string* failure);

// The part `which` of `url` in `*text`, read with `flags`; false when it has none.
bool CurlUrlPart(const CurlLibrary& curl, CURLU* url, CURLUPart which, unsigned flags,
                 std::string* text);

}  // namespace platform
