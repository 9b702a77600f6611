// ICU's transliterators, loaded at run time.
#include "platform/icu/transliteration.h"

#include <gtest/gtest.h>

namespace {

TEST(Transliterate, SpellsOtherScriptsInLatinLetters) {
    const struct {
        const char* id;
        std::u32string text;
        std::u32string latin;
    } cases[] = {
        {"Any-Latin; Latin-ASCII", U"\u041A\u0438\u0457\u0432", U"Kiiv"},         // Київ
        {"Any-Latin", U"\uC11C\uC6B8", U"seoul"},                                 // 서울
        {"Latin-ASCII", U"I\u011Fd\u0131r \u010Celadn\u00E1", U"Igdir Celadna"},  // Iğdır
        {"Any-Latin", U"\U0001F327 ok", U"\U0001F327 ok"},  // no Latin for it: kept whole
        {"Any-Latin", U"", U""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        std::u32string latin;
        platform::TransliterationFailure why;
        ASSERT_TRUE(platform::Transliterate(c.text, c.id, &latin, &why)) << why.sentence;
        EXPECT_EQ(latin, c.latin);
    }
    // A text that grows to many times its length: one character of U+FDFA is a phrase of 19.
    std::u32string longer(100, U'\uFDFA');
    std::u32string latin;
    platform::TransliterationFailure why;
    ASSERT_TRUE(platform::Transliterate(longer, "Any-Latin", &latin, &why)) << why.sentence;
    EXPECT_EQ(latin.size(), 1900u);
    EXPECT_TRUE(platform::IcuIsMapped());
}

TEST(Transliterate, SaysWhyItCannot) {
    std::u32string latin = U"kept";
    platform::TransliterationFailure why;
    EXPECT_FALSE(platform::Transliterate(U"\u010C", "Any-Latin", &latin, &why,
                                         "libcirrovan-no-such-icu.so.72"));
    EXPECT_TRUE(
        why.sentence.starts_with("libcirrovan-no-such-icu.so.72, the library that spells "
                                 "other scripts in Latin letters, could not be loaded: "))
        << why.sentence;
    // libc has none of ICU's functions, with or without a suffix.
    EXPECT_FALSE(platform::Transliterate(U"\u010C", "Any-Latin", &latin, &why, "libc.so.6"));
    EXPECT_TRUE(why.sentence.starts_with("libc.so.6 lacks the function utrans_openU"))
        << why.sentence;
    EXPECT_FALSE(platform::Transliterate(U"\u010C", "No-Such-Thing", &latin, &why));
    EXPECT_EQ(why.sentence, "ICU has no transliterator 'No-Such-Thing': U_INVALID_ID");
    EXPECT_EQ(latin, U"kept");
}

}  // namespace
