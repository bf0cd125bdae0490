#pragma once
// What the game asks of the language front: the current code, changing it, and a term's text.
#include <string>

namespace Morvu {

class ILanguage {
public:
    virtual ~ILanguage() = default;
    virtual std::string GetCurrentLanguageCode() = 0;
    virtual void SetCurrentLanguageCode(const std::string& newCode) = 0;
    virtual std::string GetTr(const std::string& key) = 0;
};

}  // namespace Morvu
