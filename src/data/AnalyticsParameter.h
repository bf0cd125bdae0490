#pragma once
// One typed parameter of an analytics event: an integer, a double or a text (which may be missing).
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace Morvu {

class AnalyticsParameter {
public:
    enum class Type { Int, Double, Text };

    AnalyticsParameter(std::string name, int value) : m_name(std::move(name)), m_value(int64_t(value)) {}
    AnalyticsParameter(std::string name, int64_t value) : m_name(std::move(name)), m_value(value) {}
    AnalyticsParameter(std::string name, double value) : m_name(std::move(name)), m_value(value) {}
    AnalyticsParameter(std::string name, std::string value) : m_name(std::move(name)), m_value(Text(std::move(value))) {}
    AnalyticsParameter(std::string name, const char* value)
        : m_name(std::move(name)), m_value(value ? Text(value) : Text()) {}
    /// A text parameter; none stands for a missing text.
    AnalyticsParameter(std::string name, std::optional<std::string> value)
        : m_name(std::move(name)), m_value(std::move(value)) {}

    const std::string& name() const { return m_name; }
    Type type() const { return static_cast<Type>(m_value.index()); }
    int64_t intValue() const { return std::get<int64_t>(m_value); }
    double doubleValue() const { return std::get<double>(m_value); }
    const std::optional<std::string>& textValue() const { return std::get<Text>(m_value); }

    static const char* TypeName(Type type);
    /// {"name": ..., "type": "int" | "double" | "text", "value": ...}; a missing text is null.
    nlohmann::ordered_json ToJson() const;

private:
    using Text = std::optional<std::string>;
    std::string m_name;
    std::variant<int64_t, double, Text> m_value;
};

}  // namespace Morvu
