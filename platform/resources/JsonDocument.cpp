#include "platform/resources/JsonDocument.h"

#include <variant>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::json;

// Only told about the first fault, with the byte count where the parser stood.
struct FaultFinder final : nlohmann::json_sax<Json> {
    std::size_t position = 0;
    std::string message;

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
    bool parse_error(std::size_t at, const std::string& lastToken,
                     const nlohmann::detail::exception& e) override {
        // A number too large for any float is refused once it is read: the fault is where it
        // starts. A syntax error is at the last character the parser read.
        if (e.id == 406 && at >= lastToken.size())
            position = at - lastToken.size();
        else
            position = at == 0 ? 0 : at - 1;
        message = e.what();
        return false;
    }
};

// The library's message without its "[json.exception...]" tag and its own position (counted
// in bytes): ours replaces it.
std::string faultDetail(std::string what) {
    if (what.starts_with("[json.exception.")) {
        std::size_t end = what.find("] ");
        if (end != std::string::npos) what.erase(0, end + 2);
    }
    if (what.starts_with("parse error at line ")) {
        std::size_t colon = what.find(": ");
        if (colon != std::string::npos) what.erase(0, colon + 2);
    }
    if (what.starts_with("syntax error while parsing value - "))
        what = "syntax error: " + what.substr(35);
    return what;
}

// One step from a value to a member or an element of it.
using Step = std::variant<std::string, std::size_t>;

// The steps from `node` to the value at `target`; false when it is not inside `node`.
bool pathTo(const Json& node, const Json* target, std::vector<Step>& path) {
    if (&node == target) return true;
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            path.emplace_back(it.key());
            if (pathTo(it.value(), target, path)) return true;
            path.pop_back();
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            path.emplace_back(i);
            if (pathTo(node[i], target, path)) return true;
            path.pop_back();
        }
    }
    return false;
}

// Walks text the parser has already accepted, so it only has to skip, never to check.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    // The byte offset of the value the steps lead to (of the last member's key when `key`).
    std::optional<std::size_t> find(const std::vector<Step>& path, bool key) {
        at_ = 0;
        space();
        for (std::size_t s = 0; s < path.size(); ++s) {
            const bool last = s + 1 == path.size();
            std::optional<std::size_t> keyAt;
            if (const std::string* name = std::get_if<std::string>(&path[s]))
                keyAt = member(*name);
            else
                keyAt = element(std::get<std::size_t>(path[s]));
            if (!keyAt) return std::nullopt;
            if (last && key) return keyAt;
        }
        return at_;
    }

private:
    bool more() const { return at_ < text_.size(); }
    char peek() const { return more() ? text_[at_] : '\0'; }
    void space() {
        while (more() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++at_;
    }
    std::string_view stringToken() {
        const std::size_t start = at_++;
        while (more() && peek() != '"')
            at_ += peek() == '\\' ? 2 : 1;
        ++at_;
        return text_.substr(start, at_ - start);
    }
    void skipValue() {
        const char c = peek();
        if (c == '"') {
            stringToken();
        } else if (c == '{' || c == '[') {
            int depth = 0;
            do {
                const char d = peek();
                if (d == '"') {
                    stringToken();
                    continue;
                }
                if (d == '{' || d == '[') ++depth;
                if (d == '}' || d == ']') --depth;
                ++at_;
            } while (more() && depth > 0);
        } else {
            while (more() && peek() != ',' && peek() != '}' && peek() != ']' && peek() != ' ' &&
                   peek() != '\t' && peek() != '\n' && peek() != '\r')
                ++at_;
        }
        space();
    }
    // Moves to the value of member `name` of the object here; the offset of its key. The last
    // of repeated keys is the one the parser kept.
    std::optional<std::size_t> member(const std::string& name) {
        if (peek() != '{') return std::nullopt;
        ++at_;
        space();
        std::optional<std::size_t> keyAt, valueAt;
        while (more() && peek() == '"') {
            const std::size_t start = at_;
            const std::string_view token = stringToken();
            space();
            ++at_; // ':'
            space();
            if (Json::parse(token, nullptr, false) == name) keyAt = start, valueAt = at_;
            skipValue();
            if (peek() == ',') ++at_, space();
        }
        if (!valueAt) return std::nullopt;
        at_ = *valueAt;
        return keyAt;
    }
    std::optional<std::size_t> element(std::size_t index) {
        if (peek() != '[') return std::nullopt;
        ++at_;
        space();
        for (std::size_t i = 0; more() && peek() != ']'; ++i) {
            if (i == index) return at_;
            skipValue();
            if (peek() == ',') ++at_, space();
        }
        return std::nullopt;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

std::string placed(const std::string& file, std::optional<TextPosition> at) {
    if (!at) return file;
    return file + ":" + std::to_string(at->line) + ":" + std::to_string(at->column);
}

} // namespace

std::optional<TextPosition> JsonDocument::positionOf(const Json& value) const {
    if (text.empty()) return std::nullopt;
    std::vector<Step> path;
    if (!pathTo(root, &value, path)) return std::nullopt;
    std::optional<std::size_t> at = Scanner(text).find(path, false);
    if (!at) return std::nullopt;
    return textPosition(text, *at);
}

std::optional<TextPosition> JsonDocument::positionOfKey(const Json& object,
                                                        std::string_view key) const {
    if (text.empty()) return std::nullopt;
    std::vector<Step> path;
    if (!pathTo(root, &object, path)) return std::nullopt;
    path.emplace_back(std::string(key));
    std::optional<std::size_t> at = Scanner(text).find(path, true);
    if (!at) return std::nullopt;
    return textPosition(text, *at);
}

std::string JsonDocument::place(const Json& value) const {
    return placed(file, positionOf(value));
}

std::string JsonDocument::placeOfKey(const Json& object, std::string_view key) const {
    return placed(file, positionOfKey(object, key));
}

LoadResult<JsonDocument> parseJson(std::string file, std::string text) {
    // Editors on some systems start UTF-8 files with a byte order mark; it is not part of the text.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    JsonDocument doc{std::move(file), std::move(text), {}};
    try {
        doc.root = Json::parse(doc.text);
        return doc;
    } catch (const nlohmann::json::exception&) {
        // Parsed once more, told where: a number too large for any float carries no position in
        // the exception, and a syntax error's is counted in bytes.
        FaultFinder finder;
        Json::sax_parse(doc.text, &finder);
        const TextPosition at = textPosition(doc.text, finder.position);
        return LoadFailure{placed(doc.file, at) + ": " + faultDetail(finder.message)};
    }
}

} // namespace engine
