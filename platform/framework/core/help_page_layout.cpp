#include "platform/framework/core/help_page_layout.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == ':';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

bool OneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (name == n) return true;
    }
    return false;
}

// Elements that hold nothing, and so close themselves.
bool IsVoid(const std::string& name) {
    return OneOf(name, {"br", "img", "hr", "meta", "link", "input", "col", "area", "base", "param",
                        "source", "wbr", "basefont", "frame", "embed", "track"});
}

// Markup within a line of text: a word goes on through it.
bool IsInline(const std::string& name) {
    return OneOf(name,
                 {"a",     "b",    "i",    "u",   "em", "strong", "span", "font", "code", "tt",
                  "small", "big",  "sub",  "sup", "s",  "strike", "del",  "ins",  "kbd",  "var",
                  "samp",  "cite", "abbr", "dfn", "q",  "nobr",   "mark", "img"});
}

// An element that a sibling of its group closes, with the elements that hold that group.
struct AutoClose {
    const char* name;
    std::initializer_list<const char*> group;
    std::initializer_list<const char*> holders;
};
const AutoClose kAutoClosing[] = {
    {"p", {"p"}, {"div", "td", "th", "li", "blockquote", "body", "table", "dd", "center"}},
    {"li", {"li"}, {"ul", "ol"}},
    {"dt", {"dt", "dd"}, {"dl"}},
    {"dd", {"dt", "dd"}, {"dl"}},
    {"tr", {"tr", "td", "th"}, {"table", "thead", "tbody", "tfoot"}},
    {"td", {"td", "th"}, {"tr", "table"}},
    {"th", {"td", "th"}, {"tr", "table"}},
    {"option", {"option"}, {"select"}},
};

struct Table {
    std::size_t rows = 0;
    std::size_t widest = 0;
    std::size_t row = 0;      // the columns of the row being read
    std::size_t spanned = 0;  // rows that cells of an earlier row still reach into
};

// The decimal numbers of a CSS text or an attribute value (not those within a name or a colour,
// as in "h2" or "#123456"), each at most `most`.
bool NumbersWithin(std::string_view text, long most) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsDigit(text[i])) continue;
        char before = i > 0 ? text[i - 1] : ' ';
        bool inName = (before >= 'a' && before <= 'z') || (before >= 'A' && before <= 'Z') ||
                      before == '_' || before == '#';
        std::size_t end = i;
        while (end < text.size() && IsDigit(text[end])) ++end;
        if (!inName) {
            // More than ten digits is past any bound; what is left is read as a number.
            if (end - i > 10 ||
                std::strtol(std::string(text.substr(i, end - i)).c_str(), nullptr, 10) > most) {
                return false;
            }
        }
        i = end;
    }
    return true;
}

// Whether the font sizes that CSS text sets (font-size, and the font shorthand) are at most `most`
// pixels, in whatever unit they are given. Keywords (large, xx-large) are within any bound.
bool FontSizesWithin(std::string_view css, long most) {
    std::string lower = Lower(css);
    for (std::size_t at = 0; (at = lower.find("font", at)) != std::string::npos;) {
        at += 4;
        if (lower.compare(at, 5, "-size") == 0) at += 5;
        while (at < lower.size() && IsBlank(lower[at])) ++at;
        if (at >= lower.size() || lower[at] != ':') continue;
        std::size_t end = lower.find_first_of(";}\"'", at);
        if (end == std::string::npos) end = lower.size();
        for (std::size_t i = at; i < end; ++i) {
            if (!IsDigit(lower[i]) && lower[i] != '.') continue;
            char* after = nullptr;
            double size = std::strtod(lower.c_str() + i, &after);
            std::size_t unit = static_cast<std::size_t>(after - lower.c_str());
            auto is = [&](const char* name) {
                return lower.compare(unit, std::strlen(name), name) == 0;
            };
            double pixels = is("em") || is("rem") || is("pc") ? size * 16
                            : is("ex") || is("ch")            ? size * 8
                            : is("%")                         ? size * 16 / 100
                            : is("pt")                        ? size * 4 / 3
                            : is("in")                        ? size * 96
                            : is("cm")                        ? size * 38
                            : is("mm")                        ? size * 4
                                                              : size;
            if (pixels > most) return false;
            i = unit;
        }
        at = end;
    }
    return true;
}

