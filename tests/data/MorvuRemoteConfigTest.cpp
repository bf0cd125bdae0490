/*
 * Pins down how the remote config component becomes ready relative to the start of the analytics
 * service. The tests create the component through a shared helper, trigger the service's success
 * or failure by hand and step the runtime frame by frame, since readiness is expected to change
 * during a frame and not inside the triggering call.
 */
#include <gtest/gtest.h>

#include "data/MorvuFirebase.h"
#include "data/MorvuRemoteConfig.h"
#include "engine/kernel/GameObject.h"
#include "AnalyticsTestFixture.h"

namespace Morvu {
namespace {

class MorvuRemoteConfigTest : public Testing::AnalyticsTest {
protected:
    static MorvuRemoteConfig* Create() {
        return Engine::GameObject::Create("RemoteConfig")->AddComponent<MorvuRemoteConfig>();
    }
};

TEST_F(MorvuRemoteConfigTest, FetchedOneFrameAfterTheAnalyticsServiceBecameReady) {
    MorvuRemoteConfig* config = Create();
    EXPECT_EQ(MorvuRemoteConfig::Instance(), config);
    Engine::Runtime::RunFrames(3);
    EXPECT_FALSE(config->IsReady()) << "no analytics service yet";

    MorvuFirebase::Initialize();
    Engine::Runtime::Frame();
    EXPECT_FALSE(config->IsReady());
    // The first frame after the start still reports unready; running a single frame here would
    // fail the check below.
    Engine::Runtime::Frame();
    EXPECT_TRUE(config->IsReady());
    EXPECT_EQ(config->GetUnlockCoinToPlayLaterValue(), -1);
}

TEST_F(MorvuRemoteConfigTest, ServiceReadyBeforehandFetchesOnTheNextFrame) {
    MorvuFirebase::Initialize();
    MorvuRemoteConfig* config = Create();
    EXPECT_FALSE(config->IsReady());
    Engine::Runtime::Frame();
    EXPECT_TRUE(config->IsReady());
}

TEST_F(MorvuRemoteConfigTest, FailedAnalyticsStartLeavesTheSettingsUnfetched) {
    MorvuRemoteConfig* config = Create();
    MorvuFirebase::OnInitFail();
    Engine::Runtime::RunFrames(5);
    EXPECT_FALSE(config->IsReady());
    // A success reported after a failure must not revive the wait.
    MorvuFirebase::OnInitSuccess();
    Engine::Runtime::RunFrames(5);
    EXPECT_FALSE(config->IsReady()) << "the wait has ended";
}

}  // namespace
}  // namespace Morvu
