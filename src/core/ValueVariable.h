#pragma once
// Base of the small data assets that hold one observable value.
#include "engine/core/Event.h"

namespace Morvu {

template <typename T>
class ValueVariable {
public:
    virtual ~ValueVariable() = default;

    /// Stores `value` and raises the change event, unless the value is unchanged.
    void SetValue(T value) {
        if (value == m_value) return;
        m_value = value;
        ChangeEvent().Invoke(value);
    }

    virtual void OnBeforeSerialize() {}
    /// A loaded asset starts from the editor's initial value.
    virtual void OnAfterDeserialize() { m_value = m_initialValue; }

    T m_initialValue{};
    /// The current value; setting it directly raises no event.
    T m_value{};

protected:
    virtual Engine::Event<T>& ChangeEvent() = 0;
};

}  // namespace Morvu
