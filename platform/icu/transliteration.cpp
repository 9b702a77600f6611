#include "platform/icu/transliteration.h"

#include <dlfcn.h>
#include <link.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform/loader/library.h"

namespace platform {
namespace {

// What the calls below need of ICU's C interface (unicode/utrans.h, unicode/utypes.h), which
// has kept these since ICU 4.
using UChar = char16_t;
using UErrorCode = int;                          // 0 is success, below it warnings, above it errors
constexpr UErrorCode kBufferOverflowError = 15;  // U_BUFFER_OVERFLOW_ERROR
constexpr int kForward = 0;                      // UTRANS_FORWARD
struct UTransliterator;

struct IcuFunctions {
    UTransliterator* (*openU)(const UChar* id, std::int32_t idLength, int direction,
                              const UChar* rules, std::int32_t rulesLength, void* parseError,
                              UErrorCode* status) = nullptr;
    void (*transUChars)(const UTransliterator* transliterator, UChar* text,
                        std::int32_t* textLength, std::int32_t textCapacity, std::int32_t start,
                        std::int32_t* limit, UErrorCode* status) = nullptr;
    const char* (*errorName)(UErrorCode code) = nullptr;
};

// Without its development link, a system has only the versioned name.
constexpr char kAnyVersionName[] = "libicui18n.so";

// The longest text passed to ICU at once, in UTF-16 units.
constexpr std::size_t kMostUnits = 1 << 20;

// The suffix that ICU's functions carry in the library behind `handle`: "_72" for the file
// libicui18n.so.72.1, whatever name it was loaded by; empty when its file name has no version.
std::string VersionSuffix(void* handle) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr) {
        return "";
    }
    std::string path = map->l_name;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) != nullptr) path = resolved;
    std::string name = path.substr(path.rfind('/') + 1);
    std::size_t so = name.find(".so.");
    if (so == std::string::npos) return "";
    std::size_t start = so + 4;
    std::size_t end = start;
    while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
    return end == start ? "" : "_" + name.substr(start, end - start);
}

template <typename Function>
bool Resolve(void* handle, const std::string& symbol, Function* function) {
    return ResolveFunction(handle, symbol.c_str(), function);
}

// Resolves the functions in `handle`, with the version's suffix or, for an ICU built without
// renaming, without one; false with a sentence in `*failure`.
bool ResolveAll(void* handle, const char* name, IcuFunctions* icu, std::string* failure) {
    std::string suffix = VersionSuffix(handle);
    for (const std::string& tried : {suffix, std::string()}) {
        if (!Resolve(handle, "utrans_openU" + tried, &icu->openU)) continue;
        if (Resolve(handle, "utrans_transUChars" + tried, &icu->transUChars) &&
            Resolve(handle, "u_errorName" + tried, &icu->errorName)) {
            return true;
        }
        break;
    }
    *failure = std::string(name) + " lacks the function utrans_openU" + suffix +
               " or one beside it that transliteration needs: " + LoaderWords("no such symbol");
    return false;
}

bool Load(const char* name, IcuFunctions* icu, std::string* failure) {
    // Bound lazily, as a linked library would be: ICU's own libraries bind their symbols when
    // first called, and those called here are looked up below.
    void* handle =
        OpenLibrary(name, "the library that spells other scripts in Latin letters", failure);
    if (handle == nullptr) return false;
    if (!ResolveAll(handle, name, icu, failure)) {
        dlclose(handle);
        return false;
    }
    return true;
}

std::u16string Utf16(std::u32string_view text) {
    std::u16string units;
    units.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x10000) {
            units += static_cast<char16_t>(c);
        } else {
            c -= 0x10000;
            units += static_cast<char16_t>(0xD800 + (c >> 10));
            units += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
    }
    return units;
}

// The characters of `units`; a surrogate that is no part of a pair is U+FFFD.
std::u32string Characters(std::u16string_view units) {
    std::u32string text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        bool high = c >= 0xD800 && c <= 0xDBFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        text += c;
    }
    return text;
}

struct State {
    std::mutex mutex;
    std::map<std::string, IcuFunctions> loaded;                              // by library name
    std::map<std::pair<std::string, std::string>, UTransliterator*> opened;  // by library and ID
};

// Never destroyed: the transliterators stay open for the process's life, as ICU does, and
// reachable, so that nothing reads them as lost at exit.
State& TheState() {
    static State* state = new State;
    return *state;
}

const IcuFunctions* LoadedLibrary(State& state, const char* library, std::string* failure) {
    auto found = state.loaded.find(library);
    if (found != state.loaded.end()) return &found->second;
    IcuFunctions icu;
    if (Load(library, &icu, failure)) return &state.loaded.emplace(library, icu).first->second;
    std::string first = *failure;
    if (std::strcmp(library, kIcuLibraryName) == 0 && Load(kAnyVersionName, &icu, failure)) {
        return &state.loaded.emplace(library, icu).first->second;
    }
    *failure = first;
    return nullptr;
}

}  // namespace

bool Transliterate(std::u32string_view text, std::string_view id, std::u32string* out,
                   TransliterationFailure* why, const char* library) {
    State& state = TheState();
    std::lock_guard<std::mutex> lock(state.mutex);
    const IcuFunctions* icu = LoadedLibrary(state, library, &why->sentence);
    if (icu == nullptr) return false;

    std::pair<std::string, std::string> key(library, id);
    auto found = state.opened.find(key);
    UTransliterator* transliterator = found != state.opened.end() ? found->second : nullptr;
    if (transliterator == nullptr) {
        std::u16string units;
        for (char c : id) units += static_cast<char16_t>(static_cast<unsigned char>(c));
        UErrorCode status = 0;
        transliterator = icu->openU(units.data(), static_cast<std::int32_t>(units.size()), kForward,
                                    nullptr, 0, nullptr, &status);
        if (transliterator == nullptr || status > 0) {
            why->sentence =
                "ICU has no transliterator '" + std::string(id) + "': " + icu->errorName(status);
            return false;
        }
        state.opened.emplace(key, transliterator);
    }

    std::u16string original = Utf16(text);
    if (original.size() > kMostUnits) {
        why->sentence = "the text is too long to transliterate at once";
        return false;
    }
    auto length = static_cast<std::int32_t>(original.size());
    std::int32_t capacity = 4 * length + 16;
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::u16string units = original;
        units.resize(static_cast<std::size_t>(capacity));
        std::int32_t textLength = length;
        std::int32_t limit = length;
        UErrorCode status = 0;
        icu->transUChars(transliterator, units.data(), &textLength, capacity, 0, &limit, &status);
        // Past the room given, ICU says how much it needs; the next attempt starts afresh.
        if (status == kBufferOverflowError && textLength > capacity && attempt == 0) {
            capacity = textLength;
            continue;
        }
        if (status > 0) {
            why->sentence =
                std::string("ICU could not transliterate the text: ") + icu->errorName(status);
            return false;
        }
        units.resize(static_cast<std::size_t>(textLength));
        *out = Characters(units);
        return true;
    }
    why->sentence = "ICU could not transliterate the text: its result kept growing";
    return false;
}

bool IcuIsMapped() {
    int mapped = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            const char* name = info->dlpi_name;
            const char* base = name != nullptr ? std::strrchr(name, '/') : nullptr;
            base = base != nullptr ? base + 1 : name;
            if (base != nullptr && std::strncmp(base, "libicu", 6) == 0) {
                *static_cast<int*>(data) = 1;
            }
            return 0;
        },
        &mapped);
    return mapped != 0;
}

}  // namespace platform
