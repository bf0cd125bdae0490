/*
 * Checks that SetValue on the int and float variables raises the change event only when the new
 * value differs from the held one, while a write straight to m_value raises nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/FloatVariable.h"
#include "core/IntVariable.h"

namespace {

TEST(IntVariable, SetValueRaisesOnlyOnChange) {
    Morvu::IntVariable variable;
    std::vector<int> raised;
    variable.m_onValueChangedEvent.Add([&](int v) { raised.push_back(v); });
    variable.SetValue(0);
    EXPECT_TRUE(raised.empty());
    variable.SetValue(4);
    variable.SetValue(4);
    EXPECT_EQ(raised, std::vector<int>{4});
    EXPECT_EQ(variable.m_value, 4);
}

TEST(IntVariable, DirectWriteRaisesNothingAndLoadingRestoresTheInitialValue) {
    Morvu::IntVariable variable;
    int raised = 0;
    variable.m_onValueChangedEvent.Add([&](int) { ++raised; });
    variable.m_initialValue = 10;
    variable.m_value = 3;
    EXPECT_EQ(raised, 0);
    // Loading copies m_initialValue over the 3 written directly, so m_value becomes 10 and the
    // SetValue(10) below finds no difference and raises nothing.
    variable.OnAfterDeserialize();
    EXPECT_EQ(variable.m_value, 10);
    variable.SetValue(10);
    EXPECT_EQ(raised, 0);
}

TEST(FloatVariable, SetValueRaisesTheNewValue) {
    Morvu::FloatVariable variable;
    std::vector<float> raised;
    variable.m_onValueChangeEvent.Add([&](float v) { raised.push_back(v); });
    variable.SetValue(0.5f);
    variable.SetValue(0.5f);
    variable.SetValue(-1.0f);
    EXPECT_EQ(raised, (std::vector<float>{0.5f, -1.0f}));
}

}  // namespace
