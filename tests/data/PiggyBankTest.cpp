// The piggy bank's credit for the stars newly earned on main-group levels, and its full and can-buy marks.
#include <gtest/gtest.h>

#include "data/GameStorage.h"
#include "data/PiggyBankSystem.h"
#include "engine/kernel/GameObject.h"
#include "DataTestFixture.h"

namespace Morvu {
namespace {

class PiggyBankTest : public Testing::DataTest {
protected:
    PiggyBankSystem* bank = nullptr;
    void SetUp() override {
        DataTest::SetUp();
        bank = Engine::GameObject::Create("PiggyBank")->AddComponent<PiggyBankSystem>();
    }
};

TEST_F(PiggyBankTest, OnlyStarsBeyondThoseCreditedAddTheirCoins) {
    struct Case {
        int credited, earned, coins;
    };
    // Each case gets a level index of its own, so stars credited by one case cannot count against
    // the next.
    int level = 0;
    // From one credited star to three pays 35, which is the 45 for three less the 10 already paid
    // for the first. Earning fewer stars than were credited, as in 3 then 1, pays nothing and
    // leaves the count at 3.
    for (const Case& c : {Case{0, 3, 45}, Case{1, 3, 35}, Case{2, 2, 0}, Case{3, 1, 0}, Case{0, 1, 10}, Case{0, 0, 0}}) {
        const LevelName name(0, level++);
        if (c.credited > 0) bank->AddStar(name, c.credited);
        // Read after the earlier stars are credited, so that the difference below measures the
        // second call alone.
        const int before = bank->GetCoin();
        EXPECT_EQ(bank->AddStar(name, c.earned), c.coins) << c.credited << " credited, " << c.earned << " earned";
        EXPECT_EQ(bank->GetCoin(), before + c.coins);
        EXPECT_EQ(bank->GetStars(name), std::max(c.credited, c.earned));
    }
    EXPECT_EQ(bank->GetStars(LevelName(1, 0)), 0) << "other groups hold no stars";
    EXPECT_EQ(bank->AddStar(LevelName(1, 0), 3), 0);
    EXPECT_EQ(bank->AddStar(LevelName::InvalidLevelName, 3), 0);
}

TEST_F(PiggyBankTest, AFullBankTakesNothingAndCanBeBoughtFromFiveHundred) {
    GameStorage::Data& data = GameStorage::GetData();
    data.piggyBankCoin = 499;
    EXPECT_FALSE(bank->CanBuyPiggyBank());
    data.piggyBankCoin = 500;
    EXPECT_TRUE(bank->CanBuyPiggyBank());
    // At level 1 the limit is 1000: 999 still has room, 1000 is full.
    data.piggyBankLevel = 1;
    data.piggyBankCoin = 999;
    EXPECT_FALSE(bank->IsPiggyBankFull());
    data.piggyBankCoin = 1000;
    EXPECT_TRUE(bank->IsPiggyBankFull());
    // Three stars on a fresh level would otherwise pay 45.
    EXPECT_EQ(bank->AddStar(LevelName(0, 4), 3), 0);
    EXPECT_EQ(bank->GetCoin(), 1000);
    // Star numbers on either side of 1 to 3 are worth nothing.
    EXPECT_EQ(PiggyBankSystem::GetStarValue(0), 0);
    EXPECT_EQ(PiggyBankSystem::GetStarValue(4), 0);
}

}  // namespace
}  // namespace Morvu
