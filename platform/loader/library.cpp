#include "platform/loader/library.h"

#include <dlfcn.h>

namespace platform {

void* OpenLibrary(const char* name, const char* what, std::string* failure) {
    // Lazily, as a linked library is bound: the functions called are looked up at once by their
    // callers, so that a library that does not fit fails there; the libraries it brings along
    // bind theirs when first called.
    void* handle = dlopen(name, RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) {
        *failure = std::string(name) + ", " + what +
                   ", could not be loaded: " + LoaderWords("no reason given");
    }
    return handle;
}

void* LibrarySymbol(void* handle, const char* symbol) {
    dlerror();
    return dlsym(handle, symbol);
}

std::string LoaderWords(const char* otherwise) {
    const char* words = dlerror();
    return words != nullptr ? words : otherwise;
}

}  // namespace platform
