#pragma once
// Reading JSON that comes from outside the program (save files, level files, archives) without letting the
// input decide how deep the program recurses: text and CBOR are parsed with a nesting limit, numbers are
// taken only when they fit the field, and error messages quote a short excerpt instead of the whole value.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine::JsonRead {

/// Deepest nesting of arrays and objects any of our files uses, with room to spare. Anything deeper is
/// treated as unreadable: every later walk over a value (copy, compare, dump) recurses once per level.
inline constexpr int kMaxDepth = 64;
/// Characters an error message quotes of a bad value.
inline constexpr size_t kExcerptLength = 80;

namespace detail {

/// Builds the value from the parser's events, refusing to open a container deeper than the limit.
template <typename BasicJson>
class DepthLimitedBuilder {
public:
    using number_integer_t = typename BasicJson::number_integer_t;
    using number_unsigned_t = typename BasicJson::number_unsigned_t;
    using number_float_t = typename BasicJson::number_float_t;
    using string_t = typename BasicJson::string_t;
    using binary_t = typename BasicJson::binary_t;

    /// Shown each array or object as it closes: the member names that lead to it from the root ("" for the
    /// root and for array items), its place in its array (0 elsewhere) and the value, which it may change.
    using CloseHook = std::function<void(const std::vector<std::string>& path, std::size_t index, BasicJson& value)>;

    DepthLimitedBuilder(BasicJson& root, int maxDepth, CloseHook hook = {})
        : m_root(root), m_maxDepth(maxDepth), m_hook(std::move(hook)) {}

    bool null() { return Put(BasicJson(nullptr)) != nullptr; }
    bool boolean(bool value) { return Put(BasicJson(value)) != nullptr; }
    bool number_integer(number_integer_t value) { return Put(BasicJson(value)) != nullptr; }
    bool number_unsigned(number_unsigned_t value) { return Put(BasicJson(value)) != nullptr; }
    bool number_float(number_float_t value, const string_t&) { return Put(BasicJson(value)) != nullptr; }
    bool string(string_t& value) { return Put(BasicJson(std::move(value))) != nullptr; }
    bool binary(binary_t& value) { return Put(BasicJson(std::move(value))) != nullptr; }
    bool start_object(std::size_t elements) { return Open(BasicJson::value_t::object, elements); }
    bool key(string_t& name) {
        if (m_hook) m_lastKey = name;
        m_key = &(*m_open.back())[name];
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t elements) { return Open(BasicJson::value_t::array, elements); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        m_error = e.what();
        return false;
    }

    const std::string& error() const { return m_error; }

private:
    BasicJson* Put(BasicJson&& value) {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        BasicJson& parent = *m_open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *m_key = std::move(value);
        return m_key;
    }
    bool Open(typename BasicJson::value_t type, std::size_t elements) {
        if (static_cast<int>(m_open.size()) >= m_maxDepth) {
            m_error = "nested deeper than " + std::to_string(m_maxDepth) + " levels";
            return false;
        }
        if (m_hook) m_path.push_back(m_open.empty() || m_open.back()->is_array() ? std::string() : m_lastKey);
        BasicJson* opened = Put(BasicJson(type));
        // Where the input tells the count (CBOR), the members get their room at once: growing an object one
        // member at a time copies every member made so far, nested values and all. The count is the input's
        // claim, so the room taken on its word is bounded.
        if (elements != static_cast<std::size_t>(-1)) {
            const std::size_t room = std::min<std::size_t>(elements, kMaxReserved);
            if (opened->is_object()) {
                auto& members = opened->template get_ref<typename BasicJson::object_t&>();
                if constexpr (requires { members.reserve(room); }) members.reserve(room);  // not a tree map
            } else {
                opened->template get_ref<typename BasicJson::array_t&>().reserve(room);
            }
        }
        m_open.push_back(opened);
        return true;
    }
    static constexpr std::size_t kMaxReserved = 4096;
    bool Close() {
        BasicJson* closing = m_open.back();
        m_open.pop_back();
        if (m_hook) {
            const bool inArray = !m_open.empty() && m_open.back()->is_array();
            m_hook(m_path, inArray ? m_open.back()->size() - 1 : 0, *closing);
            m_path.pop_back();
        }
        return true;
    }

