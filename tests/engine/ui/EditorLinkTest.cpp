/*
 * Runs the engine together with an editor loaded from a shared library, and without one. Key
 * events sent through the manager make the test editor create a widget, select it or hold back
 * property writes, and its log, read through an exported function, tells what it heard. The second
 * test checks that a failed start leaves no hook and that property events still reach their
 * widget.
 */
#include "tests/engine/ui/EngineUiFixture.h"

#include "platform/Folders.h"
#include "platform/SharedLibrary.h"
#include "tests/support/TestSupport.h"

namespace {

class EditorLink : public EngineUi {
protected:
    // What the test editor heard so far.
    std::string EditorLog() {
        // Opening a library that is already loaded normally yields the same module, and so the log
        // of the running editor. The text is copied into the returned string before library goes
        // out of scope.
        platform::SharedLibrary library;
        if (!library.Open(platform::ExecutableFolder() + HX_EDITOR_LIBRARY))
            return "(not loadable)";
        auto log = reinterpret_cast<const char* (*)()>(library.Symbol("TestEditorLog"));
        return log ? log() : "(no log)";
    }
};

TEST_F(EditorLink, TheEditorStartsAndTalksThroughEvents) {
    // The fixture started the engine without an editor and put in its own hook, so the engine is
    // started anew with the editor on.
    hxShutdown();
    hxInit(app.get(), true);
    ASSERT_NE(g_pHxManager->EditorHook(), nullptr);
    EXPECT_TRUE(g_pHxManager->EditorMode());
    std::string log = EditorLog();
    // rfind from position 0 can match only at the front, so this tests for a prefix.
    EXPECT_EQ(log.rfind("start ", 0), 0u) << log;
    EXPECT_NE(log.find("class Probe;class Screen;"), std::string::npos) << log;

    // A key the game passes on makes the editor create a widget through event 1.
    hxKeyEvent key;
    key.code = hxEvKeyDown;
    key.key = 'N';
    key.ctrl = key.alt = 0;
    // The answer 1 means the key was taken.
    EXPECT_EQ(g_pHxManager->SendEvent(&key, hxDeliverEverything, nullptr), 1);
    TestWidget* made = Find("fromEditor");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(EditorLog().find("created;"), std::string::npos);

    key.key = 'S';
    g_pHxManager->SendEvent(&key, hxDeliverEverything, nullptr);
    EXPECT_TRUE(made->editorSelected);
    made->SetPropertyByName("Text", "abc", 0);
    log = EditorLog();
    EXPECT_NE(log.find("selected fromEditor;"), std::string::npos) << log;
    EXPECT_NE(log.find("changed fromEditor.Text ->abc;"), std::string::npos) << log;

    // The editor may take property writes for itself.
    key.key = 'B';
    g_pHxManager->SendEvent(&key, hxDeliverEverything, nullptr);
    hxSetPropertyEvent set;
    set.code = hxEvSetProperty;
    set.property = "Count";
    set.value = "3";
    set.setFlags = 0;
    g_pHxManager->SendEvent(&set, hxDeliverTarget, "fromEditor");
    // The write was sent to the widget by name, but the editor took it after 'B', so count keeps
    // its 0.
    EXPECT_EQ(made->count, 0);
}

TEST_F(EditorLink, WithoutTheLibraryTheGameRunsOn) {
    testing_support::TempDir empty;
    // SetUp installed the recording hook; without clearing it the null checks below would say
    // nothing about StartEditor.
    g_pHxManager->SetEditorHook(nullptr);
    g_pHxManager->SetEditorMode(true);
    EXPECT_FALSE(g_pHxManager->StartEditor(empty.Path()));
    EXPECT_EQ(g_pHxManager->EditorHook(), nullptr);
    // A file of that name that is no library changes nothing either.
    empty.Write(HX_EDITOR_LIBRARY, "not a library");
    EXPECT_FALSE(g_pHxManager->StartEditor(empty.Path()));
    EXPECT_EQ(g_pHxManager->EditorHook(), nullptr);
    TestWidget* w = Make("w");
    hxSetPropertyEvent set;
    set.code = hxEvSetProperty;
    set.property = "Count";
    set.value = "3";
    set.setFlags = 0;
    g_pHxManager->SendEvent(&set, hxDeliverTarget, "w");
    // With no hook in the way, the same event that the editor took in the test above now sets the
    // count.
    EXPECT_EQ(w->count, 3);
}

} // namespace
