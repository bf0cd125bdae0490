#pragma once
// The fixture of the special-bubble scenarios: level JSON, recording controllers and forces.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/BubbleControllerManager.h"
#include "board/BubbleKind.h"
#include "board/BubbleSpiritController.h"
#include "board/BubbleSystem.h"
#include "board/BubbleTagDef.h"
#include "board/ColorBubbleController.h"
#include "board/OnBoardBubble.h"
#include "board/OnBoardColorBubble.h"
#include "board/VolcanoController.h"
#include "board/WheelController.h"
#include "core/ListPool.h"
#include "engine/core/Time.h"
#include "support/ShotFixture.h"
#include "view/BubbleSpringPointForce.h"

namespace SpecialTest {

using namespace Morvu::BubbleGameNS;
using Engine::Vector2Int;
using Json = nlohmann::ordered_json;
using Kind = BubbleKind::Type;
using Tag = BubbleTagDef::Tag;

/// One bubble of a level JSON; `extra` adds further definition members.
inline Json B(int x, int y, Kind kind = Kind::Color, int color = 0, Tag tags = Tag::None, Json extra = Json::object()) {
    Json b = {{"pos", {{"x", x}, {"y", y}}}, {"kindType", static_cast<int>(kind)}, {"color", color}};
    if (tags != Tag::None) b["tags"] = static_cast<uint32_t>(tags);
    for (auto& [key, value] : extra.items()) b[key] = value;
    return b;
}

inline std::string Level(const std::vector<Json>& bubbles, int ballCount = 0) {
    return Json{{"bubbles", bubbles}, {"bubbleColors", {1, 2, 3, 4}}, {"ballCount", ballCount}}.dump();
}

/// A row of colour bubbles from `fromX` to `toX`, colours 2 and 3 by turns so that nothing matches.
inline std::vector<Json> Row(int y, int fromX, int toX) {
    std::vector<Json> row;
    for (int x = fromX; x <= toX; ++x) row.push_back(B(x, y, Kind::Color, (x & 1) != 0 ? 3 : 2));
    return row;
}

inline std::vector<Json> Join(std::vector<Json> a, const std::vector<Json>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

/// Records the pushes the rules give the springs.
class RecordingPointForce : public BubbleSpringPointForce {
public:
    void AddDirectionalForce(Engine::Vector3 position, Engine::Vector2 direction) override {
        m_directionals.push_back({position, direction});
    }
    void AddCircleForce(Engine::Vector3 position, float strength) override { m_circles.push_back({position, strength}); }
    void AddAbsortForce(Engine::Vector3 position) override { m_absorbs.push_back(position); }

    std::vector<std::pair<Engine::Vector3, Engine::Vector2>> m_directionals;
    std::vector<std::pair<Engine::Vector3, float>> m_circles;
    std::vector<Engine::Vector3> m_absorbs;
};

/// Records the drops a volcano controller is asked for.
class VolcanoRecorder : public BubbleSystem::VolcanoController {
public:
    using Replaces = BubbleSystem::VolcanoController;
    struct Drop {
        Engine::Vector3 from;
        std::vector<OnBoardBubble*> targets;
    };
    void AddDrop(Engine::Vector3 from, const std::vector<OnBoardBubble*>& bubbles) override {
        m_drops.push_back({from, bubbles});
    }
    std::vector<Drop> m_drops;
};

/// Records the spirits it is asked to release.
class SpiritRecorder : public BubbleSystem::BubbleSpiritController {
public:
    using Replaces = BubbleSystem::BubbleSpiritController;
    void CreateSpirit(Engine::Vector3 position, BubbleSpirit::SpiritType type) override {
        m_spirits.push_back({position, type});
    }
    std::vector<std::pair<Engine::Vector3, BubbleSpirit::SpiritType>> m_spirits;
};

/// Records the chameleon lists handed to it and returns them to their pool.
class ChameleonRecorder : public BubbleSystem::ColorBubbleController {
public:
    using Replaces = BubbleSystem::ColorBubbleController;
    void ChangeColorState(std::vector<OnBoardColorBubble*>* bubbles) override {
        std::vector<Vector2Int>& cells = m_calls.emplace_back();
        for (OnBoardColorBubble* bubble : *bubbles) cells.push_back(bubble->pos());
        Morvu::ListPool<OnBoardColorBubble*>::Release(bubbles);
    }
    std::vector<std::vector<Vector2Int>> m_calls;
};

/// Records the wheel lists handed to it and returns them to their pool.
class WheelRecorder : public BubbleSystem::WheelController {
public:
    using Replaces = BubbleSystem::WheelController;
    void ChangeBubbleState(std::vector<OnBoardBubble*>* bubbles) override {
        std::vector<Vector2Int>& cells = m_calls.emplace_back();
        for (OnBoardBubble* bubble : *bubbles) cells.push_back(bubble->pos());
        Morvu::ListPool<OnBoardBubble*>::Release(bubbles);
    }
    std::vector<std::vector<Vector2Int>> m_calls;
};

/// The shot fixture with the helpers of the special-bubble scenarios.
class SpecialFixture : public TestSupport::ShotFixture {
protected:
    /// Frames since the shot at which the bubble of a cell left the board by a pop; -1 when it did not, -2 when
    /// no bubble was ever seen there.
    int PoppedAt(int x, int y) const {
        const TestSupport::BubbleTrace* trace = Trace(x, y);
        return trace != nullptr ? SinceShot(trace->poppedFrame) : -2;
    }

    /// Replaces the wobble push with one that records what it is given.
    RecordingPointForce* RecordForces() {
        auto* force = bubbleSystem->gameObject()->AddComponent<RecordingPointForce>();
        presentation->m_bubbleSpringPointForce = force;
        return force;
    }

    /// Puts a recording controller into the bubble system's list ahead of the controller it stands in for (at
    /// that controller's place, else at `index`) and lets the system and its manager look their controllers up
    /// again, so that the recorder is the one they find.
    template <typename T>
    T* Install(size_t index = 0) {
        auto& list = bubbleSystem->m_bubbleControllerList;
        if constexpr (requires { typename T::Replaces; }) {
            for (size_t i = 0; i < list.size(); ++i)
                if (dynamic_cast<typename T::Replaces*>(list[i].get()) != nullptr) {
                    index = i;
                    break;
                }
        }
        auto controller = std::make_unique<T>();
        T* raw = controller.get();
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), std::move(controller));
        raw->Init(bubbleSystem);
        bubbleSystem->m_volcanoController = bubbleSystem->GetBubbleController<BubbleSystem::VolcanoController>();
        bubbleSystem->m_spiritController = bubbleSystem->GetBubbleController<BubbleSystem::BubbleSpiritController>();
        bubbleSystem->m_colorBubbleController = bubbleSystem->GetBubbleController<BubbleSystem::ColorBubbleController>();
        bubbleSystem->m_wheelController = bubbleSystem->GetBubbleController<BubbleSystem::WheelController>();
        bubbleSystem->m_bubbleControllerManager->Init(bubbleSystem);
        return raw;
    }
};

}  // namespace SpecialTest
