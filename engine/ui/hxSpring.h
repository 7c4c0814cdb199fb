#pragma once
// A damped spring for smooth movements: the owner sets the target (and position,
// stiffness, damping) and calls Update every frame. Critically damped by default, and
// with stopAtTarget it never overshoots.
struct hxSpring {
    hxSpring();
    // Integrates at most 0.1 s in steps of 0.01 s.
    void Update(float dt);

    float stiffness;
    float damping;
    float position = 0;
    float target = 0;
    float velocity = 0;
    float positionTolerance = 0.001f;
    float velocityTolerance = 1e10f;
    bool stopAtTarget = true;
};
