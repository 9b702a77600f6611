#!/usr/bin/env python3
"""The names of the postal code tables in Latin letters as people there write them, for a memo
whose encoding lacks the script: Ukrainian in Ukraine's national romanisation (the Cabinet of
Ministers' table of 27 January 2010), Korean in the Revised Romanization of Korean (2000) in the
order of Korea's English addresses. Used by tools/postal_tables.py; run alone, it runs its
checks and says so.
"""
import sys
import unicodedata

# --- Ukrainian ---------------------------------------------------------------------------------

# Each letter's Latin letters; those of LETTER_FIRST stand at the start of a word instead.
UK_LETTERS = {
    "а": "a", "б": "b", "в": "v", "г": "h", "ґ": "g", "д": "d", "е": "e", "є": "ie", "ж": "zh",
    "з": "z", "и": "y", "і": "i", "ї": "i", "й": "i", "к": "k", "л": "l", "м": "m", "н": "n",
    "о": "o", "п": "p", "р": "r", "с": "s", "т": "t", "у": "u", "ф": "f", "х": "kh", "ц": "ts",
    "ч": "ch", "ш": "sh", "щ": "shch", "ь": "", "ю": "iu", "я": "ia",
    # Russian letters that a few names of the file carry, as the same table would spell them.
    "ы": "y", "э": "e", "ё": "io", "ъ": "",
}
UK_FIRST = {"є": "ye", "ї": "yi", "й": "y", "ю": "yu", "я": "ya"}
# The apostrophe in its spellings (Мар'янівка): not written, and no start of a word.
UK_APOSTROPHES = set("'`\u2018\u2019\u02bc")
# Latin letters that stand in a few Cyrillic words of the file for the Cyrillic ones they look
# like ("cільська"): read as those.
UK_LOOKALIKES = {"a": "а", "c": "с", "e": "е", "i": "і", "o": "о", "p": "р", "x": "х", "y": "у",
                 "A": "А", "C": "С", "E": "Е", "I": "І", "O": "О", "P": "Р", "X": "Х"}


def _is_cyrillic(c):
    return "\u0400" <= c <= "\u04ff"


def _ukrainian_word(word):
    """One word (letters and apostrophes) in Latin letters; None for a letter the table lacks."""
    if any(_is_cyrillic(c) for c in word):
        word = "".join(UK_LOOKALIKES.get(c, c) for c in word)
    out = []
    for i, c in enumerate(word):
        if c in UK_APOSTROPHES:
            continue
        lower = c.lower()
        if not _is_cyrillic(c):
            if not c.isascii():
                return None
            out.append(c)
            continue
        if lower == "г" and i > 0 and word[i - 1].lower() == "з":
            latin = "gh"  # "зг" as zgh, apart from "ж" (Згорани, Zghorany)
        elif i == 0 and lower in UK_FIRST:
            latin = UK_FIRST[lower]
        elif lower in UK_LETTERS:
            latin = UK_LETTERS[lower]
        else:
            return None
        if c != lower and latin:
            after = word[i + 1:i + 2]
            # A capital in a word of capitals ("М/Р") stays all capitals; else only its first.
            whole = (after.isalpha() and after.isupper()) or (
                i > 0 and word[i - 1].isupper() and not after.islower())
            latin = latin.upper() if whole else latin[0].upper() + latin[1:]
        out.append(latin)
    return "".join(out)


def ukrainian(text):
    """`text` in Ukraine's national romanisation: "Львівська обл." -> "Lvivska obl."; None when a
    character is neither in its table nor ASCII."""
    text = unicodedata.normalize("NFC", "".join(
        c for c in unicodedata.normalize("NFD", text) if c != "\u0301"))  # stress marks
    out, word = [], ""
    for c in text + " ":
        if c.isalpha() or c in UK_APOSTROPHES:
            word += c
            continue
        if word:
            latin = _ukrainian_word(word)
            if latin is None:
                return None
            out.append(latin)
            word = ""
        out.append(c)
    return "".join(out)[:-1]


# --- Korean ------------------------------------------------------------------------------------

KO_INITIALS = ["g", "kk", "n", "d", "tt", "r", "m", "b", "pp", "s", "ss", "", "j", "jj", "ch",
               "k", "t", "p", "h"]
KO_VOWELS = ["a", "ae", "ya", "yae", "eo", "e", "yeo", "ye", "o", "wa", "wae", "oe", "yo", "u",
             "wo", "we", "wi", "yu", "eu", "ui", "i"]
