/*
 * Copies the parameter into a new, separately owned shared object.
 */
#include "core/GameStartParam.h"

namespace Morvu {

std::shared_ptr<GameStartParam> GameStartParam::Clone() const { return std::make_shared<GameStartParam>(*this); }

}  // namespace Morvu
