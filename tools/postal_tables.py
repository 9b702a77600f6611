#!/usr/bin/env python3
"""Makes the postal code tables (zipcodes/postal_*.inc) from GeoNames' postal code files.

Run by tools/update-zip-codes, which fetches the files and the zone lookup; see there. Reads:
  zipcodes/countries.txt the countries that have a table, with the columns of their files
  SOURCE_DIR/CC.txt     one country's file, tab-separated, UTF-8 (GeoNames' own layout)
  ZONES                 a program that reads "latitude longitude" lines and writes a zone name
                        for each (node with the pinned boundary lookup)
and writes zipcodes/postal_CC.inc for each table, zipcodes/postal_names.inc (the names, the
zones, and tzdata's countries with their zones), and a summary on stdout that the wrapper puts
into zipcodes/README.md. With --files alone, it writes the letters
of the files it reads instead. Ukraine's and Korea's names get their Latin spellings beside them
(tools/romanize.py).
"""
import collections
import math
import os
import re
import subprocess
import sys
import unicodedata

import romanize

# The list of the countries that have a table (see its head for the columns).
COUNTRY_LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "zipcodes",
                            "countries.txt")
TITLES = {"comma", "parentheses", "slash", "region-first"}
FIXES = {"ua", "gt", "fr", "id", "mx"}
JOINED_AS = {"letters", "region", "name"}


def read_countries(path=COUNTRY_LIST):
    """The list's countries in its order, each letters -> dict(place, region, fix, joined, as);
    exits naming the line of a fault."""
    countries, named = {}, set()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if line.startswith("#") or not line.strip():
                continue
            cells = line.split()

            def fault(why):
                sys.exit(f"{path}:{number}: {why}: {line.strip()!r}")

            if len(cells) != 7:
                fault(f"{len(cells)} columns where a country has 7")
            letters, place, region, title, fix, joined, joined_as = cells
            joined = [] if joined == "-" else joined.split(",")
            for name in [letters] + joined:
                if not re.fullmatch("[A-Z]{2}", name):
                    fault(f"{name!r} is not two capital letters")
                if name in named:
                    fault(f"{name} is named twice")
                named.add(name)
            if not place.isdigit() or not (region == "-" or region.isdigit()):
                fault("the place and the region are column numbers (the region may be -)")
            if title not in TITLES:
                fault(f"the title is one of {', '.join(sorted(TITLES))}")
            if fix != "-" and fix not in FIXES:
                fault(f"the fix is - or one of {', '.join(sorted(FIXES))}")
            if (joined_as not in JOINED_AS) if joined else joined_as != "-":
                fault(f"a row with joined files says one of {', '.join(sorted(JOINED_AS))}, "
                      "one without -")
            if joined_as == "name":
                for name in joined:
                    if name not in PART_NAMES:
                        fault(f"{name} has no name in PART_NAMES")
            countries[letters] = dict(place=int(place),
                                      region=None if region == "-" else int(region),
                                      fix=None if fix == "-" else fix, joined=joined,
                                      joined_as=joined_as)
    if "US" not in countries:
        sys.exit(f"{path}: the US has no line")
    return countries


# Ukraine's regions come in Latin letters beside Cyrillic places: the region as Ukrainians write it.
UA_REGIONS = {
    "Cherkaska": "Черкаська обл.", "Chernihivska": "Чернігівська обл.",
    "Chernivetska": "Чернівецька обл.", "Dnipropetrovska": "Дніпропетровська обл.",
    "Donetska": "Донецька обл.", "Ivano-Frankivska": "Івано-Франківська обл.",
    "Kharkivska": "Харківська обл.", "Khersonska": "Херсонська обл.",
    "Khmelnytska": "Хмельницька обл.", "Kirovohradska": "Кіровоградська обл.",
    "Kyiv": "Київ", "Kyivska": "Київська обл.", "Luhanska": "Луганська обл.",
    "Lvivska": "Львівська обл.", "Mykolaivska": "Миколаївська обл.", "Odeska": "Одеська обл.",
    "Poltavska": "Полтавська обл.", "Rivnenska": "Рівненська обл.", "Sumska": "Сумська обл.",
    "Ternopilska": "Тернопільська обл.", "Vinnytska": "Вінницька обл.",
    "Volynska": "Волинська обл.", "Zakarpatska": "Закарпатська обл.",
    "Zaporizka": "Запорізька обл.", "Zhytomyrska": "Житомирська обл.",
}

