#include "tools/reference/page_splice.h"

#include <cstddef>

namespace {

constexpr std::string_view kStartWords = "made from the tables by tools/make-reference: ";
constexpr std::string_view kEndWords = "end of the made part";

struct CommentForm {
    std::string_view open, close;
};

CommentForm Comment(PageFormat format) {
    if (format == PageFormat::kRoff) return {".\\\" ", ""};
    return {"<!-- ", " -->"};
}

// The text of `line` inside the format's comment, or false when it is no such comment.
bool CommentText(std::string_view line, PageFormat format, std::string_view* text) {
    const CommentForm form = Comment(format);
    if (!line.starts_with(form.open) || !line.ends_with(form.close)) return false;
    line.remove_prefix(form.open.size());
    line.remove_suffix(form.close.size());
    *text = line;
    return true;
}

}  // namespace

bool SpliceMadeParts(std::string_view page, PageFormat format, const PartMaker& make,
                     std::string* out, std::string* names, SpliceError* why) {
    out->clear();
    names->clear();
    std::string_view inside;  // the name of the part being replaced, when in one
    std::size_t number = 0, startedAt = 0;
    bool in = false;
    for (std::size_t at = 0; at < page.size();) {
        std::size_t end = page.find('\n', at);
        std::size_t next = end == std::string_view::npos ? page.size() : end + 1;
        std::string_view line =
            page.substr(at, (end == std::string_view::npos ? page.size() : end) - at);
        std::string_view whole = page.substr(at, next - at);
        at = next;
        ++number;
        std::string_view comment;
        const bool isComment = CommentText(line, format, &comment);
        if (isComment && comment.starts_with(kStartWords)) {
            if (in) {
                why->text = "line " + std::to_string(number) + ": the made part '" +
                            std::string(inside) + "' of line " + std::to_string(startedAt) +
                            " has no end before another starts";
                return false;
            }
            inside = comment.substr(kStartWords.size());
            std::string text;
            if (!make(inside, &text)) {
                why->text = "line " + std::to_string(number) + ": no part '" + std::string(inside) +
                            "' is made for this page";
                return false;
            }
            out->append(whole).append(text);
            names->append(names->empty() ? "" : " ").append(inside);
            in = true;
            startedAt = number;
        } else if (isComment && comment == kEndWords) {
            if (!in) {
                why->text =
                    "line " + std::to_string(number) + ": an end of a made part that none started";
                return false;
            }
            out->append(whole);
            in = false;
        } else if (!in) {
            out->append(whole);
        }
    }
    if (in) {
        why->text = "line " + std::to_string(startedAt) + ": the made part '" +
                    std::string(inside) + "' has no end";
        return false;
    }
    if (names->empty()) {
        why->text = "the page holds no made part";
        return false;
    }
    return true;
}
