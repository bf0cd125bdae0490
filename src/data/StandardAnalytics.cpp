/*
 * Builds the parameter lists of the standard events and hands them to the analytics recorder.
 * Apart from Custom, which takes both from its caller, the public methods fix an event's name and
 * its own parameters. Their calls meet in Send, which joins the caller's extra data behind those
 * parameters. The item events go through ItemFlow first, so both carry the same five parameters.
 */
#include "data/StandardAnalytics.h"

#include "data/AnalyticsRecorder.h"

namespace Morvu {
namespace {
// Anything but Soft reads as "premium", so a further currency type would need a branch of its own
// here.
const char* CurrencyTypeName(StandardAnalytics::AcquisitionType type) {
    return type == StandardAnalytics::AcquisitionType::Soft ? "soft" : "premium";
}
}  // namespace

// The list comes by value, so appending changes only this call's copy. The event's own entries
// come first, then eventData. Names are not compared: an eventData entry called "level_index" goes
// out beside the built-in one.
void StandardAnalytics::Send(std::string_view eventName, EventData parameters, const EventData& eventData) {
    parameters.insert(parameters.end(), eventData.begin(), eventData.end());
    AnalyticsRecorder::DefaultInstance().LogStandardEvent(eventName, parameters);
}

void StandardAnalytics::LevelStart(const std::string& levelName, int levelIndex) {
    Send("level_start", {{"level_name", levelName}, {"level_index", levelIndex}}, {});
}

void StandardAnalytics::LevelComplete(const std::string& levelName, int levelIndex, const EventData& eventData) {
    Send("level_complete", {{"level_name", levelName}, {"level_index", levelIndex}}, eventData);
}

void StandardAnalytics::LevelFail(const std::string& levelName, int levelIndex, const EventData& eventData) {
    Send("level_fail", {{"level_name", levelName}, {"level_index", levelIndex}}, eventData);
}

void StandardAnalytics::LevelQuit(int levelIndex) { Send("level_quit", {{"level_index", levelIndex}}, {}); }

void StandardAnalytics::LevelUp(int newLevelIndex, const EventData& eventData) {
    Send("level_up", {{"new_level_index", newLevelIndex}}, eventData);
}

void StandardAnalytics::ItemFlow(std::string_view eventName, AcquisitionType currencyType,
                                 const std::string& transactionContext, float amount, const std::string& itemId,
                                 float balance) {
    Send(eventName,
         {{"currency_type", CurrencyTypeName(currencyType)},
          {"transaction_context", transactionContext},
          {"amount", double(amount)},
          {"item_id", itemId},
          {"balance", double(balance)}},
         {});
}

void StandardAnalytics::ItemAcquired(AcquisitionType currencyType, const std::string& transactionContext, float amount,
                                     const std::string& itemId, float balance) {
    ItemFlow("item_acquired", currencyType, transactionContext, amount, itemId, balance);
}

void StandardAnalytics::ItemSpent(AcquisitionType currencyType, const std::string& transactionContext, float amount,
                                  const std::string& itemId, float balance) {
    ItemFlow("item_spent", currencyType, transactionContext, amount, itemId, balance);
}

// Both enums hold a single value, so the arguments are ignored and the texts are constants. A new
// enum value needs a mapping here, or it would still be sent as "text_only" or "none".
void StandardAnalytics::SocialShare(ShareType, SocialNetwork, const EventData& eventData) {
    Send("social_share", {{"share_type", "text_only"}, {"social_network", "none"}}, eventData);
}

void StandardAnalytics::ScreenVisit(const std::string& screenName) {
    Send("screen_visit", {{"screen_name", screenName}}, {});
}

void StandardAnalytics::Custom(std::string_view eventName, const EventData& eventData) { Send(eventName, {}, eventData); }

}  // namespace Morvu
