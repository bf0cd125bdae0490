#include "core/SceneName.h"
