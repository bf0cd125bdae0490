/*
 * Builds the tokens from a JSON resource; Load does not return null, since absent text or a failed
 * read yields default data.
 */
#include "data/AdjustData.h"

#include <exception>

#include "data/RecordJson.h"
#include "data/ResourceText.h"
#include "engine/core/Log.h"

namespace Morvu {

std::unique_ptr<AdjustData> AdjustData::Load() {
    auto text = ResourceText::Load(kResourceName);
    if (!text) return std::make_unique<AdjustData>();
    try {
        return FromText(*text);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Cannot read resource ") + kResourceName + ": " + e.what());
        // The partly filled object was destroyed when FromText threw, so none of its fields reach
        // this fallback.
        return std::make_unique<AdjustData>();
    }
}

std::unique_ptr<AdjustData> AdjustData::FromText(const std::string& text) {
    auto data = std::make_unique<AdjustData>();
    RecordJson::FromText(text, *data);
    return data;
}

}  // namespace Morvu
