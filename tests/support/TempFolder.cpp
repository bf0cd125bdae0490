/*
 * Creates a uniquely named folder on construction, deletes it with its contents on destruction,
 * and offers plain whole-file helpers for tests.
 */
#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/core/Paths.h"

namespace TestSupport {

TempFolder::TempFolder() {
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "morvu-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void TempFolder::WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string TempFolder::ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool TempFolder::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// The base builds the folder first, then the old path is read before being replaced.
TempDataFolder::TempDataFolder() : m_previous(Engine::Paths::persistentDataPath()) {
    Engine::Paths::SetPersistentDataPath(path());
}

// Runs before the base destructor, so the old path is back before the folder is deleted.
TempDataFolder::~TempDataFolder() { Engine::Paths::SetPersistentDataPath(m_previous); }

}  // namespace TestSupport
