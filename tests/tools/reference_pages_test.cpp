// The made parts of a page: what stands between a part's lines is replaced by what is made for
// its name and the page's own text around them is kept byte for byte; a page whose parts cannot
// be told apart is refused with the line at fault. And the parts as the pages show them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tools/reference/made_parts.h"
#include "tools/reference/page_splice.h"

namespace {

// Makes "<name>!" for any name but "unknown".
bool Maker(std::string_view name, std::string* text) {
    if (name == "unknown") return false;
    *text = std::string(name) + "!\n";
    return true;
}

const char* const kStart = "<!-- made from the tables by tools/make-reference: ";
const char* const kEnd = "<!-- end of the made part -->\n";

std::string Part(const std::string& name, const std::string& inside) {
    return kStart + name + " -->\n" + inside + kEnd;
}

TEST(SpliceMadeParts, ReplacesEachPartAndKeepsTheProse) {
    const std::string prose = "# Title\n\n  indented <!-- a comment of its own -->\nno end";
    const std::string page = prose + "\n" + Part("a", "stale\nlines\n") + "between\n" +
                             Part("b", "") + "last line without its end";
    std::string out, names;
    SpliceError why;
    ASSERT_TRUE(SpliceMadeParts(page, PageFormat::kMarkdown, Maker, &out, &names, &why))
        << why.text;
    EXPECT_EQ(out, prose + "\n" + Part("a", "a!\n") + "between\n" + Part("b", "b!\n") +
                       "last line without its end");
    EXPECT_EQ(names, "a b");
    // Made again, it is as it was.
    std::string again;
    ASSERT_TRUE(SpliceMadeParts(out, PageFormat::kMarkdown, Maker, &again, &names, &why));
    EXPECT_EQ(again, out);
    // A manual page's parts are roff comments; the HTML form is none there.
    const std::string roff =
        ".TH X 1\n.\\\" made from the tables by tools/make-reference: r\nold\n"
        ".\\\" end of the made part\n" +
        Part("html", "kept\n");
    ASSERT_TRUE(SpliceMadeParts(roff, PageFormat::kRoff, Maker, &out, &names, &why)) << why.text;
    EXPECT_EQ(out,
              ".TH X 1\n.\\\" made from the tables by tools/make-reference: r\nr!\n"
              ".\\\" end of the made part\n" +
                  Part("html", "kept\n"));
}

TEST(SpliceMadeParts, RefusesAPageWhosePartsCannotBeToldApart) {
    const struct {
        std::string page;
        std::string why;
    } cases[] = {
        {"text\n" + Part("unknown", "x\n"), "line 2: no part 'unknown' is made for this page"},
        {"text\n" + std::string(kStart) + "a -->\nx\n", "line 2: the made part 'a' has no end"},
        {std::string(kStart) + "a -->\n" + Part("b", ""),
         "line 2: the made part 'a' of line 1 has no end before another starts"},
        {"x\n" + std::string(kEnd), "line 2: an end of a made part that none started"},
        {"prose alone\n", "the page holds no made part"},
    };
    for (const auto& c : cases) {
        std::string out, names;
        SpliceError why;
        EXPECT_FALSE(SpliceMadeParts(c.page, PageFormat::kMarkdown, Maker, &out, &names, &why))
            << c.page;
        EXPECT_EQ(why.text, c.why) << c.page;
    }
}

// Text that a format would take for markup stays text: a roff line that starts with a dot or a
// quote, a backslash and a literal's dashes in roff, HTML's & and <, a tag's start in Markdown.
TEST(RenderBlocks, WhatLooksLikeMarkupStaysText) {
    PageBlock block;
    block.paragraph.Plain(".xml & <b> a\\b ").Literal("--days");
    PageBlock terms;
    terms.terms.emplace_back(Text().Literal("-h").Plain(", ").Literal("--help"),
                             Text().Plain("'quoted'"));
    EXPECT_EQ(
        RenderBlocks({block, terms}, PageFormat::kRoff),
        "\\&.xml & <b> a\\eb \\fB\\-\\-days\\fR\n.TP\n.BR \\-h \", \" \\-\\-help\n\\&'quoted'\n");
    EXPECT_EQ(RenderBlocks({block, terms}, PageFormat::kHtml),
              "<p>.xml &amp; &lt;b&gt; a\\b <code>--days</code></p>\n<dl>\n"
              "<dt><code>-h</code>, <code>--help</code></dt>\n<dd>'quoted'</dd>\n</dl>\n");
    EXPECT_EQ(RenderBlocks({block, terms}, PageFormat::kMarkdown),
              ".xml & &lt;b> a\\b `--days`\n\n- `-h`, `--help`: 'quoted'\n");
}

// The roff requests that the parts write.
const std::set<std::string> kRequests = {"TP", "PP", "br", "B", "I", "BR", "BI", "RB", "IR"};

// The parts in each form: markup that the page's reader takes for text is escaped, a roff line
// never starts as a request by chance, and each part exists where the pages use it.
TEST(MadeParts, EachFormEscapesItsMarkup) {
    for (std::string_view name : MadePartNames()) {
        for (PageFormat format : {PageFormat::kRoff, PageFormat::kMarkdown, PageFormat::kHtml}) {
            std::string text;
            if (!MadePart(name, format, &text)) {
                EXPECT_TRUE(name == "synopsis" && format != PageFormat::kRoff) << name;
                continue;
            }
            SCOPED_TRACE(std::string(name) + " " + std::to_string(static_cast<int>(format)));
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(text.back(), '\n');
            std::size_t start = 0;
            for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
                 start = end + 1) {
                const std::string line = text.substr(start, end - start);
                if (format == PageFormat::kRoff) {
                    // a request, or text that does not start with one's mark
                    EXPECT_FALSE(line.starts_with("'")) << line;
                    if (line.starts_with(".")) {
                        const std::string request = line.substr(1, line.find(' ') - 1);
                        EXPECT_TRUE(kRequests.contains(request)) << line;
                    }
                } else {
                    EXPECT_LE(line.size(), 96u) << line;
                }
            }
        }
    }
    std::string html, roff;
    ASSERT_TRUE(MadePart("settings-keys", PageFormat::kHtml, &html));
    EXPECT_NE(html.find("<dt><code>WeatherUrl</code></dt>"), std::string::npos) << html;
    EXPECT_EQ(html.find("&zip"), std::string::npos);
    ASSERT_TRUE(MadePart("options", PageFormat::kRoff, &roff));
    EXPECT_NE(roff.find(".TP\n.BI \\-\\-days \" N\"\n"), std::string::npos) << roff;
    EXPECT_NE(roff.find(".TP\n.BR \\-h \", \" \\-\\-help\n"), std::string::npos) << roff;
}

}  // namespace