# The parts of a country that GeoNames gives files of their own, though their codes are that
# country's post's, by the name that a row of its table gives as the region, as people there write
# it: the files' region columns hold communes or archipelagos.
PART_NAMES = {
    "GP": "Guadeloupe", "MQ": "Martinique", "GF": "Guyane", "RE": "La Réunion", "YT": "Mayotte",
    "PM": "Saint-Pierre-et-Miquelon", "NC": "Nouvelle-Calédonie", "PF": "Polynésie française",
    "WF": "Wallis-et-Futuna", "AX": "Åland",
}

# Indonesia's file names no region, only the province's statistics code (BPS) as admin code 1:
# the 34 provinces that those codes stood for until 2022 (Papua's four new provinces are still in
# 91 Papua Barat and 94 Papua there), as Indonesians write them.
ID_PROVINCES = {
    "11": "Aceh", "12": "Sumatera Utara", "13": "Sumatera Barat", "14": "Riau", "15": "Jambi",
    "16": "Sumatera Selatan", "17": "Bengkulu", "18": "Lampung",
    "19": "Kepulauan Bangka Belitung", "21": "Kepulauan Riau", "31": "DKI Jakarta",
    "32": "Jawa Barat", "33": "Jawa Tengah", "34": "DI Yogyakarta", "35": "Jawa Timur",
    "36": "Banten", "51": "Bali", "52": "Nusa Tenggara Barat", "53": "Nusa Tenggara Timur",
    "61": "Kalimantan Barat", "62": "Kalimantan Tengah", "63": "Kalimantan Selatan",
    "64": "Kalimantan Timur", "65": "Kalimantan Utara", "71": "Sulawesi Utara",
    "72": "Sulawesi Tengah", "73": "Sulawesi Selatan", "74": "Sulawesi Tenggara",
    "75": "Gorontalo", "76": "Sulawesi Barat", "81": "Maluku", "82": "Maluku Utara",
    "91": "Papua Barat", "94": "Papua",
}

# Paris, Lyon and Marseille stand on their codes both as the city and as its arrondissement
# ("Paris" and "Paris 08" on 75008): the city, as the French write it.
FR_ARRONDISSEMENT = re.compile(r"^(Paris|Lyon|Marseille) \d\d$")

# Mexico City, as the box of latitudes and longitudes that its codes' places lie in.
MEXICO_CITY = (19.0, 19.65, -99.4, -98.9)


def mexico_city(lines):
    """Mexico's file writes Mexico City's codes 01000 to 09999 without their leading zero ("2000"
    for 02000), most of them with the coordinates of another state's code (those of
    Aguascalientes' 20000 on "2000"). Such a code is the city's with its zero, and a row of it
    whose coordinates lie outside the city takes the centre of the city's rows inside."""
    def city(cells):
        return len(cells) >= 11 and cells[4] == "DIF"

    def inside(cells):
        try:
            latitude, longitude = float(cells[9]), float(cells[10])
        except ValueError:
            return False
        south, north, west, east = MEXICO_CITY
        return south <= latitude <= north and west <= longitude <= east

    within = [cells for cells in lines if city(cells) and inside(cells)]
    if not within:
        sys.exit("MX: no row of Mexico City lies within it")
    centre = ["%.4f" % (sum(float(c[i]) for c in within) / len(within)) for i in (9, 10)]
    fixed_lines = []
    for cells in lines:
        if city(cells) and len(cells[1]) == 4 and cells[1].isdigit():
            cells = cells[:1] + ["0" + cells[1]] + cells[2:]
            if not inside(cells):
                cells[9:11] = centre
        fixed_lines.append(cells)
    return fixed_lines


# The fixes of a file's rows, before they are read; the others change a row's texts (fixed()).
ROW_FIXES = {"mx": mexico_city}

SPANISH_SMALL = {"de", "del", "la", "las", "los", "y", "el"}


def spanish_title(text):
    """Guatemala's file writes its names in capitals: "DEPTO DE ALTA VERAPAZ" → "Alta Verapaz"."""
    for prefix in ("DEPTO DEL ", "DEPTO DE "):
        if text.startswith(prefix):
            text = text[len(prefix):]
    if text != text.upper():
        return text
    words = text.lower().split(" ")
    return " ".join(w if i > 0 and w in SPANISH_SMALL else w[:1].upper() + w[1:]
                    for i, w in enumerate(words))


def fixed(fix, place, region):
    if fix == "ua":
        region = UA_REGIONS.get(region, region)
    elif fix == "gt":
        place, region = spanish_title(place), spanish_title(region)
    elif fix == "fr":
        place = FR_ARRONDISSEMENT.sub(r"\1", place)
    elif fix == "id":
        if region not in ID_PROVINCES:
            sys.exit(f"ID: {place}: no province of statistics code {region!r}")
        region = ID_PROVINCES[region]
    return place, region


