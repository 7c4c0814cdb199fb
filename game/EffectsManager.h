#pragma once
// The six screen effects (found, hint, nicely, sparks, little spark, second hint).
class TEffectsManager {
public:
    void StopAll() {}
};
