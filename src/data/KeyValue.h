#pragma once
// A serializable pair of a key and a value.
#include <string>

namespace Morvu {

template <typename T>
struct KeyValue {
    std::string key;
    T value{};

    template <typename Self, typename Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("key", self.key);
        v("value", self.value);
    }
};

using KeyValueInt = KeyValue<int>;
using KeyValueString = KeyValue<std::string>;
using KeyValueFloat = KeyValue<float>;

}  // namespace Morvu
