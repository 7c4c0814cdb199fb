#pragma once
// A scene's saved members and animation play states, described once in the order of its
// save element and walked three ways: writing them into the scene element, reading the
// members back (also when the game only asks every scene for its progress), and
// restoring the play states with fresh end callbacks. A saved game is outside input:
// bools read as non-zero, ints as their leading decimal digits held within the range the
// scene gives, floats in the "C" locale; a missing attribute reads as false or 0.
#include "engine/ui/hxRegisterCallback.h"

#include <string>

class TiXmlElement;

class TSceneSave {
public:
    enum class Pass { Write, ReadMembers, ReadPlayStates };

    TSceneSave(Pass pass, TiXmlElement* sceneElement) : pass_(pass), element_(sceneElement) {}

    Pass GetPass() const { return pass_; }

    void Bool(const char* name, bool& value);
    // Read values outside [low, high] are held at its ends.
    void Int(const char* name, int& value, int low, int high);
    void Float(const char* name, float& value);
    // Written as whole seconds, truncated; read as a float.
    void Seconds(const char* name, float& value);

    // The play state of the animation at path, as the child element name. It is written
    // once the animation has been played; it is restored (resuming a running one at its
    // frame) with the callback onEnd makes, or none.
    template <class Scene>
    void PlayState(const char* name, const char* path, Scene* scene, void (Scene::*onEnd)(void*)) {
        PlayState(name, path, pass_ == Pass::ReadPlayStates && onEnd ? hxMakeFunctor(scene, onEnd) : nullptr);
    }
    void PlayState(const char* name, const char* path) { PlayState(name, path, nullptr); }

private:
    // Takes the callback.
    void PlayState(const char* name, const char* path, ThxFunctorBase* onEnd);

    Pass pass_;
    TiXmlElement* element_;
};
