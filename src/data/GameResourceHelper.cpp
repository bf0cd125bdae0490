/*
 * Gives access to two key-value stores, each created on first use and kept for later calls. The
 * player's store depends on the default one: for a new player the default entries are written out
 * as the player's file, which is then loaded like an existing one.
 */
#include "data/GameResourceHelper.h"

#include <filesystem>
#include <system_error>

#include "core/DeviceStorageUtil.h"
#include "core/FileIoUtility.h"
#include "data/DataSave2.h"
#include "data/ResourceText.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace Morvu {

DataSave2& GameResourceHelper::GetDefaultSave() {
    if (!s_defaultSave) {
        auto store = std::make_unique<DataSave2>();
        if (auto text = ResourceText::Load(kDefaultSaveResource)) {
            try {
                store->FromText(*text);
            } catch (const std::exception& e) {
                Engine::Log::Error(std::string("Cannot read the resource ") + kDefaultSaveResource + ": " + e.what());
                // Reading may have stopped halfway, so a fresh store replaces one that could be
                // partly filled.
                store = std::make_unique<DataSave2>();
            }
        }
        s_defaultSave.reset(std::move(store));
    }
    return *s_defaultSave.get();
}

DataSave2& GameResourceHelper::GetPlayerDataSave() {
    if (s_playerDataSave) return *s_playerDataSave.get();
    const std::string path = Engine::Paths::Combine(DeviceStorageUtil::GetPersistentDataPath(), kPlayerFileName);
    std::error_code ec;
    std::string unsavedSeed;
    // Both files must be missing before seeding; if only the ".old" one remains, the player is not
    // new and the defaults must not take its place.
    if (!std::filesystem::exists(path, ec) && !std::filesystem::exists(path + ".old", ec)) {
        std::string seed = GetDefaultSave().ToText();
        Engine::Paths::EnsureDirectory(DeviceStorageUtil::GetPersistentDataPath());
        if (!FileIoUtility::SaveFile(path, seed, true)) unsavedSeed = std::move(seed);
    }
    auto store = DataSave2::Load(path, true);
    // A seed that could not be written still gives the new player the default entries.
    if (!unsavedSeed.empty()) store->FromText(unsavedSeed);
    s_playerDataSave.reset(std::move(store));
    return *s_playerDataSave.get();
}

}  // namespace Morvu