def folded(text):
    """`text` without its accents and case, to compare two spellings of a name."""
    return "".join(c for c in unicodedata.normalize("NFKD", text)
                   if not unicodedata.combining(c)).casefold()


def read_rows(path, country, config, state=None):
    """The usable rows of one file: (code, place, region, latitude, longitude). A row that the
    file gives twice (France's "40210 Lüe") is read once."""
    rows = []
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip("\n").split("\t") for line in dict.fromkeys(f)]
    if config.get("fix") in ROW_FIXES:
        lines = ROW_FIXES[config["fix"]](lines)
    for cells in lines:
        if len(cells) < 11:
            continue
        code = cells[1].replace(" ", "")
        if len(code) != 5 or not code.isascii() or not code.isdigit():
            continue
        try:
            latitude, longitude = float(cells[9]), float(cells[10])
        except ValueError:
            continue
        place = cells[config["place"]].strip() or cells[2].strip()
        if not place:
            continue  # one LT row has no name
        column = config["region"]
        region = "" if column is None else (cells[column].strip() or cells[3].strip())
        if state is not None:
            region = state
        place, region = fixed(config.get("fix"), place, region)
        if place != region and folded(place) == folded(region):
            place = region  # "Almeria" in the province of "Almería": one spelling, the region's
        rows.append((int(code), place, region, latitude, longitude))
    return rows


def e4(x):
    return int(x * 10000 + (-0.5 if x < 0 else 0.5))


def merge(rows):
    """One entry per code: the centre of its rows, and the place named most often among them (of
    names named equally often, that of the row nearest the centre; then the first)."""
    by_code = collections.OrderedDict()
    for row in rows:
        by_code.setdefault(row[0], []).append(row)
    entries = {}
    for code, group in by_code.items():
        latitude = sum(r[3] for r in group) / len(group)
        longitude = sum(r[4] for r in group) / len(group)
        counts = collections.Counter(r[1] for r in group)
        most = max(counts.values())
        scale = math.cos(math.radians(latitude))

        def distance(r):
            return (r[3] - latitude) ** 2 + ((r[4] - longitude) * scale) ** 2

        chosen = min((r for r in group if counts[r[1]] == most), key=distance)
        entries[code] = [code, e4(latitude), e4(longitude), chosen[1], chosen[2]]
    return entries


def us_entries(path, config):
    """The US file as the table always read it: of a code given twice (a military post office
    beside a town), the first row with a state code, with that row's coordinates."""
    entries = {}
    rows = read_rows(path, "US", config)
    for code, place, state, latitude, longitude in sorted(
            rows, key=lambda r: (r[0], r[2] == "")):
        if code not in entries:
            entries[code] = [code, e4(latitude), e4(longitude), place, state]
    return entries


def table_of(source_dir, country, config, origin):
    """The entries of one table: the country's file, then the files that join it; `origin` gets
    the letters of the joined file that each (country, code) it added came from."""
    path = f"{source_dir}/{country}.txt"
    entries = (us_entries(path, config) if country == "US"
               else merge(read_rows(path, country, config)))
    for joined in config["joined"]:
        state = {"letters": joined, "name": PART_NAMES.get(joined)}.get(config["joined_as"])
        for code, entry in merge(read_rows(f"{source_dir}/{joined}.txt", joined, config,
                                           state=state)).items():
            if code not in entries:  # the country's own rows stand (the US's of MH)
                entries[code] = entry
                origin[country, code] = joined
    return entries


