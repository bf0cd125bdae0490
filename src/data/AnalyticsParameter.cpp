/*
 * Turns one typed parameter into JSON with its keys in insertion order; type() is the variant's
 * index, so Type must list its values in the order of the variant's alternatives.
 */
#include "data/AnalyticsParameter.h"

namespace Morvu {

const char* AnalyticsParameter::TypeName(Type type) {
    switch (type) {
        case Type::Int: return "int";
        case Type::Double: return "double";
        case Type::Text: return "text";
    }
    return "text";
}

nlohmann::ordered_json AnalyticsParameter::ToJson() const {
    nlohmann::ordered_json json;
    json["name"] = m_name;
    json["type"] = TypeName(type());
    switch (type()) {
        case Type::Int: json["value"] = intValue(); break;
        case Type::Double: json["value"] = doubleValue(); break;
        case Type::Text:
            // Null keeps a missing text distinct from an empty one.
            if (textValue()) json["value"] = *textValue();
            else json["value"] = nullptr;
            break;
    }
    return json;
}

}  // namespace Morvu
