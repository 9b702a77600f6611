// The made parts of a page: each stands between a line that names it and a line that ends it,
// written as a comment of the page's format,
//   roff:            .\" made from the tables by tools/make-reference: options
//                    .\" end of the made part
//   Markdown, HTML:  <!-- made from the tables by tools/make-reference: options -->
//                    <!-- end of the made part -->
// and everything outside them is the page's own, kept as it stands.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tools/reference/page_text.h"

struct SpliceError {
    std::string text;
};

// What a part's name gives: true with its text, or false when the page may hold no such part.
using PartMaker = std::function<bool(std::string_view name, std::string* text)>;

// `page` with each made part's lines replaced by what `make` gives for its name, in `*out`; the
// names of the parts found in `*names`. False, with `*why` naming the line, for a part that
// `make` does not know, a part without its end, an end without its start, or a page without
// any made part.
bool SpliceMadeParts(std::string_view page, PageFormat format, const PartMaker& make,
                     std::string* out, std::string* names, SpliceError* why);
