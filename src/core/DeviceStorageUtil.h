#pragma once
// The two folders the game's files live in.
#include <string>

namespace Morvu {

class DeviceStorageUtil {
public:
    /// The private data folder as the host reports it; every save file lives here.
    static std::string GetPersistentDataPath();
    /// The "Config" folder beside the data folder ("Out_PC/Config" in the editor), full and normalised.
    static std::string GetPublicDataDirectory();
};

}  // namespace Morvu
