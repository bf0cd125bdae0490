#pragma once
// The shot fixture with what the special-bubble controllers reach for besides: the rescued birds and a
// started game.
#include <initializer_list>
#include <vector>

#include "board/OnBoardBubble.h"
#include "core/ListPool.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "support/ShotFixture.h"
#include "view/RescuedBirdManager.h"

namespace TestSupport {

class ControllerFixture : public ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        queue->m_boardManager = manager;
        birds = Engine::GameObject::Create("Birds", &game->transform())->AddComponent<Morvu::BubbleGameNS::RescuedBirdManager>();
        game->m_rescuedBirdManager = birds;
        Engine::Runtime::Frame();
        game->m_gameContext->gameIsStarted = true;
        log.Clear();
    }

    template <typename T>
    T* Controller() const {
        return bubbleSystem->GetBubbleController<T>();
    }

    /// A pooled list of the bubbles, as the stage switches hand them over.
    template <typename T = Morvu::BubbleGameNS::OnBoardBubble>
    static std::vector<T*>* Pooled(std::initializer_list<Morvu::BubbleGameNS::OnBoardBubble*> bubbles) {
        auto* list = Morvu::ListPool<T*>::Get();
        for (Morvu::BubbleGameNS::OnBoardBubble* bubble : bubbles) list->push_back(static_cast<T*>(bubble));
        return list;
    }

    /// Frames until `done` holds, at most `limit`; the frames run.
    template <typename Done>
    int FramesUntil(Done done, int limit = 600) {
        int frames = 0;
        while (!done() && frames < limit) {
            Engine::Runtime::Frame();
            ++frames;
        }
        return frames;
    }

    Morvu::BubbleGameNS::RescuedBirdManager* birds = nullptr;
};

}  // namespace TestSupport
