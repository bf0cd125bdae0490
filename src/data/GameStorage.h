/*
 * Holds the player's state in memory as one tree of plain records and moves it to and from the
 * preference store. Instance builds the single object on first use and loads it, GetData hands out
 * the live tree, callers change it in place, and Save turns the whole tree into text. Each record
 * type names its fields once in a static Fields template, which a visitor can walk over a const or
 * a mutable record. Sub-records hang on shared pointers that can be null, so EnsureRecord has to
 * run on a slot before it is dereferenced. A change stays in memory until Save is called.
 */
#pragma once
// The player record: one object with a field or sub-record for every feature that keeps state between
// runs, kept as Base64 JSON under the preference key "GameStorage".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/PerRuntime.h"

namespace Morvu {

// The numbers are written out so that adding an enumerator does not shift the others.
// Data::loginType carries one of them from run to run, so a renumbering could give an existing
// record another meaning.
enum class LoginType : int { None = 0, Anonymous = 1, Facebook = 2, Apple = 3 };

// LoginReward::name carries this value from run to run, so existing numbers must keep their
// meaning. Basic is 0 and also the default of a new LoginReward, which therefore cannot be told
// from one that was set to Basic.
enum class ChristmasPromotionName : int { Basic = 0, Enhance = 1, Newbie = 2 };

class GameStorage {
public:
    /// Free-reward slots.
    struct FreeRewardData {
        bool freeRewardIsUnlock = false;
        int day = 0;
        // Both vectors start empty and Create does not size them, so an index is valid only after
        // the vector has been filled that far. Nothing here keeps their lengths equal.
        std::vector<int> freeCount;
        std::vector<int64_t> nextFillDates;

        // EnsureRecord calls T::Create for every record type, so a sub-record needs this function
        // even when its creation values are just the member defaults.
        static std::shared_ptr<FreeRewardData> Create() { return std::make_shared<FreeRewardData>(); }
        // Self is deduced as const for writing and as non-const for reading, so one list serves
        // both directions. The visitor gets each member by reference together with its name. A new
        // member must be added here as well, or no visitor sees it; changing a name string cuts
        // the link to values stored under the old one.
        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("freeRewardIsUnlock", self.freeRewardIsUnlock);
            v("day", self.day);
            v("freeCount", self.freeCount);
            v("nextFillDates", self.nextFillDates);
        }
    };

    /// The rotating purchase promotion.
    struct PromotionData {
        // Its counter has the same name as the one in PromotionData, but it is a separate value:
        // it is visited inside the nested todayData object, so the two names do not collide.
        struct TodayData {
            int promotionPopupCount = 0;

            template <typename Self, typename Visitor>
            static void Fields(Self& self, Visitor& v) {
                v("promotionPopupCount", self.promotionPopupCount);
            }
        };

        int today = 0;
        int promotionPopupCount = 0;
        bool dontRemindAgainForPromotionIsCheck = false;
        // Stays null after PromotionData::Create, so it needs its own null check even when the
        // promotion record exists. TodayData has no Create, which means EnsureRecord cannot be
        // used on this pointer.
        std::shared_ptr<TodayData> todayData;
        int64_t shopCloseExpiredDate = 0;
        std::string currentProductId;
        std::string lastProductId;
        int64_t curProductExpiredDate = 0;