# Each final: how it sounds before a pause or a consonant, and what of it moves on to a vowel that
# follows (the part that stays, the initial that it becomes).
KO_FINALS = [None, ("k", "", "g"), ("k", "", "kk"), ("k", "k", "s"), ("n", "", "n"),
             ("n", "n", "j"), ("n", "n", ""), ("t", "", "d"), ("l", "", "r"), ("k", "l", "g"),
             ("m", "l", "m"), ("l", "l", "b"), ("l", "l", "s"), ("l", "l", "t"), ("p", "l", "p"),
             ("l", "l", ""), ("m", "", "m"), ("p", "", "b"), ("p", "p", "s"), ("t", "", "s"),
             ("t", "", "ss"), ("ng", "ng", ""), ("t", "", "j"), ("t", "", "ch"), ("k", "", "k"),
             ("t", "", "t"), ("p", "", "p"), ("t", "", "")]
KO_FINAL_H = 27
KO_NASAL = {"k": "ng", "t": "n", "p": "m"}
KO_ASPIRATED = {"g": "k", "d": "t", "j": "ch"}
# The units of Korea's divisions, written after a hyphen ("Jongno-gu"), no sound crossing it.
KO_UNITS = set("도시군구읍면동리가")
# A special or metropolitan city is named by its name alone ("Seoul"); a special province, by
# its name as a province ("Jeju-do").
KO_CITIES = ("특별자치시", "특별시", "광역시")
KO_PROVINCES = ("특별자치도",)


