#include "platform/http/curl_library.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

#include "platform/loader/library.h"

namespace platform {

namespace {

// Looks up `symbol` in `handle` into `*function`; false with a sentence in `*failure`.
template <typename Function>
bool Resolve(void* handle, const char* name, const char* symbol, Function* function,
             std::string* failure) {
    if (ResolveFunction(handle, symbol, function)) return true;
    *failure = std::string(name) + " lacks the function " + symbol +
               ", which downloads need: " + LoaderWords("no such symbol");
    return false;
}

bool ResolveAll(void* handle, const char* name, CurlLibrary* curl, std::string* failure) {
    auto resolve = [&](const char* symbol, auto* function) {
        return Resolve(handle, name, symbol, function, failure);
    };
    return resolve("curl_global_init", &curl->global_init) &&
           resolve("curl_easy_init", &curl->easy_init) &&
           resolve("curl_easy_setopt", &curl->easy_setopt) &&
           resolve("curl_easy_getinfo", &curl->easy_getinfo) &&
           resolve("curl_easy_strerror", &curl->easy_strerror) &&
           resolve("curl_easy_cleanup", &curl->easy_cleanup) &&
           resolve("curl_multi_init", &curl->multi_init) &&
           resolve("curl_multi_add_handle", &curl->multi_add_handle) &&
           resolve("curl_multi_remove_handle", &curl->multi_remove_handle) &&
           resolve("curl_multi_perform", &curl->multi_perform) &&
           resolve("curl_multi_info_read", &curl->multi_info_read) &&
           resolve("curl_multi_poll", &curl->multi_poll) &&
           resolve("curl_multi_cleanup", &curl->multi_cleanup) && resolve("curl_url", &curl->url) &&
           resolve("curl_url_set", &curl->url_set) && resolve("curl_url_get", &curl->url_get) &&
           resolve("curl_url_strerror", &curl->url_strerror) &&
           resolve("curl_url_cleanup", &curl->url_cleanup) && resolve("curl_free", &curl->free) &&
           resolve("curl_slist_append", &curl->slist_append) &&
           resolve("curl_slist_free_all", &curl->slist_free_all);
}

// Loads and starts the library `name` into `*curl`; false with a sentence in `*failure`. A
// library that failed is closed again; one that started stays for the process's life (libcurl
// is never cleaned up, as it was not when it was linked).
bool Load(const char* name, CurlLibrary* curl, std::string* failure) {
    // Bound as the loader binds a linked library: Debian's libcurl binds its own symbols at once
    // (BIND_NOW) and the functions called here are looked up below, so that a library that does
    // not fit fails here, not in the middle of a request; the libraries it brings along bind
    // theirs when first called, as when libcurl was linked (RTLD_NOW, binding all of them at
    // once, made a whole download of cirrovan-cli 2 to 3 % slower).
    void* handle = OpenLibrary(name, "the library that downloads go through", failure);
    if (handle == nullptr) return false;
    if (!ResolveAll(handle, name, curl, failure)) {
        dlclose(handle);
        return false;
    }
    // libcurl 7.84 and later start thread-safely; the requests run on one thread at a time.
    CURLcode started = curl->global_init(CURL_GLOBAL_DEFAULT);
    if (started != CURLE_OK) {
        *failure = std::string(name) + " could not start: " + curl->easy_strerror(started);
        dlclose(handle);
        return false;
    }
    return true;
}

}  // namespace

const CurlLibrary* LoadCurlLibrary(const char* name, std::string* failure) {
    static std::mutex mutex;
    static std::map<std::string, CurlLibrary> loaded;  // by name; a map's entries never move
    std::lock_guard<std::mutex> lock(mutex);
    auto found = loaded.find(name);
    if (found != loaded.end()) return &found->second;
    CurlLibrary curl;
    if (!Load(name, &curl, failure)) return nullptr;
    return &loaded.emplace(name, curl).first->second;
}

bool CurlUrlPart(const CurlLibrary& curl, CURLU* url, CURLUPart which, unsigned flags,
                 std::string* text) {
    char* part = nullptr;
    if (curl.url_get(url, which, &part, flags) != CURLUE_OK) return false;
    *text = part;
    curl.free(part);
    return true;
}

}  // namespace platform