        // Besides EnsureRecord, Load calls this when the record it has read has no promotion data.
        static std::shared_ptr<PromotionData> Create() { return std::make_shared<PromotionData>(); }
        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("today", self.today);
            v("promotionPopupCount", self.promotionPopupCount);
            v("dontRemindAgainForPromotionIsCheck", self.dontRemindAgainForPromotionIsCheck);
            v("todayData", self.todayData);
            v("shopCloseExpiredDate", self.shopCloseExpiredDate);
            v("currentProductId", self.currentProductId);
            v("lastProductId", self.lastProductId);
            v("curProductExpiredDate", self.curProductExpiredDate);
        }
    };

    /// The season pass; a record of another version is reset by its owner.
    struct RegularSeasonData {
        // Raising this number discards the whole season record of each player whose stored version
        // differs, including hasVip and both collection lists. With 22 here, a stored 21 is
        // replaced, and so is a stored 23, because EnsureRecord tests for inequality and not for
        // an older version.
        static constexpr int kVersion = 22;

        // Starts at 0 and not at kVersion, so a record that was built without Create, or whose
        // version was never filled in, counts as stale.
        int version = 0;
        bool isStarted = false;
        bool hasVip = false;
        // std::vector<bool> packs its elements into bits: indexing a mutable one gives a proxy
        // object, not a bool&. Code that visits or edits elements by reference needs a separate
        // path for these two lists.
        std::vector<bool> freeCollection;
        std::vector<bool> vipCollection;
        int season = 0;
        bool claim = false;
        int accumulatedCount = 0;
        int collectionInLevel = 0;
        int collectionInCache = 0;
        int level = 0;
        int lastCollectedCount = 0;
        int panelOpenCount = 0;
        int64_t startDate = 0;
        int64_t endDate = 0;
        bool isCompleted = false;
        int collectionTimes = 0;

        // Stamps the current version. Without the stamp the record would keep version 0, and every
        // later EnsureRecord call would throw the progress away and start again.
        static std::shared_ptr<RegularSeasonData> Create() {
            auto record = std::make_shared<RegularSeasonData>();
            record->version = kVersion;
            return record;
        }
        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("version", self.version);
            v("isStarted", self.isStarted);
            v("hasVip", self.hasVip);
            v("freeCollection", self.freeCollection);
            v("vipCollection", self.vipCollection);
            v("season", self.season);
            v("claim", self.claim);
            v("accumulatedCount", self.accumulatedCount);
            v("collectionInLevel", self.collectionInLevel);
            v("collectionInCache", self.collectionInCache);
            v("level", self.level);
            v("lastCollectedCount", self.lastCollectedCount);
            v("panelOpenCount", self.panelOpenCount);
            v("startDate", self.startDate);
            v("endDate", self.endDate);
            v("isCompleted", self.isCompleted);
            v("collectionTimes", self.collectionTimes);
        }
    };

    /// The seasonal packs.
    struct ChristmasPromotionData {
        // Held by value in the loginRewards vector, so it has no Create and no null state. A
        // pointer or reference to an element becomes invalid when the vector grows and
        // reallocates.
        struct LoginReward {
            ChristmasPromotionName name = ChristmasPromotionName::Basic;
            int64_t lastRewardDate = 0;
            int64_t startDate = 0;

            template <typename Self, typename Visitor>
            static void Fields(Self& self, Visitor& v) {
                v("name", self.name);
                v("lastRewardDate", self.lastRewardDate);
                v("startDate", self.startDate);
            }
        };

        bool isActivated = false;
        int64_t startDate = 0;
        int64_t endDate = 0;
        bool newbiePackIsBought = false;
        std::vector<LoginReward> loginRewards;

        // This record has no kVersion, so EnsureRecord replaces it only when the slot is null; an
        // existing one is kept whatever it contains.
        static std::shared_ptr<ChristmasPromotionData> Create() { return std::make_shared<ChristmasPromotionData>(); }
        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("isActivated", self.isActivated);
            v("startDate", self.startDate);
            v("endDate", self.endDate);
            v("newbiePackIsBought", self.newbiePackIsBought);
            v("loginRewards", self.loginRewards);
        }
    };

    /// The daily check-in.
    struct CheckInData {
        int64_t nextCheckInDate = 0;
        int rewardIndex = 0;
        int checkInCount = 0;

        static std::shared_ptr<CheckInData> Create() { return std::make_shared<CheckInData>(); }
        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("nextCheckInDate", self.nextCheckInDate);
            v("rewardIndex", self.rewardIndex);
            v("checkInCount", self.checkInCount);
        }
    };

    /// The level chest.
    struct LevelChestDataV2 {
        int level = 0;
        int openLevelTreasureCount = 0;

        // A created chest starts at level -1, while the member default is 0. A plain make_shared
        // is therefore not a substitute: it would give a record that looks as if level 0 had
        // already been recorded.
        static std::shared_ptr<LevelChestDataV2> Create() {
            auto record = std::make_shared<LevelChestDataV2>();
            record->level = -1;
            record->openLevelTreasureCount = 0;
            return record;
        }
        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("level", self.level);
            v("openLevelTreasureCount", self.openLevelTreasureCount);
        }
    };

    /// The coin system's harvest and its coin-to-play-later test value.
    struct CoinSystemData {
        int64_t nextHarvestDate = 0;
        int harvestCount = 0;
        bool isEnableCoinToPlayLaterInited_v1 = false;
        int enableCoinToPlayLaterValue = 0;
        bool canHarvest = false;

        static std::shared_ptr<CoinSystemData> Create() { return std::make_shared<CoinSystemData>(); }
        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("nextHarvestDate", self.nextHarvestDate);
            v("harvestCount", self.harvestCount);
            v("isEnableCoinToPlayLaterInited_v1", self.isEnableCoinToPlayLaterInited_v1);
            v("enableCoinToPlayLaterValue", self.enableCoinToPlayLaterValue);
            v("canHarvest", self.canHarvest);
        }
    };

    /// The daily booster collection activity.
    struct InfinityPropData {
        int64_t startDate = 0;
        int collectedCount = 0;
        int collectionLevel = 0;
        bool isUnlocked = false;

        static std::shared_ptr<InfinityPropData> Create() { return std::make_shared<InfinityPropData>(); }
        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("startDate", self.startDate);
            v("collectedCount", self.collectedCount);
            v("collectionLevel", self.collectionLevel);
            v("isUnlocked", self.isUnlocked);
        }
    };

    /// The shop safebox.
    struct FoxTreasureData {
        bool isUnlock = false;
        int64_t nextCollectDate = 0;
        int collectCount = 0;

        static std::shared_ptr<FoxTreasureData> Create() { return std::make_shared<FoxTreasureData>(); }
        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("isUnlock", self.isUnlock);
            v("nextCollectDate", self.nextCollectDate);
            v("collectCount", self.collectCount);
        }
    };

    /// Progress of a level world that opens for a season.
    struct MiniWorldData {
        int level = 0;
        int completeYear = 0;
        int activatedYear = 0;
        int state = 0;
        int panelOpenCount = 0;

        // The virtual destructor lets a derived record be destroyed through a base pointer.
        // Declaring it also suppresses the implicit move operations, so moving such a record
        // copies it.
        virtual ~MiniWorldData() = default;
        // Clears the object in place, so everyone who holds a pointer to it sees the cleared
        // values; EnsureRecord, by contrast, puts a new object into the slot. The values repeat
        // the member defaults, so a new field has to be added here too.
        virtual void Reset() {
            level = 0;
            completeYear = 0;
            activatedYear = 0;
            state = 0;
            panelOpenCount = 0;
        }
        // A member template cannot be virtual, so this lists the base fields only. A derived
        // record has to declare its own Fields and call this one, or its additional members are
        // not visited.
        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("level", self.level);
            v("completeYear", self.completeYear);
            v("activatedYear", self.activatedYear);
            v("state", self.state);
            v("panelOpenCount", self.panelOpenCount);
        }

    protected:
        // Protected construction and copying allow this type to exist only as the base of a
        // concrete record, and keep outside code from slicing a derived record into a bare base.
        MiniWorldData() = default;
        MiniWorldData(const MiniWorldData&) = default;
        MiniWorldData& operator=(const MiniWorldData&) = default;
    };

    // Adds two promotion flags to the world progress. It is the type held by Data::easterData, so
    // calls to Create and Fields resolve here and not in the base.
    struct EasterData : MiniWorldData {
        bool promotionIsPurchased = false;
        bool dailyPromotionPopup = false;

        // Has to be declared because the copy constructor below suppresses the implicit default
        // constructor, which make_shared in Create needs.
        EasterData() = default;
        EasterData(const EasterData&) = default;
        EasterData& operator=(const EasterData&) = default;
        // Being virtual, it clears the two flags as well when called through a MiniWorldData
        // reference. The base call is needed for level, the years, state and panelOpenCount.
        void Reset() override {
            MiniWorldData::Reset();
            promotionIsPurchased = false;
            dailyPromotionPopup = false;
        }
        static std::shared_ptr<EasterData> Create() { return std::make_shared<EasterData>(); }
        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            // Self stays EasterData in this call, and the base members are reached through it.
            // They are visited at the same level as the two flags below, not as a nested object,
            // so a derived field must not reuse a base name.
            MiniWorldData::Fields(self, v);
            v("promotionIsPurchased", self.promotionIsPurchased);
            v("dailyPromotionPopup", self.dailyPromotionPopup);
        }
    };

    /// The rate prompt.
    struct RateData {
        int positiveShowRateUICount = 0;
        int lastShowRateUILevelIndex = 0;
        int rateCount = 0;

        static std::shared_ptr<RateData> Create() { return std::make_shared<RateData>(); }
        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("positiveShowRateUICount", self.positiveShowRateUICount);
            v("lastShowRateUILevelIndex", self.lastShowRateUILevelIndex);
            v("rateCount", self.rateCount);
        }
    };

    /// Usage statistics.
    struct AppStatisticData {
        // The total, the daily and the 24 and 48 hour figures are independent members. The record
        // neither derives one from another nor clears any when its period ends, so code that
        // counts an event must update each figure it affects.
        int64_t appInstallDate = 0;
        int appLaunchCount = 0;
        float onlineTime = 0.0f;
        float onlineTimeToday = 0.0f;
        float onlineTimeWithin24h = 0.0f;
        float onlineTimeWithin48h = 0.0f;
        int passLevelWithin24h = 0;
        int watchVideoWithin24 = 0;
        bool watchVideoOrUseCoinSpinWithin24 = false;
        int useInGameBoosterWithin24 = 0;
        bool buyInGameBoosterWithCoinWithin24 = false;
        bool reviveWithCoinWithin24 = false;
        bool checkInWithin24 = false;
        int watchVideoToday = 0;
        int passLevelToday = 0;
        int useInGameBoosterToday = 0;

        static std::shared_ptr<AppStatisticData> Create() { return std::make_shared<AppStatisticData>(); }
        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("appInstallDate", self.appInstallDate);
            v("appLaunchCount", self.appLaunchCount);
            v("onlineTime", self.onlineTime);
            v("onlineTimeToday", self.onlineTimeToday);
            v("onlineTimeWithin24h", self.onlineTimeWithin24h);
            v("onlineTimeWithin48h", self.onlineTimeWithin48h);
            v("passLevelWithin24h", self.passLevelWithin24h);
            v("watchVideoWithin24", self.watchVideoWithin24);
            v("watchVideoOrUseCoinSpinWithin24", self.watchVideoOrUseCoinSpinWithin24);
            v("useInGameBoosterWithin24", self.useInGameBoosterWithin24);
            v("buyInGameBoosterWithCoinWithin24", self.buyInGameBoosterWithCoinWithin24);
            v("reviveWithCoinWithin24", self.reviveWithCoinWithin24);
            v("checkInWithin24", self.checkInWithin24);
            v("watchVideoToday", self.watchVideoToday);
            v("passLevelToday", self.passLevelToday);
            v("useInGameBoosterToday", self.useInGameBoosterToday);
        }
    };

    /// A dated collection event; a record of another version is reset by its owner.
    struct ValentinesTreasureData {
        // Works like the season's version number: with 3 here, a stored record of version 2 at
        // milestoneIndex 4 is replaced by a new one at milestoneIndex 0.
        static constexpr int kVersion = 3;

        bool isStarted = false;
        int64_t joinDate = 0;
        int64_t endDate = 0;
        bool isCompleted = false;
        int milestoneIndex = 0;
        int stageIndex = 0;
        int curStageCollection = 0;
        int collectionInCache = 0;
        int lastAddedCollection = 0;
        int64_t checkInDate = 0;
        int watchedVideoCount = 0;
        int version = 0;

        // Sets the version that EnsureRecord compares, so that the new record is kept on the next
        // call.
        static std::shared_ptr<ValentinesTreasureData> Create() {
            auto record = std::make_shared<ValentinesTreasureData>();
            record->version = kVersion;
            return record;
        }
        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("isStarted", self.isStarted);
            v("joinDate", self.joinDate);
            v("endDate", self.endDate);
            v("isCompleted", self.isCompleted);
            v("milestoneIndex", self.milestoneIndex);
            v("stageIndex", self.stageIndex);
            v("curStageCollection", self.curStageCollection);
            v("collectionInCache", self.collectionInCache);
            v("lastAddedCollection", self.lastAddedCollection);
            v("checkInDate", self.checkInDate);
            v("watchedVideoCount", self.watchedVideoCount);
            v("version", self.version);
        }
    };

    /// The whole record. Sub-records are null until their owner creates them (see EnsureRecord).
    struct Data {
        // Copying Data copies the pointers and not the sub-records, so a copy still shares them
        // with the live record.
        std::shared_ptr<FreeRewardData> freeRewardData;
        // The exception among the sub-records: Load creates it when it is missing, so it is not
        // null after a load.
        std::shared_ptr<PromotionData> promotionData;
        int starsInChest = 0;
        bool starChestIsUnlocked = false;
        bool isStarChestHintTutorialShow = false;
        bool isStarChestOpenTutorialShow = false;
        int openStarChestCount = 0;
        int spinWheelFreeCount = 0;
        int spinWheelFreeVideoCount = 0;
        int64_t spinWheelVideoNextFreeDate = 0;
        int spinWheelPassLevelCount = 0;
        bool spinWheelIsUnlock = false;
        bool preWarBoosterBarIsUnlock = false;
        bool autoPopupCheckIn = false;
        bool promotionPackIsUnlock = false;
        bool checkInIsUnlock = false;
        bool autoPopupPromotionPack = false;
        std::vector<int> piggyBankStar;
        int piggyBankCoin = 0;
        int piggyBankLevel = 0;
        bool piggyBankIsUnlock = false;
        int piggyBankAutoPopup = 0;
        bool piggyBankDisableAutoPopupOnFull = false;
        bool doNotSendPiggyBankFullEvent = false;
        std::vector<int> specialLevelOfferMarked;
        int dontGiveUpCloseReviveCount = 0;
        int dontGiveUpShowCount = 0;
        float dontGiveUpShowCd = 0.0f;
        std::shared_ptr<RegularSeasonData> regularSeasonData;
        int iapCount = 0;
        int unpayOnReviveCount = 0;
        int notWatchVideoOnReviveCount = 0;
        std::shared_ptr<ChristmasPromotionData> christmasPromotion;
        std::string facebookToken;
        LoginType loginType = LoginType::None;
        std::shared_ptr<CheckInData> checkInData;
        std::shared_ptr<LevelChestDataV2> levelChest;
        std::shared_ptr<CoinSystemData> coinSystemData;
        int clickRewardVideoCountDaily = 0;
        int lastDailyRewardDay = 0;
        std::shared_ptr<InfinityPropData> infinityPropData;
        std::shared_ptr<FoxTreasureData> foxTreasureData;
        std::shared_ptr<EasterData> easterData;
        std::shared_ptr<RateData> rateData;
        std::shared_ptr<AppStatisticData> appStatisticData;
        int64_t playDate = 0;
        std::shared_ptr<ValentinesTreasureData> valentinesTreasureData;

        // Derived from iapCount on each call and therefore not listed in Fields: a count of 0
        // gives false, 1 or more gives true.
        bool isIapUser() const { return iapCount > 0; }

        // Sub-records are passed as shared pointers, so the visitor has to cope with null ones and
        // go into the others through their own Fields.
        template <typename Self, typename Visitor>
        static void Fields(Self& self, Visitor& v) {
            v("freeRewardData", self.freeRewardData);
            v("promotionData", self.promotionData);
            v("starsInChest", self.starsInChest);
            v("starChestIsUnlocked", self.starChestIsUnlocked);
            v("isStarChestHintTutorialShow", self.isStarChestHintTutorialShow);
            v("isStarChestOpenTutorialShow", self.isStarChestOpenTutorialShow);
            v("openStarChestCount", self.openStarChestCount);
            v("spinWheelFreeCount", self.spinWheelFreeCount);
            v("spinWheelFreeVideoCount", self.spinWheelFreeVideoCount);
            v("spinWheelVideoNextFreeDate", self.spinWheelVideoNextFreeDate);
            v("spinWheelPassLevelCount", self.spinWheelPassLevelCount);
            v("spinWheelIsUnlock", self.spinWheelIsUnlock);
            v("preWarBoosterBarIsUnlock", self.preWarBoosterBarIsUnlock);
            v("autoPopupCheckIn", self.autoPopupCheckIn);
            v("promotionPackIsUnlock", self.promotionPackIsUnlock);
            v("checkInIsUnlock", self.checkInIsUnlock);
            v("autoPopupPromotionPack", self.autoPopupPromotionPack);
            v("piggyBankStar", self.piggyBankStar);
            v("piggyBankCoin", self.piggyBankCoin);
            v("piggyBankLevel", self.piggyBankLevel);
            v("piggyBankIsUnlock", self.piggyBankIsUnlock);
            v("piggyBankAutoPopup", self.piggyBankAutoPopup);
            v("piggyBankDisableAutoPopupOnFull", self.piggyBankDisableAutoPopupOnFull);
            v("doNotSendPiggyBankFullEvent", self.doNotSendPiggyBankFullEvent);
            v("specialLevelOfferMarked", self.specialLevelOfferMarked);
            v("dontGiveUpCloseReviveCount", self.dontGiveUpCloseReviveCount);
            v("dontGiveUpShowCount", self.dontGiveUpShowCount);
            v("dontGiveUpShowCd", self.dontGiveUpShowCd);
            v("regularSeasonData", self.regularSeasonData);
            v("iapCount", self.iapCount);
            v("unpayOnReviveCount", self.unpayOnReviveCount);
            v("notWatchVideoOnReviveCount", self.notWatchVideoOnReviveCount);
            v("christmasPromotion", self.christmasPromotion);
            v("facebookToken", self.facebookToken);
            v("loginType", self.loginType);
            v("checkInData", self.checkInData);
            v("levelChest", self.levelChest);
            v("coinSystemData", self.coinSystemData);
            v("clickRewardVideoCountDaily", self.clickRewardVideoCountDaily);
            v("lastDailyRewardDay", self.lastDailyRewardDay);
            v("infinityPropData", self.infinityPropData);
            v("foxTreasureData", self.foxTreasureData);
            v("easterData", self.easterData);
            v("rateData", self.rateData);
            v("appStatisticData", self.appStatisticData);
            v("playDate", self.playDate);
            v("valentinesTreasureData", self.valentinesTreasureData);
        }
    };

    /// The preference key of the record, and the key that keeps a stored text that could not be read.
    static constexpr const char* kStorageKey = "GameStorage";
    // Each failed load writes to this same key, so it keeps only the latest unreadable text.
    static constexpr const char* kUnreadableKey = "GameStorage.unreadable";

    /// Creates the instance and loads the record on first use.
    static GameStorage& Instance();
    // Goes through Instance, so the first call may load the record. The reference stays valid
    // across Init, which assigns into the same member, but a reference to a sub-record does not
    // unless some shared pointer still holds that object.
    static Data& GetData();
    /// Writes the record into the preference store (the flush belongs to the save fan-out).
    static void Save();

    /// Loads the record again into the same object; sub-records held elsewhere keep the previous ones.
    void Init();
    /// The record's JSON text.
    std::string ToString() const;

    /// The owner's start-up: creates the sub-record when it is missing, or of another version, with its
    /// creation values.
    template <typename T>
    static T& EnsureRecord(std::shared_ptr<T>& slot) {
        // A null slot is stale for every type; for types without kVersion this is the only test.
        bool stale = !slot;
        // The requires test compiles the comparison only for types that have kVersion, so the
        // others need no version member. The order of the operands matters: stale is already true
        // for a null slot, so slot->version is not evaluated.
        if constexpr (requires { T::kVersion; }) stale = stale || slot->version != T::kVersion;
        // Replaces the pointer, not the object's contents. Code that kept the old shared pointer
        // goes on working with the old record, whose changes are no longer saved.
        if (stale) slot = T::Create();
        return *slot;
    }

private:
    // Private, so that Instance is the only way to get an object; it uses new directly because
    // make_unique could not reach this constructor.
    GameStorage() = default;
    // Fills a local Data and moves it into m_data at the end, so a text that fails halfway leaves
    // no partly read values in the live record. An empty stored text is treated like an absent
    // one.
    void Load();

    // Instance stores the object here before it calls Load, so the object is already in place
    // while its record is being read.
    static inline PerRuntime<GameStorage> sInstance;
    Data m_data;
};

}  // namespace Morvu
