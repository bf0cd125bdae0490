#pragma once
// Facts about the running application: its platform profile, version, frame rate and quit request.
#include <string>

namespace Engine {

/// The platform the game behaves as. Our build is Desktop; tests may pick another profile.
enum class PlatformProfile { Android, IPhone, Desktop, Editor };

/// How eagerly scenes load in the background; our scene loads finish within a frame, so it is only kept.
enum class ThreadPriority { Low, BelowNormal, Normal, High };

class Application {
public:
    static PlatformProfile platform();
    static void setPlatform(PlatformProfile profile);
    static bool isMobilePlatform();
    static const std::string& version();
    static void setVersion(std::string version);
    static const std::string& productName();
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    static ThreadPriority backgroundLoadingPriority();
    static void setBackgroundLoadingPriority(ThreadPriority priority);
    static const char* PriorityName(ThreadPriority priority);
    /// Asks the loop to end after this frame (the quit hooks run first).
    static void Quit();
    static bool isQuitRequested();
    static void ClearQuitRequest();
};

}  // namespace Engine
