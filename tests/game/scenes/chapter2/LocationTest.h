#pragma once
// The second chapter's location tests: hints asked through the hint button and read where
// they point and whether they were used up; neighbours that answer the hint graph as a
// test tells them, counting the questions.
#include "tests/game/scenes/SceneFixture.h"

#include <memory>
#include <string>
#include <vector>

// A scene class in a state's place whose open work is what the test says.
template <class Scene>
class AnsweringScene : public Scene {
public:
    bool HasOpenTask(std::vector<int>& visited) override {
        ++asked;
        Scene::HasOpenTask(visited); // joins visited
        return answer;
    }
    bool answer = false;
    int asked = 0;
};

struct HintAnswer {
    bool used = false;    // the hint was used up
    bool pointed = false; // its particle set out
    int x = 0, y = 0;     // where to, in layout pixels
};

class LocationTest : public SceneFixture {
protected:
    using SceneFixture::SceneFixture;

    // The hint button pressed once charged, the message box emptied first.
    HintAnswer Hint() {
        if (!Hints().m_bHintAvailable)
            game.JumpMs(int64_t(Hints().GetRechargeTime() * 1000) + 200);
        Hints().ClearTargets();
        game.App().mHintWindow.ShowText("");
        game.Click("GAMEMENU_hint_button");
        HintAnswer answer;
        answer.used = !Hints().m_bHintAvailable;
        answer.pointed = Hints().PointsAt(0, answer.x, answer.y);
        return answer;
    }
    // The hint points inside the widget.
    bool On(const HintAnswer& answer, const std::string& widget) {
        const float left = Float(widget, "Left"), top = Float(widget, "Top");
        return answer.pointed && answer.x >= left && answer.x <= left + Float(widget, "Width") && answer.y >= top &&
               answer.y <= top + Float(widget, "Height");
    }
    // Made anew in the state's place, as choosing a player makes every scene.
    template <class Scene>
    Scene& Install(int state) {
        game.App().InstallScene(state, nullptr, nullptr);
        auto scene = std::make_unique<Scene>();
        Scene& made = *scene;
        game.App().InstallScene(state, std::move(scene), &made);
        return made;
    }
    // The scene of that state starts its hint graph search afresh.
    template <class Scene>
    bool OpenWork(Scene& scene) {
        std::vector<int> visited;
        return scene.HasOpenTask(visited);
    }
};
