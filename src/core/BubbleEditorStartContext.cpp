/*
 * Copies the start parameter as its concrete type behind a base pointer.
 */
#include "core/BubbleEditorStartContext.h"

namespace Morvu {

std::shared_ptr<GameStartParam> BubbleEditorStartContext::Clone() const {
    return std::make_shared<BubbleEditorStartContext>(*this);
}

}  // namespace Morvu
