// Libraries loaded when they are first needed rather than linked, so that a start that never
// needs them never maps them: the opening, the lookup of their functions, and the loader's words
// for what failed.
#pragma once

#include <string>

namespace platform {

// Opens the library `name` (as dlopen looks it up), bound lazily and kept to itself, as the
// loader binds a linked library; `what` says what it is for in a failure's sentence ("the
// library that downloads go through"). The handle, or null with "<name>, <what>, could not be
// loaded: <the loader's words>" in `*failure`.
void* OpenLibrary(const char* name, const char* what, std::string* failure);

// The address of `symbol` in the library behind `handle`, or null; the loader's words of an
// earlier failure are forgotten first, so that LoaderWords then gives this lookup's.
void* LibrarySymbol(void* handle, const char* symbol);

// The loader's words for its last failure (dlerror's), or `otherwise` when it has none.
std::string LoaderWords(const char* otherwise);

// LibrarySymbol into a function pointer: true, or false when `handle` has no `symbol`.
template <typename Function>
bool ResolveFunction(void* handle, const char* symbol, Function* function) {
    void* address = LibrarySymbol(handle, symbol);
    if (address == nullptr) return false;
    *function = reinterpret_cast<Function>(address);
    return true;
}

}  // namespace platform
