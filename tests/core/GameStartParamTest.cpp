/*
 * Checks that Clone, called through the base type, gives a new object of the derived type whose
 * value fields are independent while shared pointers still refer to the same object.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/BubbleEditorStartContext.h"
#include "core/GameStartParam.h"

using namespace Morvu;

namespace {

/// A start parameter with a value field and a shared list, as the scenes' parameters have.
class ListParam : public GameStartParam {
public:
    int m_count = 0;
    std::shared_ptr<std::vector<int>> m_items;
    // Each derived parameter has to override Clone with its own type; an inherited one would build
    // a plain base object and drop the derived fields.
    std::shared_ptr<GameStartParam> Clone() const override { return std::make_shared<ListParam>(*this); }
};

TEST(GameStartParamTest, CloneIsANewObjectOfTheSameType) {
    GameStartParam base;
    GameStartParamPtr baseCopy = base.Clone();
    ASSERT_NE(baseCopy, nullptr);
    EXPECT_NE(baseCopy.get(), &base);

    BubbleEditorStartContext editor;
    GameStartParamPtr editorCopy = editor.Clone();
    EXPECT_NE(editorCopy.get(), &editor);
    EXPECT_NE(dynamic_cast<BubbleEditorStartContext*>(editorCopy.get()), nullptr);
}

TEST(GameStartParamTest, CloneCopiesFieldsAndSharesReferencedObjects) {
    ListParam original;
    original.m_count = 3;
    original.m_items = std::make_shared<std::vector<int>>(std::vector<int>{1, 2});
    const GameStartParam& asBase = original;
    auto copy = std::dynamic_pointer_cast<ListParam>(asBase.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_count, 3);
    // Compares pointers, not contents: the copy constructor copies the shared_ptr, so a change to
    // the list through one parameter shows in the other.
    EXPECT_EQ(copy->m_items, original.m_items);
    copy->m_count = 4;
    EXPECT_EQ(original.m_count, 3);
}

}  // namespace
