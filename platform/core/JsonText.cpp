#include "platform/core/JsonText.h"

namespace pw {

namespace {

// Reads the text again only to learn where it breaks: every value is accepted and dropped.
struct ErrorLocator {
    std::size_t Position = 0;
    std::string What;
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(Value::number_integer_t) { return true; }
    bool number_unsigned(Value::number_unsigned_t) { return true; }
    bool number_float(Value::number_float_t, const std::string&) { return true; }
    bool string(std::string&) { return true; }
    bool binary(Value::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(std::string&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        Position = position;
        What = e.what();
        return false;
    }
};

} // namespace

Value ParseJson(std::string_view text, std::string& error) {
    error.clear();
    Value data = Value::parse(text, nullptr, false);
    if (!data.is_discarded()) {
        return data;
    }
    ErrorLocator locator;
    Value::sax_parse(text, &locator, nlohmann::detail::input_format_t::json, true);
    // The parser counts the byte it stopped at from 1.
    const std::size_t at = std::min(locator.Position > 0 ? locator.Position - 1 : 0, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error while
    // parsing value - unexpected '}'; expected ..." keeps only what follows "parsing ".
    std::string what = locator.What;
    const std::size_t from = what.find("while parsing ");
    if (from != std::string::npos) {
        what = what.substr(from + 14);
    } else if (const std::size_t colon = what.rfind(": "); colon != std::string::npos) {
        what = what.substr(colon + 2);
    }
    error = "not valid JSON: line " + std::to_string(line) + ", column " +
            std::to_string(at - lineStart + 1) + (what.empty() ? std::string() : ": " + what);
    return data;
}

} // namespace pw