    BasicJson& m_root;
    int m_maxDepth;
    std::vector<BasicJson*> m_open;
    BasicJson* m_key = nullptr;
    std::string m_error;
    CloseHook m_hook;
    std::vector<std::string> m_path;
    std::string m_lastKey;
};

template <typename BasicJson, typename Input>
std::optional<BasicJson> ParseAs(Input first, Input last, nlohmann::detail::input_format_t format, std::string* error,
                                 int maxDepth, typename DepthLimitedBuilder<BasicJson>::CloseHook hook = {}) {
    BasicJson result;
    DepthLimitedBuilder<BasicJson> builder(result, maxDepth, std::move(hook));
    try {
        if (BasicJson::sax_parse(first, last, &builder, format, true)) return result;
        if (error) *error = builder.error().empty() ? std::string("not readable") : builder.error();
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

template <typename BasicJson>
void AppendExcerpt(const BasicJson& value, std::string& out, size_t budget, int depth) {
    if (out.size() > budget) return;
    if (!value.is_structured()) {
        out += value.dump(-1, ' ', false, BasicJson::error_handler_t::replace);
        return;
    }
    const bool array = value.is_array();
    if (value.empty() || depth >= 4) {
        out += value.empty() ? (array ? "[]" : "{}") : (array ? "[...]" : "{...}");
        return;
    }
    out += array ? '[' : '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end() && out.size() <= budget; ++it) {
        if (!first) out += ',';
        first = false;
        if (!array) out += BasicJson(it.key()).dump(-1, ' ', false, BasicJson::error_handler_t::replace) + ":";
        AppendExcerpt(*it, out, budget, depth + 1);
    }
    out += array ? ']' : '}';
}

}  // namespace detail

/// The value in a JSON text; none (with the reason in `error`) when it does not parse or nests too deep.
template <typename BasicJson = nlohmann::ordered_json>
std::optional<BasicJson> Parse(std::string_view text, std::string* error = nullptr, int maxDepth = kMaxDepth) {
    return detail::ParseAs<BasicJson>(text.begin(), text.end(), nlohmann::detail::input_format_t::json, error, maxDepth);
}

/// The value in CBOR bytes, with the same limits.
template <typename BasicJson = nlohmann::ordered_json, typename Bytes>
std::optional<BasicJson> ParseCbor(const Bytes& bytes, std::string* error = nullptr, int maxDepth = kMaxDepth) {
    return detail::ParseAs<BasicJson>(bytes.begin(), bytes.end(), nlohmann::detail::input_format_t::cbor, error,
                                      maxDepth);
}

/// CBOR as above, each array and object shown to `hook` as it closes (see DepthLimitedBuilder::CloseHook):
/// a reader can take the parts it wants as they come and leave small stand-ins, so the whole value is never
/// in memory at once.
template <typename BasicJson = nlohmann::ordered_json, typename Bytes>
std::optional<BasicJson> ParseCborPiecewise(const Bytes& bytes, typename detail::DepthLimitedBuilder<BasicJson>::CloseHook hook,
                                            std::string* error = nullptr, int maxDepth = kMaxDepth) {
    return detail::ParseAs<BasicJson>(bytes.begin(), bytes.end(), nlohmann::detail::input_format_t::cbor, error,
                                      maxDepth, std::move(hook));
}
/// Parse for callers that report failures by exception: throws std::runtime_error with the reason.
template <typename BasicJson = nlohmann::ordered_json>
BasicJson ParseOrThrow(std::string_view text, int maxDepth = kMaxDepth) {
    std::string error;
    auto value = Parse<BasicJson>(text, &error, maxDepth);
    if (!value) throw std::runtime_error("not valid JSON: " + error);
    return std::move(*value);
}

/// At most `length` characters of the value's JSON text (nested parts beyond a few levels as "[...]"),
/// with "..." where it was cut. Text that is not UTF-8 is replaced, so this never throws on a value.
template <typename BasicJson>
std::string Excerpt(const BasicJson& value, size_t length = kExcerptLength) {
    std::string out;
    detail::AppendExcerpt(value, out, length, 0);
    if (out.size() > length) {
        out.resize(length);
        // Do not leave half a UTF-8 sequence at the cut.
        while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
        if (!out.empty() && (static_cast<unsigned char>(out.back()) & 0x80)) out.pop_back();
        out += "...";
    }
    return out;
}

/// The integer held by `value` when it is a JSON integer that `Int` can hold; none for any other value,
/// so that 3000000000 is never taken as a negative 32-bit count.
template <typename Int, typename BasicJson>
std::optional<Int> Integer(const BasicJson& value) {
    static_assert(std::is_integral_v<Int>);
    if (value.is_number_unsigned()) {
        const uint64_t v = value.template get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<Int>::max())) return std::nullopt;
        return static_cast<Int>(v);
    }
    if (value.is_number_integer()) {
        const int64_t v = value.template get<int64_t>();
        if constexpr (std::is_unsigned_v<Int>) {
            if (v < 0 || static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<Int>::max()))
                return std::nullopt;
        } else {
            if (v < static_cast<int64_t>(std::numeric_limits<Int>::min()) ||
                v > static_cast<int64_t>(std::numeric_limits<Int>::max()))
                return std::nullopt;
        }
        return static_cast<Int>(v);
    }
    return std::nullopt;
}

/// Any JSON number as `Int`, a fraction cut off; none when it lies outside what `Int` can hold.
template <typename Int, typename BasicJson>
std::optional<Int> IntegerOrWhole(const BasicJson& value) {
    if (!value.is_number_float()) return Integer<Int>(value);
    const double v = value.template get<double>();
    // The bounds are powers of two (or one less), exact in a double once one past the top is used.
    const double low = static_cast<double>(std::numeric_limits<Int>::min());
    const double past = static_cast<double>(std::numeric_limits<Int>::max()) + 1.0;
    if (!(v > low - 1.0 && v < past)) return std::nullopt;
    return static_cast<Int>(v);
}

/// Any JSON number as a float; none when it lies beyond the float range.
template <typename BasicJson>
std::optional<float> Float(const BasicJson& value) {
    if (!value.is_number()) return std::nullopt;
    const double v = value.template get<double>();
    if (!(v >= -static_cast<double>(std::numeric_limits<float>::max()) &&
          v <= static_cast<double>(std::numeric_limits<float>::max())))
        return std::nullopt;
    return static_cast<float>(v);
}

}  // namespace Engine::JsonRead
