// reference_pages: makes the parts of the reference pages that the program's tables hold
// (tools/make-reference runs it), or with --check says whether the pages hold them as made.
//   reference_pages [--check] SOURCE_DIR
// Exit status: 0 done (or the pages are as made), 1 a page differs or cannot be read or written,
// 2 a usage error.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "tools/reference/made_parts.h"
#include "tools/reference/page_splice.h"

namespace {

struct Page {
    const char* path;  // from the top of the source tree
    PageFormat format;
};

// Every page that holds made parts.
constexpr Page kPages[] = {
    {"README.md", PageFormat::kMarkdown},
    {"docs/cirrovan-cli.1", PageFormat::kRoff},
    {"docs/cirrovan.1", PageFormat::kRoff},
    {"docs/cirrovan.html", PageFormat::kHtml},
};

bool ReadWhole(const std::filesystem::path& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    *text = bytes.str();
    return !in.bad();
}

// Writes `text` beside `path` and renames it over it, so that the page is old or new, whole.
bool WriteWhole(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::path beside = path;
    beside += ".made";
    {
        std::ofstream out(beside, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) return false;
    }
    std::error_code error;
    std::filesystem::rename(beside, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::string top;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--check") {
            check = true;
        } else if (top.empty() && !arg.starts_with("-")) {
            top = arg;
        } else {
            top.clear();
            break;
        }
    }
    if (top.empty()) {
        std::fprintf(stderr, "Usage: reference_pages [--check] SOURCE_DIR\n");
        return 2;
    }
    int status = 0;
    for (const Page& page : kPages) {
        const std::filesystem::path path = std::filesystem::path(top) / page.path;
        std::string text, made, names;
        if (!ReadWhole(path, &text)) {
            std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
            status = 1;
            continue;
        }
        SpliceError why;
        const PartMaker make = [&](std::string_view name, std::string* part) {
            return MadePart(name, page.format, part);
        };
        if (!SpliceMadeParts(text, page.format, make, &made, &names, &why)) {
            std::fprintf(stderr, "%s: %s\n", page.path, why.text.c_str());
            status = 1;
        } else if (made == text) {
            continue;
        } else if (check) {
            std::fprintf(stderr,
                         "%s: its made parts (%s) are not what the tables make now; run "
                         "tools/make-reference and commit the pages\n",
                         page.path, names.c_str());
            status = 1;
        } else if (!WriteWhole(path, made)) {
            std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
            status = 1;
        } else {
            std::printf("Made the parts of %s: %s\n", page.path, names.c_str());
        }
    }
    return status;
}
