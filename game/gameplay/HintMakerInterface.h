#pragma once
// What the hint button asks of the current scene.
class THintMakerInterface {
public:
    // True when a hint was shown.
    virtual bool MakeHint() = 0;

protected:
    ~THintMakerInterface() = default;
};