def _syllables(word):
    """The (initial, vowel, final) numbers of each Hangul syllable, or None for another letter."""
    parts = []
    for c in word:
        n = ord(c) - 0xAC00
        if not 0 <= n < 11172:
            return None
        parts.append((n // 588, n % 588 // 28, n % 28))
    return parts


def _korean_name(word):
    """A run of syllables in the Revised Romanization, the sounds at their meeting as spoken
    (종로 -> jongno, 신라 -> silla, 백마 -> baengma); None for a letter that is not Hangul."""
    parts = _syllables(word)
    if parts is None:
        return None
    out, initial = [], KO_INITIALS[parts[0][0]] if parts else ""
    for i, (_, vowel, final) in enumerate(parts):
        out.append(initial + KO_VOWELS[vowel])
        follows = parts[i + 1][0] if i + 1 < len(parts) else None
        initial = KO_INITIALS[follows] if follows is not None else ""
        if not final:
            continue
        sound, stays, moves = KO_FINALS[final]
        if follows is None:
            out.append(sound)
        elif follows == 11:  # ㅇ: the final begins the next syllable
            out.append(stays)
            initial = moves
        elif final == KO_FINAL_H and initial in KO_ASPIRATED:
            initial = KO_ASPIRATED[initial]  # the ㅎ joins the consonant after it
        elif initial in ("n", "m"):
            out.append("l" if sound == "l" else KO_NASAL.get(sound, sound))
            if sound == "l" and initial == "n":
                initial = "l"
        elif initial == "r":
            out.append(sound if sound == "l" else KO_NASAL.get(sound, sound))
            initial = "l" if sound in ("l", "n") else "n"
            if sound == "n":
                out[-1] = "l"
        else:
            out.append(sound)
    return "".join(out)


def _korean_division(word):
    """One division's name: "종로구" -> "Jongno-gu", "서울특별시" -> "Seoul"."""
    unit = ""
    for ending in KO_CITIES:
        if word.endswith(ending) and len(word) > len(ending):
            word = word[:-len(ending)]
            break
    else:
        for ending in KO_PROVINCES:
            if word.endswith(ending) and len(word) > len(ending):
                word, unit = word[:-len(ending)], "do"
                break
        else:
            if len(word) > 1 and word[-1] in KO_UNITS:
                word, unit = word[:-1], _korean_name(word[-1])
    name = _korean_name(word)
    if name is None:
        return None
    name = name[:1].upper() + name[1:]
    return name + "-" + unit if unit else name


def korean(text):
    """`text`, divisions apart by blanks from the largest, as Korea's English addresses write
    them, from the smallest: "안산시 단원구" -> "Danwon-gu, Ansan-si"; None when a word is not
    Hangul."""
    words = [_korean_division(w) for w in text.split()]
    return None if None in words or not words else ", ".join(reversed(words))


# The countries whose names are given in Latin letters beside their own, and how.
ROMANIZERS = {"UA": ukrainian, "KR": korean}


def latin_name(country, name):
    """The Latin spelling of `name` of `country`'s table where it differs from the name; None
    where the country has none or it is the name itself. Exits naming a name that the rules
    cannot spell."""
    romanize = ROMANIZERS.get(country)
    if romanize is None:
        return None
    latin = romanize(name)
    if latin is None:
        sys.exit(f"{country}: {name!r} has a letter that tools/romanize.py cannot spell")
    return None if latin == name else latin


# --- Checks ------------------------------------------------------------------------------------

CHECKS = [
    # The examples of the Ukrainian table itself.
    (ukrainian, "Київ", "Kyiv"), (ukrainian, "Львів", "Lviv"), (ukrainian, "Харків", "Kharkiv"),
    (ukrainian, "Запоріжжя", "Zaporizhzhia"), (ukrainian, "Черкаси", "Cherkasy"),
    (ukrainian, "Згорани", "Zghorany"), (ukrainian, "Розгон", "Rozghon"),
    (ukrainian, "Єнакієве", "Yenakiieve"), (ukrainian, "Короп'є", "Koropie"),
    (ukrainian, "Їжакевич", "Yizhakevych"), (ukrainian, "Кадиївка", "Kadyivka"),
    (ukrainian, "Йосипівка", "Yosypivka"), (ukrainian, "Стрий", "Stryi"),
    (ukrainian, "Юрій", "Yurii"), (ukrainian, "Знам'янка", "Znamianka"),
    (ukrainian, "Феодосія", "Feodosiia"), (ukrainian, "Ґалаґан", "Galagan"),
    (ukrainian, "Щербухи", "Shcherbukhy"), (ukrainian, "Гоща", "Hoshcha"),
    (ukrainian, "Біла Церква", "Bila Tserkva"), (ukrainian, "Івано-Франківськ", "Ivano-Frankivsk"),
    (ukrainian, "Львівська обл.", "Lvivska obl."),
    # The file's own oddities: a Latin letter in a Cyrillic word, a stress mark, capitals.
    (ukrainian, "Андріївка (Ірлявська cільська рада)", "Andriivka (Irliavska silska rada)"),
    (ukrainian, "Олександрі́йська", "Oleksandriiska"), (ukrainian, "Глобине М/Р", "Hlobyne M/R"),
    (ukrainian, "Ωмега", None),
    # The examples of the Revised Romanization and Korea's addresses.
    (korean, "서울특별시", "Seoul"), (korean, "종로구", "Jongno-gu"),
    (korean, "해운대구", "Haeundae-gu"), (korean, "부산광역시", "Busan"),
    (korean, "세종특별자치시", "Sejong"), (korean, "제주특별자치도", "Jeju-do"),
    (korean, "충청북도", "Chungcheongbuk-do"), (korean, "의정부시", "Uijeongbu-si"),
    (korean, "삼죽면", "Samjuk-myeon"), (korean, "신창읍", "Sinchang-eup"),
    (korean, "당산동", "Dangsan-dong"), (korean, "양주군", "Yangju-gun"),
    (korean, "인왕리", "Inwang-ri"), (korean, "울릉군", "Ulleung-gun"),
    (korean, "강릉시", "Gangneung-si"), (korean, "전라남도", "Jeollanam-do"),
    (korean, "한림읍", "Hallim-eup"), (_korean_name, "왕십리", "wangsimni"),
    (_korean_name, "백마", "baengma"), (_korean_name, "묵호", "mukho"), (korean, "구미시", "Gumi-si"),
    (korean, "강원도", "Gangwon-do"), (korean, "백암면", "Baegam-myeon"),
    (korean, "합덕읍", "Hapdeok-eup"), (korean, "대관령면", "Daegwallyeong-myeon"),
    (korean, "별내면", "Byeollae-myeon"), (_korean_name, "놓고", "noko"), (korean, "중구", "Jung-gu"),
    (korean, "안산시 단원구", "Danwon-gu, Ansan-si"),
    (korean, "Seoul", None),
]


def check():
    """Exits naming each rule that spells one of CHECKS otherwise."""
    faults = [f"{rule.__name__}({text!r}) is {rule(text)!r}, not {want!r}"
              for rule, text, want in CHECKS if rule(text) != want]
    if faults:
        sys.exit("tools/romanize.py: " + "; ".join(faults))


if __name__ == "__main__":
    check()
    print(f"tools/romanize.py: {len(CHECKS)} spellings as their rules give them")