// Whether CSS text keeps the lines of some text from breaking (white-space: nowrap).
bool NoWrapIn(std::string_view css) {
    std::string lower = Lower(css);
    for (std::size_t at = 0; (at = lower.find("white-space", at)) != std::string::npos;) {
        at += 11;
        while (at < lower.size() && (IsBlank(lower[at]) || lower[at] == ':')) ++at;
        std::size_t end = at;
        while (end < lower.size() && IsNameChar(lower[end])) ++end;
        std::string value = lower.substr(at, end - at);
        if (value == "nowrap") return true;
    }
    return false;
}

class Checker {
  public:
    Checker(std::string_view page, const HelpPageBounds& bounds) : page_(page), bounds_(bounds) {}

    bool Run(HelpPageRefusal* refusal) {
        for (at_ = 0; at_ < page_.size() && bound_.empty();) {
            if (page_[at_] == '<') {
                Markup();
            } else {
                Text(page_[at_]);
                Weigh(1);
                ++at_;
            }
        }
        if (bound_.empty()) EndTables(0);
        if (bound_.empty()) return true;
        *refusal = {bound_};
        return false;
    }

  private:
    void Refuse(const std::string& bound) {
        if (bound_.empty()) bound_ = bound;
    }
    void Weigh(std::size_t bytes) {
        std::size_t tables = tables_.size();
        if (tables >= 40) return Refuse("tables nested too deep");
        std::size_t add = bytes << tables;
        weight_ += add;
        if (weight_ > bounds_.tableWeight) Refuse("too much text within nested tables");
    }
    void Text(char c) {
        if (c == '&') {
            // An entity is one character, and none breaks a line (a non-breaking space least).
            std::size_t end = at_ + 1;
            while (end < page_.size() && end - at_ < 12 &&
                   (IsNameChar(page_[end]) || page_[end] == '#')) {
                ++end;
            }
            if (end < page_.size() && page_[end] == ';') ++end;
            Weigh(end - at_ - 1);
            at_ = end - 1;
            Word();
            return;
        }
        if (IsBlank(c)) {
            word_ = 0;
            return;
        }
        // UTF-8's non-breaking space, C2 A0, counts as its two bytes: no break either way.
        Word();
    }
    void Word() {
        if (++word_ > bounds_.word) Refuse("a word too long to break");
    }

