#pragma once
// A scene's saved members and animation play states, described once in the order of its
// save element and walked three ways: writing them into the scene element, reading the
// members back (also when the game only asks every scene for its progress), and
// restoring the play states with fresh end callbacks. A saved game is outside input:
// bools read as non-zero, ints as their leading decimal digits held within the range the
// scene gives, floats in the "C" locale; a missing attribute reads as false or 0.
#include "engine/ui/hxRegisterCallback.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TiXmlElement;

class TSceneSave {
public:
    enum class Pass { Write, ReadMembers, ReadPlayStates };

    TSceneSave(Pass pass, TiXmlElement* sceneElement);
    ~TSceneSave();
    TSceneSave(const TSceneSave&) = delete;
    TSceneSave& operator=(const TSceneSave&) = delete;

    Pass GetPass() const { return pass_; }

    // In the Write pass, the bool member at that address is written as value, whatever it
    // holds.
    void WriteAs(const bool* member, bool value);

    void Bool(const char* name, bool& value);
    // Read values outside [low, high] are held at its ends.
    void Int(const char* name, int& value, int low, int high);
    void Float(const char* name, float& value);
    // Written through "%f" (six decimals); read as Float.
    void FixedFloat(const char* name, float& value);
    // A time: written as whole seconds, truncated; read as a float held within 0 and the
    // longest time a saved game may say.
    void Seconds(const char* name, float& value);
    // A float kept as a whole number: written truncated toward zero, read as an int held
    // within [low, high].
    void Whole(const char* name, float& value, int low, int high);
    // Text as it is; a missing attribute reads as empty.
    void Text(const char* name, std::string& value);

    // The play state of the animation at path, as the child element name. It is written
    // once the animation has been played; it is restored (resuming a running one at its
    // frame) with the callback onEnd makes, or none. Play states are restored by
    // RestorePlayStates in the order of their rank, then of their description; a running
    // one whose file cannot be loaded any more runs its callback at the next update, as a
    // missing animation that is played does.
    template <class Scene>
    void PlayState(const char* name, const char* path, Scene* scene, void (Scene::*onEnd)(void*), int rank = 0) {
        PlayState(name, path, pass_ == Pass::ReadPlayStates && onEnd ? hxMakeFunctor(scene, onEnd) : nullptr, rank);
    }
    void PlayState(const char* name, const char* path, int rank = 0) { PlayState(name, path, nullptr, rank); }

    // After the description, in the ReadPlayStates pass: the play states restored.
    void RestorePlayStates();

private:
    struct Restore {
        std::string name, path;
        std::unique_ptr<ThxFunctorBase> onEnd;
        int rank;
    };
    // Takes the callback.
    void PlayState(const char* name, const char* path, ThxFunctorBase* onEnd, int rank);
    void Resume(Restore& restore);

    Pass pass_;
    TiXmlElement* element_;
    std::vector<Restore> restores_;
    std::vector<std::pair<const bool*, bool>> writtenAs_;
};
