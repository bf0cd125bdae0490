#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when it goes away.
#include <string>

namespace TestSupport {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    /// The path of a file inside the folder.
    std::string File(const std::string& name) const { return m_path + "/" + name; }

    static void WriteText(const std::string& path, const std::string& text);
    /// The file's content, or "<missing>" when it does not exist.
    static std::string ReadText(const std::string& path);
    static bool Exists(const std::string& path);

private:
    std::string m_path;
};

/// A temporary data folder set as the engine's data folder while it lives.
class TempDataFolder : public TempFolder {
public:
    TempDataFolder();
    ~TempDataFolder();

private:
    std::string m_previous;
};

}  // namespace TestSupport
