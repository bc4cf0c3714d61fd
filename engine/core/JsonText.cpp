/*
 * Runs the JSON parser over a text only for its error message, building no value; the message
 * stays empty when the text parses.
 */
#include "engine/core/JsonText.h"

namespace engine {

namespace {

using nlohmann::json;

// Accepts every value and keeps the parser's message for the first error, which it hands over unthrown.
struct ProblemFinder : json::json_sax_t {
    std::string problem;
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
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        problem = error.what();
        // False ends the parse here, so the message kept is that of the first error.
        return false;
    }
};

}  // namespace

std::string JsonProblem(std::string_view text, bool ignoreComments) {
    ProblemFinder finder;
    // Strict mode also rejects anything left after the first value, such as {} x. The comment
    // setting must match the parse being explained, or a comment could be reported instead of the
    // real error.
    json::sax_parse(text, &finder, json::input_format_t::json, /*strict=*/true, ignoreComments);
    return finder.problem;
}

}  // namespace engine