def canonical_zones():
    """The canonical name of each zone name: tzdata's links to the zones they stand for."""
    links = {}
    with open("/usr/share/zoneinfo/tzdata.zi", encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if parts and parts[0] == "L":
                links[parts[2]] = parts[1]
    return links


def country_zones(links):
    """The zones of each country by its ISO 3166 letters (tzdata's zone.tab), made canonical."""
    zones = collections.defaultdict(set)
    with open("/usr/share/zoneinfo/zone.tab", encoding="utf-8") as f:
        for line in f:
            if not line.startswith("#"):
                letters, _, zone = line.rstrip("\n").split("\t")[:3]
                zones[letters].add(links.get(zone, zone))
    return zones


def own_zone(zone, letters, zones_of):
    """The lookup's zone for an entry of the country `letters`; but where that is another
    country's zone and the entry's country has one zone only, that one. The lookup's boundaries
    are coarse near borders and coasts, and many of the files' coordinates are estimated: an
    Estonian village near Narva would land in Europe/Moscow. A zone of the open sea (Etc/GMT+7
    off Clipperton) is no country's and stands."""
    own = zones_of.get(letters, set())
    if zone in own or len(own) != 1 or not any(zone in z for z in zones_of.values()):
        return zone
    return next(iter(own))


def iso6709(text):
    """zone.tab's "+DDMM+DDDMM" or "+DDMMSS+DDDMMSS" as (latitude, longitude) in degrees."""
    split = max(text.rfind("+"), text.rfind("-"))
    degrees = []
    for part, width in ((text[:split], 2), (text[split:], 3)):
        digits = part[1:]
        value = int(digits[:width]) + int(digits[width:width + 2]) / 60
        if len(digits) > width + 2:
            value += int(digits[width + 2:]) / 3600
        degrees.append(-value if part[0] == "-" else value)
    return tuple(degrees)


def iso_countries():
    """The letters of every country of ISO 3166 (tzdata's iso3166.tab), in order."""
    with open("/usr/share/zoneinfo/iso3166.tab", encoding="utf-8") as f:
        return sorted(line.split("\t")[0] for line in f if not line.startswith("#"))


def zone_points(links):
    """tzdata's zone.tab as rows (letters, latitude, longitude, zone), its zone made canonical,
    its point that of the zone's main place, sorted by letters."""
    rows = []
    with open("/usr/share/zoneinfo/zone.tab", encoding="utf-8") as f:
        for line in f:
            if not line.startswith("#"):
                letters, point, zone = line.rstrip("\n").split("\t")[:3]
                rows.append((letters, *iso6709(point), links.get(zone, zone)))
    return sorted(rows, key=lambda row: row[0])


def known_zones():
    """The zone names of python-dateutil's own tz data."""
    from dateutil.zoneinfo import get_zonefile_instance
    return set(get_zonefile_instance().zones)


def quoted(text):
    """A C++ string literal of `text`, its UTF-8 as it is (the sources are UTF-8)."""
    out = []
    for c in text:
        if c in '"\\':
            out.append("\\" + c)
        elif ord(c) < 32 or ord(c) == 127:
            out.append('\\%03o""' % ord(c))
        else:
            out.append(c)
    return '"' + "".join(out) + '"'


# Marks a name's Latin spelling, which stands right after the name in kPostalNames.
LATIN_MARK = "\x01"


def check_latin():
    """The Latin spellings' own checks, and Ukraine's regions spelled as GeoNames spells them."""
    romanize.check()
    for latin, name in UA_REGIONS.items():
        spelled = romanize.ukrainian(name)
        if spelled != latin + (" obl." if name.endswith(" обл.") else ""):
            sys.exit(f"tools/romanize.py spells {name!r} {spelled!r}, GeoNames {latin!r}")


def latin_names(tables):
    """Each name that has a Latin spelling of its own -> that spelling, which stands right after
    it in kPostalNames (marked by LATIN_MARK); exits for a name spelled two ways."""
    latin_of, country_of = {}, {}
    for country, entries in tables.items():
        for entry in entries.values():
            for name in entry[3:5]:
                if name.startswith(LATIN_MARK):
                    sys.exit(f"{country}: the name {name!r} starts with the mark of a spelling")
                latin = romanize.latin_name(country, name)
                if latin is None:
                    continue
                if latin_of.setdefault(name, latin) != latin:
                    sys.exit(f"{country}: {name!r} is {latin!r} in Latin letters, but "
                             f"{latin_of[name]!r} in {country_of[name]}'s table")
                country_of.setdefault(name, country)
    return latin_of


def main():
    countries = read_countries()
    check_latin()
    if sys.argv[1:] == ["--files"]:
        # The letters of every file the tables are made from, for the wrapper to fetch.
        print(" ".join(c for country, config in countries.items()
                       for c in [country] + config["joined"]))
        return
    source_dir, zone_command, out_dir, source_note = sys.argv[1:5]
    origin = {}  # the letters of the joined file that an entry of a table came from
    tables = {country: table_of(source_dir, country, config, origin)
              for country, config in countries.items()}

    # Each entry's zone, by one lookup over every centre.
    points = [(c, code) for c in tables for code in sorted(tables[c])]
    request = "".join("%.4f %.4f\n" % (tables[c][code][1] / 1e4, tables[c][code][2] / 1e4)
                      for c, code in points)
    answer = subprocess.run(zone_command, shell=True, input=request, capture_output=True,
                            text=True, check=True).stdout.split("\n")
    links, known = canonical_zones(), known_zones()
    zones, zone_at = [], {}
    zones_of = country_zones(links)
    for (c, code), zone in zip(points, answer):
        zone = own_zone(links.get(zone.strip(), zone.strip()), origin.get((c, code), c), zones_of)
        if zone not in known:
            sys.exit(f"{c} {code:05d}: the zone {zone!r} is not in python-dateutil's tz data")
        if zone not in zone_at:
            zone_at[zone] = len(zones)
            zones.append(zone)
        tables[c][code].append(zone_at[zone])
    if len(answer) < len(points):
        sys.exit("the zone lookup answered too few points")
    # The countries' zones, for a place given by its coordinates in a country without a table;
    # their zones that no table's entry has come after those that one has.
    # A zone newer than python-dateutil's tz data is left out (America/Coyhaique of 2025, whose
    # rules are those of America/Punta_Arenas, the nearer of Chile's others to its place).
    entry_zones = len(zones)
    letters = iso_countries()
    for country, config in countries.items():
        for name in [country] + config["joined"]:
            if name not in letters:
                sys.exit(f"{name} is no country of ISO 3166 (tzdata's iso3166.tab)")
    country_points = []
    for country, latitude, longitude, zone in zone_points(links):
        if country not in letters:
            sys.exit(f"zone.tab names {country}, which iso3166.tab does not")
        if zone not in known:
            print(f"{country}: {zone} is not in python-dateutil's tz data: left out",
                  file=sys.stderr)
            continue
        country_points.append((country, latitude, longitude, zone))
        if zone not in zone_at:
            zone_at[zone] = len(zones)
            zones.append(zone)

    # One block of names for every table, each name once.
    names, name_at, size = [], {}, 0
    latin_of = latin_names(tables)

    def offset(name):
        nonlocal size
        if name not in name_at:
            name_at[name] = size
            for text in [name] + ([LATIN_MARK + latin_of[name]] if name in latin_of else []):
                names.append(text)
                size += len(text.encode("utf-8")) + 1
        return name_at[name]

    header = ("// Made by tools/update-zip-codes from GeoNames' postal code files (CC BY 4.0)%s.\n"
              "// Do not edit by hand. Offsets, not pointers: the tables are read-only data that\n"
              "// the loader never relocates.\n") % source_note
    for country in tables:
        rows = []
        for code in sorted(tables[country]):
            _, lat, lon, place, region, zone = tables[country][code]
            rows.append("{%d, %d, %d, %d, %d, %d}," % (code, lat, lon, offset(place),
                                                       offset(region), zone))
        with open(f"{out_dir}/postal_{country}.inc", "w", encoding="ascii") as f:
            f.write(f"// The postal codes of {country}: code, latitude and longitude in 1/10000 "
                    "degree,\n// where the place and the region start in kPostalNames, the zone "
                    "in kZoneNameAt.\n" + header)
            f.write(f"constexpr PostalCode kPostal{country}[] = {{\n")
            f.write("\n".join(rows) + "\n};\n")
    with open(f"{out_dir}/postal_names.inc", "w", encoding="utf-8") as f:
        f.write("// The names of every postal code table's places and regions, and the zones'.\n"
                + header)
        f.write("constexpr char kPostalNames[] =\n")
        for name in names:
            f.write("    " + quoted(name)[:-1] + '\\0"\n')
        f.write('    "";\n')
        f.write("constexpr char kZoneNames[] =\n")
        at, offsets = 0, []
        for zone in zones:
            f.write("    " + quoted(zone)[:-1] + '\\0"\n')
            offsets.append(at)
            at += len(zone) + 1
        f.write('    "";\n')
        f.write("constexpr std::uint16_t kZoneNameAt[] = {" + ", ".join(map(str, offsets))
                + "};\n")
        f.write("// The letters of every country of ISO 3166 (tzdata's iso3166.tab), in order.\n")
        f.write("constexpr char kCountryLetters[] =\n")
        for at in range(0, len(letters), 20):
            f.write('    "' + "".join(letters[at:at + 20]) + '"\n')
        f.write("    ;\n")
        f.write("// tzdata's zone.tab by letters: a country, the point of a zone's main place in "
                "1/10000\n// degree, the zone in kZoneNameAt.\n")
        f.write("constexpr CountryZone kCountryZones[] = {\n")
        for country, latitude, longitude, zone in country_points:
            f.write('{"%s", %d, %d, %d},\n' % (country, e4(latitude), e4(longitude),
                                                zone_at[zone]))
        f.write("};\n")
    for country in tables:
        print(f"{country}\t{len(tables[country])}")
    print(f"zones\t{entry_zones}")
    print(f"countries\t{len(letters)}")


if __name__ == "__main__":
    main()
