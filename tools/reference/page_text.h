// A small document model for the parts of the reference pages that are made from the program's
// tables, and its three renderings: roff for the manual pages, Markdown for the README, HTML for
// the help page.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class PageFormat : unsigned char { kRoff, kMarkdown, kHtml };

// A run of text in one face: plain, a literal (a key, an option, an address: bold in a manual
// page, code elsewhere) or a value to put in (italic).
struct TextSpan {
    enum Face : unsigned char { kPlain, kLiteral, kValue };
    Face face;
    std::string text;
};

// Text as it is written: TextBuilder().Plain("the key ").Literal("Days").Plain(".")
struct Text {
    std::vector<TextSpan> spans;

    Text& Plain(std::string_view text) { return Add(TextSpan::kPlain, text); }
    Text& Literal(std::string_view text) { return Add(TextSpan::kLiteral, text); }
    Text& Value(std::string_view text) { return Add(TextSpan::kValue, text); }
    Text& Add(TextSpan::Face face, std::string_view text);
    Text& Append(const Text& more);
    bool empty() const { return spans.empty(); }
};

// A block of a page: a paragraph, or a list of terms each with its text.
struct PageBlock {
    Text paragraph;                            // when `terms` is empty
    std::vector<std::pair<Text, Text>> terms;  // a term, its text
};

// `blocks` written in `format`, each line ending in a line end; Markdown and HTML paragraphs
// wrapped at 96 columns.
std::string RenderBlocks(const std::vector<PageBlock>& blocks, PageFormat format);
