// ICU's transliterators (Any-Latin, Latin-ASCII, ...), with ICU loaded when the first text needs
// one, not by the loader at every start: linked, it would have the loader map and relocate ICU's
// libraries (and its 30 MB of data) before a program's first paint, for a text that may never
// come. Debian's ICU names its functions with its version ("utrans_openU_72"); the suffix is found
// from the library that was loaded, so any version with the same functions does.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The soname of the ICU whose transliterators are used (Debian 12's libicu72); when it cannot be
// loaded, "libicui18n.so" (any version, where its development link is installed) is tried.
inline constexpr char kIcuLibraryName[] = "libicui18n.so.72";

// Why a text could not be transliterated: a sentence that names the library and gives the
// loader's or ICU's words.
struct TransliterationFailure {
    std::string sentence;
};

// `text` through ICU's transliterator `id` (an ICU transliterator ID, compound and filtered ones
// included: "Any-Latin; [^\u0000-\u00FF] Latin-ASCII"), into `*out`. ICU is loaded from the library
// `library` (kIcuLibraryName but in tests, as dlopen looks it up) on the first call, the
// transliterator opened on the first call that names it; both are kept for the process's life. A
// library that cannot be loaded is tried again at the next call. False with `*why` when the
// library cannot be loaded, lacks a function, or ICU refuses the ID or the text. Safe to call from
// any thread.
bool Transliterate(std::u32string_view text, std::string_view id, std::u32string* out,
                   TransliterationFailure* why, const char* library = kIcuLibraryName);

// Whether this process has ICU's library mapped, whoever loaded it (Qt does, for the window).
bool IcuIsMapped();

}  // namespace platform
