/*
 * Checks a process-wide table of named callbacks: functors are registered under a string, run
 * through that string with an untyped sender, and removed again. The table outlives a test, so the
 * names must be gone when a test ends, either by Unregister or by a hxCallbackNames member. A
 * leftover would win over the next registration of the same name. The small classes here write
 * down the calls that reach them.
 */
#include "engine/ui/hxRegisterCallback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Listener {
    virtual ~Listener() = default;
    int listened = 0;
};

// Several bases: the callback's object pointer needs adjusting.
class Scene : public Listener {
public:
    explicit Scene(std::string tag) : tag_(std::move(tag)) {}
    virtual ~Scene() = default;
    // A non-null sender must point to a std::string, as the cast is unchecked; tag "one" with
    // sender "s" gives "one:s".
    void Click(void* sender) { calls.push_back(tag_ + ":" + (sender ? *static_cast<std::string*>(sender) : "null")); }
    // Removes its own name first and only then touches members, so the rest of the body runs after
    // the entry has gone.
    void Leave(void*) { hxRegisterCallback::Unregister("Leave"); calls.push_back(tag_ + " left"); }
    std::vector<std::string> calls;

private:
    std::string tag_;
};

struct Audible {
    virtual ~Audible() = default;
    int volume = 0;
};

// Audible comes first, so the Scene part normally lies at another address than the Panel itself.
class Panel : public Audible, public Scene {
public:
    Panel() : Scene("panel") {
        // The cast hands over the Scene part to match the Scene member; the next name binds the
        // whole Panel.
        names.Add("PanelClick", static_cast<Scene*>(this), &Scene::Click);
        names.Add("PanelLeave", this, &Panel::Close);
    }
    void Close(void*) { ++closed; }
    int closed = 0;
    hxCallbackNames names; // last: unregisters before the rest goes
};

} // namespace

TEST(NamedCallbacks, TheFirstRegistrationOfANameWins) {
    Scene one("one"), two("two");
    std::string sender = "s";
    hxRegisterCallback::Register("A", hxMakeFunctor(&one, &Scene::Click));
    hxRegisterCallback::Register("A", hxMakeFunctor(&two, &Scene::Click)); // dropped and deleted
    hxRegisterCallback::Run("A", &sender);
    EXPECT_EQ(one.calls, std::vector<std::string>{"one:s"});
    EXPECT_TRUE(two.calls.empty());

    hxRegisterCallback::Unregister("A");
    hxRegisterCallback::Register("A", hxMakeFunctor(&two, &Scene::Click));
    hxRegisterCallback::Run("A", nullptr);
    EXPECT_EQ(two.calls, std::vector<std::string>{"two:null"});
    hxRegisterCallback::Unregister("A");
    EXPECT_EQ(hxRegisterCallback::GetMap().count("A"), 0u);
}

TEST(NamedCallbacks, EmptyUnknownAndOtherCaseNamesDoNothing) {
    Scene one("one");
    hxRegisterCallback::Register("Click", hxMakeFunctor(&one, &Scene::Click));
    hxRegisterCallback::Run("", nullptr);
    // Lookup is case-sensitive: "click" does not find "Click".
    hxRegisterCallback::Run("click", nullptr);
    hxRegisterCallback::Run("Nobody", nullptr);
    hxRegisterCallback::Unregister("Nobody");
    EXPECT_TRUE(one.calls.empty());
    hxRegisterCallback::Unregister("Click");
}

TEST(NamedCallbacks, ACallbackMayUnregisterItsOwnName) {
    Scene one("one");
    hxRegisterCallback::Register("Leave", hxMakeFunctor(&one, &Scene::Leave));
    hxRegisterCallback::Run("Leave", nullptr); // its functor lives until the run is over
    EXPECT_EQ(one.calls, std::vector<std::string>{"one left"});
    hxRegisterCallback::Run("Leave", nullptr);
    EXPECT_EQ(one.calls.size(), 1u);
}

TEST(NamedCallbacks, AnObjectsNamesLeaveWithItAndReachItsOwnBases) {
    {
        Panel panel;
        std::string sender = "x";
        hxRegisterCallback::Run("PanelClick", &sender);
        hxRegisterCallback::Run("PanelLeave", nullptr);
        EXPECT_EQ(panel.calls, std::vector<std::string>{"panel:x"});
        EXPECT_EQ(panel.closed, 1);
    }
    EXPECT_EQ(hxRegisterCallback::GetMap().count("PanelClick"), 0u);
    EXPECT_EQ(hxRegisterCallback::GetMap().count("PanelLeave"), 0u);
    hxRegisterCallback::Run("PanelClick", nullptr); // gone: nothing
}

TEST(NamedCallbacks, AnObjectLeavesANameItDidNotGetToItsOwner) {
    Panel first;
    {
        // When second goes, its names member must leave alone the entries it failed to get, or the
        // run below would not reach first.
        Panel second; // both ask for the same names: the first keeps them
    }
    hxRegisterCallback::Run("PanelLeave", nullptr);
    EXPECT_EQ(first.closed, 1);
}
