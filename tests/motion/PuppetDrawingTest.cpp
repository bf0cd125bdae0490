#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "render/RenderTestSupport.h"
#include "engine/anim/SkeletonAnimation.h"

using namespace Engine;
using namespace RenderTest;

namespace {

const char* kPuppet = R"({
    "name": "puppet", "defaultSkin": "red",
    "animations": [{"name": "jump", "duration": 1.0, "bob": 1.0}],
    "skins": [{"name": "red", "tint": [1, 0, 0, 1]}, {"name": "blue", "tint": [0, 0, 1, 1]}],
    "parts": [{"name": "body", "size": [4, 4]},
              {"name": "head", "shape": "circle", "offset": [0, 3], "size": [2, 2], "color": [0, 1, 0],
               "skinned": false}]
})";

class PuppetDrawingTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Runtime::SetManualDelta(0.1f);
        puppet = GameObject::Create("Puppet")->AddComponent<SkeletonAnimation>(
            SkeletonData::FromJson(nlohmann::json::parse(kPuppet)));
    }
    SkeletonAnimation* puppet = nullptr;
};

TEST_F(PuppetDrawingTest, DrawsItsPartsInTheirColoursAndSkin) {
    ExpectColor(Pixel(50, 60), kRed);    // the body, a 4-unit box at the centre, in the default skin
    ExpectColor(Pixel(50, 20), kGreen);  // the head, a circle 3 units up
    ExpectColor(Pixel(41, 11), kBlack);  // beside the round head's outline
    ExpectColor(Pixel(5, 95), kBlack);

    Redraw();
    puppet->skeleton().SetSkin("blue");
    ExpectColor(Pixel(50, 60), kBlue);
    ExpectColor(Pixel(50, 20), kGreen);  // the head takes no skin
}

TEST_F(PuppetDrawingTest, PoseMovesTheDrawing) {
    ExpectColor(Pixel(35, 65), kRed);
    ExpectColor(Pixel(35, 25), kBlack);
    Redraw();
    puppet->state().SetAnimation(0, "jump", true);
    Runtime::RunFrames(5);  // the top of the jump: one unit up
    ExpectColor(Pixel(35, 65), kBlack);
    ExpectColor(Pixel(35, 25), kRed);
}

TEST_F(PuppetDrawingTest, CulledOutsideEveryCameraThatDrawsItsLayer) {
    EXPECT_FALSE(puppet->IsCulled());
    puppet->transform().setPosition({100, 0, 0});
    EXPECT_TRUE(puppet->IsCulled());
    puppet->transform().setPosition({6, 0, 0});  // the body's edge still inside the view
    EXPECT_FALSE(puppet->IsCulled());
    camera->setCullingMask(~(1 << 5));
    puppet->gameObject()->setLayer(5);
    EXPECT_TRUE(puppet->IsCulled());
    puppet->gameObject()->setLayer(0);
    camera->setEnabled(false);
    EXPECT_TRUE(puppet->IsCulled());
}

}  // namespace