    // A tag, a comment or a declaration, from its '<' on.
    void Markup() {
        std::string_view rest = page_.substr(at_);
        if (rest.substr(0, 4) == "<!--") {
            std::size_t end = page_.find("-->", at_ + 4);
            end = end == std::string_view::npos ? page_.size() : end + 3;
            Weigh(end - at_);
            at_ = end;
            return;
        }
        std::size_t start = at_ + 1;
        bool closing = start < page_.size() && page_[start] == '/';
        if (closing) ++start;
        std::size_t nameEnd = start;
        while (nameEnd < page_.size() && IsNameChar(page_[nameEnd])) ++nameEnd;
        if (nameEnd == start &&
            !(start < page_.size() && (page_[start] == '!' || page_[start] == '?'))) {
            // A '<' that starts no tag is text.
            Text('<');
            Weigh(1);
            ++at_;
            return;
        }
        std::string name = Lower(page_.substr(start, nameEnd - start));
        // The attributes, to the '>' outside any quotes.
        std::size_t end = nameEnd;
        char quote = 0;
        for (; end < page_.size(); ++end) {
            char c = page_[end];
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        std::string_view attributes = page_.substr(nameEnd, end - nameEnd);
        end = end < page_.size() ? end + 1 : end;
        Weigh(end - at_);
        at_ = end;
        if (name.empty()) return;  // <!DOCTYPE …>, <?xml …?>
        if (!IsInline(name)) word_ = 0;
        if (closing) return Close(name);
        OpenElement(name, attributes);
        if (name == "style" || name == "script" || name == "title") RawText(name);
    }

    // The text of a style sheet (or a script, or a title) up to its end tag.
    void RawText(const std::string& name) {
        std::size_t end = at_;
        while ((end = page_.find("</", end)) != std::string_view::npos &&
               Lower(page_.substr(end + 2, name.size())) != name) {
            end += 2;
        }
        std::string_view text =
            page_.substr(at_, end == std::string_view::npos ? page_.size() - at_ : end - at_);
        if (name == "style") {
            if (!NumbersWithin(text, bounds_.number)) Refuse("a style sheet's size too large");
            if (!FontSizesWithin(text, bounds_.fontPixels)) Refuse("a font too large");
            if (NoWrapIn(text)) Refuse("text whose lines may not break");
        }
        Weigh(text.size());
        at_ += text.size();
    }

    // The value of attribute `name` in `attributes`; empty when it has none.
    static std::string Attribute(std::string_view attributes, const char* name, bool* present) {
        std::string lower = Lower(attributes);
        std::string wanted = name;
        *present = false;
        for (std::size_t i = 0; i < lower.size();) {
            while (i < lower.size() && !IsNameChar(lower[i])) {
                if (lower[i] == '"' || lower[i] == '\'') {
                    std::size_t close = lower.find(lower[i], i + 1);
                    i = close == std::string::npos ? lower.size() : close + 1;
                } else {
                    ++i;
                }
            }
            std::size_t nameEnd = i;
            while (nameEnd < lower.size() && IsNameChar(lower[nameEnd])) ++nameEnd;
            std::string found = lower.substr(i, nameEnd - i);
            std::size_t j = nameEnd;
            while (j < lower.size() && IsBlank(lower[j])) ++j;
            std::string value;
            if (j < lower.size() && lower[j] == '=') {
                ++j;
                while (j < lower.size() && IsBlank(lower[j])) ++j;
                if (j < lower.size() && (lower[j] == '"' || lower[j] == '\'')) {
                    std::size_t close = lower.find(lower[j], j + 1);
                    if (close == std::string::npos) close = lower.size();
                    value = std::string(attributes.substr(j + 1, close - j - 1));
                    j = close + 1;
                } else {
                    std::size_t start = j;
                    while (j < lower.size() && !IsBlank(lower[j])) ++j;
                    value = std::string(attributes.substr(start, j - start));
                }
            }
            if (found == wanted) {
                *present = true;
                return value;
            }
            i = j > nameEnd ? j : nameEnd + (nameEnd == i ? 1 : 0);
        }
        return {};
    }

    // A size attribute's number (1 when missing or no number), refused past the bound.
    long Size(std::string_view attributes, const char* name) {
        bool present = false;
        std::string value = Attribute(attributes, name, &present);
        if (!present) return 1;
        if (!NumbersWithin(value, bounds_.number)) {
            Refuse(std::string("an attribute ") + name + " too large");
            return 1;
        }
        std::size_t digit = 0;
        while (digit < value.size() && !IsDigit(value[digit])) ++digit;
        long number = std::strtol(value.c_str() + digit, nullptr, 10);
        return number > 0 ? number : 1;
    }

    void OpenElement(const std::string& name, std::string_view attributes) {
        for (const char* attribute : {"width", "height", "cellpadding", "cellspacing", "border",
                                      "size", "hspace", "vspace"}) {
            Size(attributes, attribute);
        }
        bool present = false;
        std::string style = Attribute(attributes, "style", &present);
        if (!NumbersWithin(style, bounds_.number)) Refuse("a style's size too large");
        if (!FontSizesWithin(style, bounds_.fontPixels)) Refuse("a font too large");
        // A line that may not break makes its whole paragraph one line, which Qt lays out in
        // time that grows with its square.
        Attribute(attributes, "nowrap", &present);
        if (name == "nobr" || present || NoWrapIn(style)) {
            Refuse("text whose lines may not break");
        }

        if (name == "img") {
            long long pixels =
                static_cast<long long>(Size(attributes, "width")) * Size(attributes, "height");
            imagePixels_ += pixels;
            if (++images_ > bounds_.images) Refuse("too many images");
            if (imagePixels_ > bounds_.imagePixels) Refuse("images too large");
        }
        if (IsVoid(name)) return;
        for (const AutoClose& rule : kAutoClosing) {
            if (name == rule.name) CloseSibling(rule.group, rule.holders);
        }
        if (name == "table") tables_.push_back({});
        if (!tables_.empty() && (name == "tr")) {
            Table& table = tables_.back();
            EndRow(table);
            ++table.rows;
        }
        if (!tables_.empty() && (name == "td" || name == "th")) {
            Table& table = tables_.back();
            if (table.rows == 0) table.rows = 1;
            std::size_t columns = static_cast<std::size_t>(Size(attributes, "colspan"));
            std::size_t rows = static_cast<std::size_t>(Size(attributes, "rowspan"));
            table.row += columns;
            if (rows > table.spanned + 1) table.spanned = rows - 1;
            if (table.row > table.widest) table.widest = table.row;
            CheckCells();
        }
        open_.push_back(name);
        if (open_.size() > bounds_.nesting) Refuse("elements nested too deep");
    }

    void EndRow(Table& table) {
        table.row = 0;
        if (table.spanned > 0) --table.spanned;
    }
    // The cells of the tables read, and those still open, together.
    void CheckCells() {
        std::size_t cells = cells_;
        for (const Table& table : tables_) cells += (table.rows + table.spanned) * table.widest;
        if (cells > bounds_.tableCells) Refuse("tables with too many cells");
    }
    void EndTables(std::size_t keep) {
        while (tables_.size() > keep) {
            const Table& table = tables_.back();
            cells_ += (table.rows + table.spanned) * table.widest;
            tables_.pop_back();
        }
        CheckCells();
    }

    // Before an element of `group` opens, the one before it of the same group closes, unless one
    // of `holders` stands nearer.
    void CloseSibling(std::initializer_list<const char*> group,
                      std::initializer_list<const char*> holders) {
        for (std::size_t i = open_.size(); i-- > 0;) {
            if (OneOf(open_[i], holders)) return;
            if (OneOf(open_[i], group)) {
                CloseFrom(i);
                return;
            }
        }
    }
    void Close(const std::string& name) {
        for (std::size_t i = open_.size(); i-- > 0;) {
            if (open_[i] == name) {
                CloseFrom(i);
                return;
            }
        }
        // A stray end tag closes nothing.
    }
    // Closes the element at `index` of the open ones, and all within it.
    void CloseFrom(std::size_t index) {
        std::size_t tables = 0;
        for (std::size_t i = 0; i < index; ++i) tables += open_[i] == "table";
        open_.resize(index);
        EndTables(tables);
    }

    std::string_view page_;
    const HelpPageBounds& bounds_;
    std::size_t at_ = 0;
    std::string bound_;
    std::vector<std::string> open_;  // the elements open, outermost first
    std::vector<Table> tables_;
    std::size_t weight_ = 0;
    std::size_t word_ = 0;
    std::size_t cells_ = 0;
    std::size_t images_ = 0;
    long long imagePixels_ = 0;
};

}  // namespace

bool HelpPageFitsLayout(std::string_view page, HelpPageRefusal* refusal,
                        const HelpPageBounds& bounds) {
    return Checker(page, bounds).Run(refusal);
}
