#include "fuzz/Mutator.h"

#include <functional>
#include <iterator>

#include "engine/core/JsonRead.h"

namespace Fuzz {
namespace {
using Json = nlohmann::ordered_json;

/// Every value inside `root`, the root first; our seed files are shallow, so the walk stays short.
void Collect(Json& node, std::vector<Json*>& out) {
    out.push_back(&node);
    if (node.is_structured())
        for (auto& child : node) Collect(child, out);
}

const std::string kUnsafeNames[] = {"../../etc/passwd", "/tmp/x", "..", "", "LD_/../x", "a\\b", "\xff\xfe\xfd",
                                    "name\n\r\t", "%s%s%n", std::string("Main\0hidden", 11), "con", "\xc3\x28"};
}  // namespace

std::string Mutator::Deep(int depth, const std::string& inner) {
    std::string out;
    out.reserve(static_cast<size_t>(depth) * 2 + inner.size());
    out.append(static_cast<size_t>(depth), '[');
    out += inner;
    out.append(static_cast<size_t>(depth), ']');
    return out;
}

Json Mutator::Replacement() {
    switch (Below(12)) {
        case 0: return nullptr;
        case 1: return Below(2) == 0;
        case 2: return Json(3000000000LL);
        case 3: return Json(-3000000000LL);
        case 4: return Json(18446744073709551615ULL);
        case 5: return Json(Below(2) ? 1e300 : -1e300);
        case 6: return Json(-1);
        case 7: return Json(std::string(kUnsafeNames[Below(static_cast<int>(std::size(kUnsafeNames)))]));
        case 8: return Json(std::string(static_cast<size_t>(Below(5000)), 'x'));
        case 9: {
            Json huge = Json::array();
            const int count = Below(4) == 0 ? 20000 : Below(64);
            for (int i = 0; i < count; ++i) huge.push_back(Below(3) == 0 ? Json(i) : Json::object());
            return huge;
        }
        case 10: return Json::object();
        default: return Json(0.5);
    }
}

std::string Mutator::MutateBytes(std::string bytes) {
    switch (Below(4)) {
        case 0:  // flip one bit
            if (!bytes.empty()) bytes[static_cast<size_t>(Below(static_cast<int>(bytes.size())))] ^= static_cast<char>(1 << Below(8));
            break;
        case 1:  // truncate
            bytes.resize(bytes.empty() ? 0 : static_cast<size_t>(Below(static_cast<int>(bytes.size()))));
            break;
        case 2:  // replace a byte with any byte
            if (!bytes.empty()) bytes[static_cast<size_t>(Below(static_cast<int>(bytes.size())))] = static_cast<char>(Below(256));
            break;
        default:  // insert a few random bytes
            for (int i = Below(8); i >= 0; --i)
                bytes.insert(bytes.begin() + Below(static_cast<int>(bytes.size()) + 1), static_cast<char>(Below(256)));
    }
    return bytes;
}

std::string Mutator::MutateStructure(const std::string& text) {
    // An earlier mutation may have nested the text too deep to walk: then it gets byte mutations only.
    auto parsed = Engine::JsonRead::Parse<Json>(text);
    if (!parsed) return MutateBytes(text);
    Json& root = *parsed;
    std::vector<Json*> nodes;
    Collect(root, nodes);
    Json& target = *nodes[static_cast<size_t>(Below(static_cast<int>(nodes.size())))];
    switch (Below(4)) {
        case 0: {  // deep nesting in place of a value, written as text so that nothing here recurses
            const std::string marker = "\"@@deep@@\"";
            target = Json("@@deep@@");
            std::string out = root.dump(-1, ' ', false, Json::error_handler_t::replace);
            const int depth = Below(3) == 0 ? 60 + Below(10) : 1000 + Below(60000);
            out.replace(out.find(marker), marker.size(), Deep(depth, Below(2) ? "1" : "{\"a\":[]}"));
            return out;
        }
        case 1:  // a renamed member
            if (target.is_object() && !target.empty()) {
                Json renamed = Json::object();
                const size_t which = static_cast<size_t>(Below(static_cast<int>(target.size())));
                size_t i = 0;
                for (auto& [key, value] : target.items()) renamed[i++ == which ? key + "_" : key] = value;
                target = std::move(renamed);
                break;
            }
            [[fallthrough]];
        default:  // a value of the wrong type, a number out of range, an unsafe name, a huge array
            target = Replacement();
    }
    return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Mutator::Mutate(const std::string& valid, bool json) {
    std::string out = valid;
    for (int i = Below(3); i >= 0; --i) out = json && Below(3) != 0 ? MutateStructure(out) : MutateBytes(out);
    return out;
}

}  // namespace Fuzz
