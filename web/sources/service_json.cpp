#include "web/sources/service_json.h"

#include "platform/text/text.h"

namespace {

using nlohmann::json;

// nlohmann's id for a number too large for a double ("1e400"), which it reports as a parse error.
constexpr int kNumberOverflow = 406;

// Where the parse failed and why: a failure at the end of the text (the answer was cut short)
// from one inside it, and a number out of range from text that is no JSON.
class ParseErrorPosition : public nlohmann::json_sax<json> {
  public:
    std::size_t position = 0;
    int id = 0;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t at, const std::string&,
                     const nlohmann::detail::exception& error) override {
        position = at;
        id = error.id;
        return false;
    }
};

}  // namespace

bool ParseServiceJson(std::string_view answer, json* value, SourceFailure* failure) {
    *value = json::parse(answer.begin(), answer.end(), nullptr, false);
    if (!value->is_discarded()) return true;
    ParseErrorPosition sax;
    json::sax_parse(answer.begin(), answer.end(), &sax, nlohmann::detail::input_format_t::json,
                    false);
    if (sax.id == kNumberOverflow)
        return Fail(failure, true, "the answer holds a number out of range");
    if (sax.position >= answer.size()) {
        return Fail(failure, true, "the answer is cut short (its JSON ends early)");
    }
    return Fail(failure, true, "the answer is not valid JSON");
}

const json* JsonMember(const json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

const std::string* JsonString(const json& object, const char* name) {
    const json* member = JsonMember(object, name);
    return member != nullptr && member->is_string() ? &member->get_ref<const std::string&>()
                                                    : nullptr;
}

bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int* value) {
    if (at + count > text.size()) return false;
    *value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        *value = *value * 10 + (text[i] - '0');
    }
    return true;
}

std::string ServiceReasonLine(const std::string& text) {
    constexpr std::size_t kMostBytes = 160;
    return platform::WholeCharactersWithin(platform::ShownText(text), kMostBytes);
}
