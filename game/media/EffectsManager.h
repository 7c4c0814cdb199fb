#pragma once
// The six screen effects (found, hint, nicely, sparks, little spark, second hint): each a
// small layout of engine widgets with one animation, played once centred on a point above
// the scene and hidden again when its animation ends. The manager holds no data of its own:
// the layouts and animations are the engine's. Scenes load the layouts when entered and
// keep the effects' play state in their saved state.
class TiXmlElement;

struct TEffectFiles {
    const char* layout;
    const char* animation;
};

constexpr int kEffectCount = 6;
extern const TEffectFiles EffectTable[kEffectCount];

class TEffectsManager {
public:
    // Effect 0 found, 1 hint, 2 nicely, 3 sparks, 4 little spark, 5 second hint.
    void Play(int index, int x, int y, int zOrder, int layer);
    // Loads the six layouts hidden on layer 12, and their animations.
    void LoadLayouts();
    // Every state switch: the running effects stop where they are; their widgets go with
    // the next state's layouts.
    void StopAll();
    // The element "EffectsManager" with the six play states, appended to the parent.
    void SaveState(TiXmlElement* parent);
    // Resumes the saved effects; nothing without the element.
    void LoadState(TiXmlElement* parent);
    // An effect's animation ended: its widgets are hidden.
    void OnAnimationEnd(void* sender);
};
