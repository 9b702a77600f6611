#include "tools/reference/page_text.h"

#include <cstddef>

#include "platform/text/text.h"

namespace {

constexpr std::size_t kWidth = 96;

std::string RoffEscaped(std::string_view text, TextSpan::Face face) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && face != TextSpan::kPlain) {
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

// The spans of `text` inline, in the markup of `format`.
std::string Inline(const Text& text, PageFormat format) {
    std::string out;
    for (const TextSpan& span : text.spans) {
        switch (format) {
            case PageFormat::kRoff:
                if (span.face == TextSpan::kPlain) {
                    out += RoffEscaped(span.text, span.face);
                } else {
                    out += (span.face == TextSpan::kLiteral ? "\\fB" : "\\fI") +
                           RoffEscaped(span.text, span.face) + "\\fR";
                }
                break;
            case PageFormat::kMarkdown:
                if (span.face == TextSpan::kPlain) {
                    // a tag's start would be taken for HTML
                    for (char c : span.text)
                        out += c == '<' ? std::string("&lt;") : std::string(1, c);
                } else if (span.face == TextSpan::kLiteral) {
                    out += "`" + span.text + "`";
                } else {
                    out += "*" + span.text + "*";
                }
                break;
            case PageFormat::kHtml:
                if (span.face == TextSpan::kPlain) {
                    out += platform::HtmlEscaped(span.text);
                } else if (span.face == TextSpan::kLiteral) {
                    out += "<code>" + platform::HtmlEscaped(span.text) + "</code>";
                } else {
                    out += "<i>" + platform::HtmlEscaped(span.text) + "</i>";
                }
                break;
        }
    }
    return out;
}

// `text` broken at blanks into lines of at most kWidth bytes where its words allow; a blank
// inside a code span or a tag is never a break, so that the markup stays whole on its line.
std::string Wrapped(const std::string& text, PageFormat format, std::string_view indent = "") {
    std::string out, line;
    bool inCode = false, inTag = false;
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (format == PageFormat::kMarkdown && c == '`') inCode = !inCode;
        if (format == PageFormat::kHtml && c == '<') inTag = true;
        if (format == PageFormat::kHtml && c == '>') inTag = false;
        if (c == ' ' && !inCode && !inTag) {
            words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    words.push_back(word);
    for (const std::string& w : words) {
        if (!line.empty() && line.size() + 1 + w.size() > kWidth) {
            out += line + "\n";
            line = indent;
        }
        line += (line.empty() || line == indent ? "" : " ") + w;
    }
    return out + line + "\n";
}

// A roff text line: one that would start with a control character is guarded.
std::string RoffLine(const std::string& line) {
    if (!line.empty() && (line[0] == '.' || line[0] == '\'')) return "\\&" + line + "\n";
    return line + "\n";
}

// A term of a roff list as one request where its faces alternate between two (.BI \-\-days " N",
// .BR \-h ", " \-\-help), else as a text line.
std::string RoffTerm(const Text& term) {
    // Runs of one face; blanks alone between two runs go with the one after them.
    std::vector<TextSpan> runs;
    std::string blanks;
    for (const TextSpan& span : term.spans) {
        if (span.face == TextSpan::kPlain && !runs.empty() &&
            span.text.find_first_not_of(' ') == std::string::npos) {
            blanks += span.text;
            continue;
        }
        TextSpan run{span.face, blanks + span.text};
        blanks.clear();
        if (!runs.empty() && runs.back().face == run.face) {
            runs.back().text += run.text;
        } else {
            runs.push_back(run);
        }
    }
    if (!blanks.empty()) runs.push_back({TextSpan::kPlain, blanks});
    auto font = [](TextSpan::Face face) {
        return face == TextSpan::kLiteral ? 'B' : face == TextSpan::kValue ? 'I' : 'R';
    };
    bool twoFaces = runs.size() >= 2;
    for (std::size_t i = 2; i < runs.size(); ++i)
        twoFaces = twoFaces && runs[i].face == runs[i - 2].face;
    if (runs.size() == 1 && runs[0].face != TextSpan::kPlain) {
        return std::string(".") + font(runs[0].face) + " " +
               RoffEscaped(runs[0].text, runs[0].face) + "\n";
    }
    if (!twoFaces) return RoffLine(Inline(term, PageFormat::kRoff));
    std::string request = std::string(".") + font(runs[0].face) + font(runs[1].face);
    for (const TextSpan& run : runs) {
        std::string arg = RoffEscaped(run.text, run.face);
        if (arg.find(' ') != std::string::npos || arg.empty()) arg = "\"" + arg + "\"";
        request += " " + arg;
    }
    return request + "\n";
}

}  // namespace

Text& Text::Add(TextSpan::Face face, std::string_view text) {
    if (!text.empty()) spans.push_back({face, std::string(text)});
    return *this;
}

Text& Text::Append(const Text& more) {
    spans.insert(spans.end(), more.spans.begin(), more.spans.end());
    return *this;
}

std::string RenderBlocks(const std::vector<PageBlock>& blocks, PageFormat format) {
    std::string out;
    bool first = true;
    for (const PageBlock& block : blocks) {
        if (block.terms.empty()) {
            switch (format) {
                case PageFormat::kRoff:
                    if (!first) out += ".PP\n";
                    out += RoffLine(Inline(block.paragraph, format));
                    break;
                case PageFormat::kMarkdown:
                    out += (first ? "" : "\n") + Wrapped(Inline(block.paragraph, format), format);
                    break;
                case PageFormat::kHtml:
                    out += Wrapped("<p>" + Inline(block.paragraph, format) + "</p>", format);
                    break;
            }
        } else {
            if (format == PageFormat::kMarkdown && !first) out += "\n";
            if (format == PageFormat::kHtml) out += "<dl>\n";
            for (const auto& [term, text] : block.terms) {
                switch (format) {
                    case PageFormat::kRoff:
                        out += ".TP\n" + RoffTerm(term) + RoffLine(Inline(text, format));
                        break;
                    case PageFormat::kMarkdown:
                        out += Wrapped("- " + Inline(term, format) + ": " + Inline(text, format),
                                       format, "  ");
                        break;
                    case PageFormat::kHtml:
                        out += "<dt>" + Inline(term, format) + "</dt>\n" +
                               Wrapped("<dd>" + Inline(text, format) + "</dd>", format);
                        break;
                }
            }
            if (format == PageFormat::kHtml) out += "</dl>\n";
        }
        first = false;
    }
    return out;
}
