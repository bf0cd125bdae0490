#pragma once
// The game's fixed settings, parsed from the JSON of the "Game Data Config" resource.
#include <memory>
#include <string>
#include <vector>

#include "data/CoinsData.h"
#include "data/GameFileConfig.h"

namespace Morvu {

struct GameConfig {
    /// A bubble explained by a tutorial before a level; its picture is "/BubbleTutorials/<iconName>.png".
    struct BubbleTutorials {
        int levelIndex = 0;
        std::string iconName;

        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("levelIndex", self.levelIndex);
            v("iconName", self.iconName);
        }
    };

    struct BubbleGame {
        std::vector<BubbleTutorials> bubbleExplainList;

        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("bubbleExplainList", self.bubbleExplainList);
        }
    };

    struct Goldpass {
        std::vector<int> levelProgress;

        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("levelProgress", self.levelProgress);
        }
    };

    int version = 0;
    BubbleGame bubbleGame;
    Goldpass goldPass;
    std::string easterLevelBundleName;
    int easterRequiredLevel = 0;
    std::string playFabId;
    bool enableCoinSystem = false;
    std::string privacyLink;
    std::string termOfServiceUrl;
    CoinsData coinsData;
    /// The desktop file configuration, set after parsing; never part of the JSON.
    std::shared_ptr<GameFileConfig> fileConfig;

    template <typename Self, typename Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("version", self.version);
        v("bubbleGame", self.bubbleGame);
        v("goldPass", self.goldPass);
        v("easterLevelBundleName", self.easterLevelBundleName);
        v("easterRequiredLevel", self.easterRequiredLevel);
        v("playFabId", self.playFabId);
        v("enableCoinSystem", self.enableCoinSystem);
        v("privacyLink", self.privacyLink);
        v("termOfServiceUrl", self.termOfServiceUrl);
        v("coinsData", self.coinsData);
    }
};

}  // namespace Morvu
