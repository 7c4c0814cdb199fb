#pragma once
// What the island shows, as a pure rule of the progress of its two sub-scenes: the vines
// (the shrubs, then the tree felled) and the chest on the sand.
struct TIslandView {
    bool searchSparkle = false, vinesSparkle = false;   // "Particle_Screen_10_h1", "Particle_Screen_10_p1"
    bool searchEntrance = false, vinesEntrance = false; // "Target_Screen_10_h1", "Target_Screen_10_p1"
    bool shrubs = false, tree = false, treeFallen = false, spade = false;
};

// difficulty 1 to 3 (sparkles only at 1); searchHasWork: the chest's scene has open work
// from the island; progress words of the vines and of the chest's scene, 0 to 3.
TIslandView IslandView(int difficulty, bool searchHasWork, int vinesProgress, int searchProgress);
