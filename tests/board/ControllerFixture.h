#pragma once
// The board fixture with what the special-bubble controllers reach for: the finder, the effects, the rescued
// birds and a started game.
#include <initializer_list>
#include <vector>

#include "board/BubbleFinder.h"
#include "board/OnBoardBubble.h"
#include "core/ListPool.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "support/BoardFixture.h"
#include "view/EffectManager.h"
#include "view/RescuedBirdManager.h"

namespace TestSupport {

class ControllerFixture : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        Engine::GameObject* systemObject = bubbleSystem->gameObject();
        finder = systemObject->AddComponent<Morvu::BubbleGameNS::BubbleFinder>();
        bubbleSystem->m_bubbleFinder = finder;
        queue->m_boardManager = manager;
        bubbleSystem->m_effectManager = systemObject->AddComponent<Morvu::BubbleGameNS::EffectManager>();
        birds = Engine::GameObject::Create("Birds")->AddComponent<Morvu::BubbleGameNS::RescuedBirdManager>();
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

    Morvu::BubbleGameNS::BubbleFinder* finder = nullptr;
    Morvu::BubbleGameNS::RescuedBirdManager* birds = nullptr;
};

}  // namespace TestSupport
