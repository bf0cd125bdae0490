#pragma once
// A data asset holding one observable float.
#include "core/ValueVariable.h"

namespace Morvu {

class FloatVariable : public ValueVariable<float> {
public:
    Engine::Event<float> m_onValueChangeEvent;

protected:
    Engine::Event<float>& ChangeEvent() override { return m_onValueChangeEvent; }
};

}  // namespace Morvu
