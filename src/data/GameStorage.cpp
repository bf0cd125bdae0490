#include "data/GameStorage.h"

#include "core/FileIoUtility.h"
#include "data/RecordJson.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

namespace Morvu {

GameStorage& GameStorage::Instance() {
    if (!sInstance) {
        sInstance.reset(std::unique_ptr<GameStorage>(new GameStorage()));
        sInstance->Load();
    }
    return *sInstance.get();
}

GameStorage::Data& GameStorage::GetData() { return Instance().m_data; }

void GameStorage::Save() {
    Engine::Preferences::SetString(kStorageKey, FileIoUtility::EncodeString(Instance().ToString()));
}

void GameStorage::Init() { Load(); }

std::string GameStorage::ToString() const { return RecordJson::ToText(m_data); }

// An absent key starts a fresh record. A stored text that cannot be read is logged and kept under its
// own key, so that saving the fresh record does not erase the only copy.
void GameStorage::Load() {
    Data data;
    const std::string stored = Engine::Preferences::GetString(kStorageKey);
    if (!stored.empty()) {
        try {
            const std::string json = FileIoUtility::DecodeString(stored);
            RecordJson::FromText(json, data);
        } catch (const std::exception& e) {
            data = Data{};
            Engine::Preferences::SetString(kUnreadableKey, stored);
            Engine::Log::Error(std::string("Cannot read the player record: ") + e.what() +
                               "; its text is kept under the key " + kUnreadableKey);
        }
    }
    if (!data.promotionData) data.promotionData = PromotionData::Create();
    m_data = std::move(data);
}

}  // namespace Morvu
