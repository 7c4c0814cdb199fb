#pragma once
// The difficulty dialog before a new game, and the game's difficulty level.
class TDifficulty {
public:
    void Show() {}

    // 0 until chosen, then 1 to 3.
    int m_iDifficulty = 0;
};
