#pragma once
// The happy paths of the first chapter's scenes, kept as data: lists of driver
// steps that each scene's tests play and the chapter's end-to-end run plays
// again in story order. A step may carry a mark; the player of a path reports
// each marked step once it has run, so a test checks the game at the points it
// names.
#include <functional>
#include <string>
#include <vector>

namespace testing_support {
class GameDriver;
}

namespace chapter1 {

// The game states of the chapter's scenes, and of the later scenes it leads to.
enum State : int {
    kScreen01 = 7,
    kScreen01P1,
    kScreen02,
    kScreen02H1,
    kScreen03,
    kScreen04,
    kScreen04P1,
    kScreen05,
    kScreen05P1,
    kScreen05P2,
    kScreen05H1,
    kScreen06,
    kScreen06P1,
    kScreen07,
    kScreen07P1,
    kScreen07H1,
    kScreen13 = 33,
    kScreen20 = 45,
};

struct DriverStep {
    enum Kind {
        kEnter,      // the game state `number`, as the main menu's Play enters it
        kClick,      // a press and release at the centre of `widget`
        kRightClick, // the right button at the centre of `widget`
        kMoveTo,     // the pointer onto `widget`
        kPickUp,     // the inventory item `widget` taken into the hand
        kDropOn,     // the held item used on `widget`
        kDrag,       // from `widget` to `target`
        kAdvance,    // the clock moved on `number` milliseconds
        kUntilState, // updates until the game state is `number` (a failure after 30
                     // s)
        kKey,        // the virtual key `number` pressed and let go
    };
    Kind kind = kAdvance;
    std::string widget, target;
    int number = 0;
    std::string mark;

    // The same step with a mark.
    DriverStep Marked(std::string name) const {
        DriverStep step = *this;
        step.mark = std::move(name);
        return step;
    }
    std::string Describe() const;
};
using DriverPath = std::vector<DriverStep>;

DriverStep Enter(int state);
DriverStep Click(std::string widget);
DriverStep RightClick(std::string widget);
DriverStep MoveTo(std::string widget);
DriverStep PickUp(std::string item);
DriverStep DropOn(std::string widget);
DriverStep Drag(std::string from, std::string to);
DriverStep Advance(int ms);
DriverStep UntilState(int state);
DriverStep Key(int virtualKey);
// The inventory item taken and used on the widget.
DriverPath Carry(const std::string& item, const std::string& widget);
// The paths one after the other.
DriverPath Join(std::initializer_list<DriverPath> paths);

// Plays the steps in order; onMark runs after each marked step with its mark. A
// step that cannot run (a missing widget, a state not reached) fails the test
// and names it.
void PlayPath(testing_support::GameDriver& game, const DriverPath& path,
              const std::function<void(const std::string& mark)>& onMark = nullptr);

// ---- the first location (state 7) ----
// What the player answers to the tutorial's offer at the end of the demonic
// cart: at difficulty 1 it is offered, at 2 and 3 it is not.
enum class Tutorial { kAccept, kDecline, kNotOffered };
// From the first fade-in: the colonel walks in and tells his story, the demonic
// cart passes, and the tutorial's offer is answered.
DriverPath Screen01Opening(Tutorial answer);
// After the opening with the tutorial accepted: its ten steps, each marked
// "step N" once shown, to the camp (state 9).
DriverPath Screen01TutorialToCamp();
// After the opening without the tutorial: the wheel taken and put back on the
// cart in close-up 2, which closes by itself; the cart rolls aside.
DriverPath Screen01SetTheWheel();
// Once the way is free: close-up 3's chest, into the arrow board (state 8).
DriverPath Screen01ToChest();
// Once the way is free: to the camp (state 9).
DriverPath Screen01ToCamp();
// With the slingshot held in the inventory: the teapot shot down and taken.
DriverPath Screen01Teapot();
// With the wooden bars held in the inventory: the ladder mended in close-up 1,
// up the hill (state 45).
DriverPath Screen01ToHill();

} // namespace chapter1
