/*
 * Declares a stateless set of static calls that turn game events into named parameter lists.
 * Callers pass typed arguments, and the methods with an eventData argument let them add parameters
 * of their own. The private Send is the single way out to the recorder.
 */
#pragma once
// The standard analytics events (level progress, item flow, sharing, screens and custom events by name).
// They are sent without any gate and reach the local recorder as the "standard" service.
#include <string>
#include <string_view>
#include <vector>

#include "data/AnalyticsParameter.h"

namespace Morvu {

class StandardAnalytics {
public:
    using EventData = std::vector<AnalyticsParameter>;

    enum class AcquisitionType { Soft, Premium };
    enum class ShareType { TextOnly };
    enum class SocialNetwork { None };

    static void LevelStart(const std::string& levelName, int levelIndex);
    // eventData goes behind the level name and index; the default adds nothing.
    static void LevelComplete(const std::string& levelName, int levelIndex, const EventData& eventData = {});
    static void LevelFail(const std::string& levelName, int levelIndex, const EventData& eventData = {});
    static void LevelQuit(int levelIndex);
    static void LevelUp(int newLevelIndex, const EventData& eventData = {});
    // amount and balance are sent as given; neither is computed or checked against the other, so
    // the caller must supply both.
    static void ItemAcquired(AcquisitionType currencyType, const std::string& transactionContext, float amount,
                             const std::string& itemId, float balance);
    static void ItemSpent(AcquisitionType currencyType, const std::string& transactionContext, float amount,
                          const std::string& itemId, float balance);
    static void SocialShare(ShareType shareType, SocialNetwork socialNetwork, const EventData& eventData = {});
    static void ScreenVisit(const std::string& screenName);
    // Adds no parameters of its own: the event carries just what eventData holds.
    static void Custom(std::string_view eventName, const EventData& eventData = {});

private:
    static void Send(std::string_view eventName, EventData parameters, const EventData& eventData);
    static void ItemFlow(std::string_view eventName, AcquisitionType currencyType, const std::string& transactionContext,
                         float amount, const std::string& itemId, float balance);
};

}  // namespace Morvu
