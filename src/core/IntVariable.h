#pragma once
// A data asset holding one observable int.
#include "core/ValueVariable.h"

namespace Morvu {

class IntVariable : public ValueVariable<int> {
public:
    Engine::Event<int> m_onValueChangedEvent;

protected:
    Engine::Event<int>& ChangeEvent() override { return m_onValueChangedEvent; }
};

}  // namespace Morvu
