/*
 * Runs command lines through the application and checks what they change: the demo state and file,
 * the wide-screen switches, the program folder and the logical width. The command line text is
 * process-wide and is set just before each parse. Numbered demo files live in the application data
 * folder, which the tests point at a temporary folder. Unknown parameters end the process, so they
 * are tried in a child process.
 */
#include "framework/Utilities.h"
#include "platform/MessageBox.h"
#include "tests/framework/app/TestApp.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Message boxes written to standard error, where a death test can read them.
class StderrBoxes : public platform::MessageBoxService {
public:
    int Show(const std::string& caption, const std::string& text, unsigned) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return platform::IDOK;
    }
};

// The folder member is created before the constructor body uses it and removed after the
// destructor body, so the setting is cleared while the folder still exists.
struct DemoFolder {
    DemoFolder() {
        Zestra::SetAppDataFolder(dir.Path());
    }
    ~DemoFolder() { Zestra::SetAppDataFolder(""); }
    testing_support::TempDir dir;
};

} // namespace

// When both -play and -record are given, recording wins. A relative -demofile is placed in the
// data folder, while a path with a root or a drive is kept. In an empty folder the highest number
// is 0, so -recnum takes 1 and -playnum falls back to 0. Without the closing quote the whole line
// counts as the program path and no switch is seen.
TEST(CommandLine, Switches) {
    DemoFolder demos;
    const std::string data = demos.dir.Path();
    struct Case {
        const char* line;
        bool play, record, screensaver, w43, w169, w1610;
        std::string demoFile, programFolder;
    } cases[] = {
        {"\"game\" -play", true, false, false, false, false, false, "zestraapp.dmo", ""},
        {"\"game\" -record", false, true, false, false, false, false, "zestraapp.dmo", ""},
        {"\"game\" -play -record", false, true, false, false, false, false, "zestraapp.dmo", ""},
        {"\"game\" -recnum", false, true, false, false, false, false, data + "zestraapp1.dmo", ""},
        {"\"game\" -playnum", true, false, false, false, false, false, data + "zestraapp0.dmo", ""},
        {"\"game\" -demofile=my.dmo", false, false, false, false, false, false, data + "my.dmo", ""},
        {"\"game\" -demofile=/tmp/x.dmo", false, false, false, false, false, false, "/tmp/x.dmo", ""},
        {"\"game\" -demofile=C:\\x.dmo", false, false, false, false, false, false, "C:\\x.dmo", ""},
        {"\"game\" \"-demofile=my file.dmo\"", false, false, false, false, false, false, data + "my file.dmo", ""},
        {"\"game\" -demofile=\"my file.dmo\" -play", true, false, false, false, false, false, data + "my file.dmo",
         ""},
        {"\"game\" -screensaver", false, false, true, false, false, false, "zestraapp.dmo", ""},
        {"\"game\" -changedir=/opt/data/", false, false, false, false, false, false, "zestraapp.dmo", "/opt/data/"},
        {"\"game\" -4:3 -16:9 -16:10", false, false, false, true, true, true, "zestraapp.dmo", ""},
        {"\"game\" -editor -screen105 -screensaver", false, false, true, false, false, false, "zestraapp.dmo", ""},
        {"game -play", true, false, false, false, false, false, "zestraapp.dmo", ""},
        {"\"game -play", false, false, false, false, false, false, "zestraapp.dmo", ""}, // unterminated path
        {"\"game\"", false, false, false, false, false, false, "zestraapp.dmo", ""},
    };
    for (const Case& c : cases) {
        // A new application for each case keeps switches from one line out of the next.
        TestApp app;
        platform::SetCommandLineText(c.line);
        // Cleared so that only -changedir can fill it.
        app.mConfig.programFolder = "";
        app.ParseCommandLine();
        EXPECT_TRUE(app.Options().commandLineParsed);
        EXPECT_EQ(app.Demo().PlayingBack(), c.play) << c.line;
        EXPECT_EQ(app.Demo().Recording(), c.record) << c.line;
        EXPECT_EQ(app.Options().screenSaverMode, c.screensaver) << c.line;
        EXPECT_EQ(app.Options().wide43, c.w43) << c.line;
        EXPECT_EQ(app.Options().wide169, c.w169) << c.line;
        EXPECT_EQ(app.Options().wide1610, c.w1610) << c.line;
        EXPECT_EQ(app.Demo().FileName(), c.demoFile) << c.line;
        EXPECT_EQ(app.mConfig.programFolder, c.programFolder) << c.line;
        app.Demo().SetRecording(false); // no demo file for a recording that never ran
    }
}

// The expected text joins the caption and message the way the box class above prints them, and the
// process must end with code 1.
TEST(CommandLineDeathTest, UnknownParameterIsFatal) {
    const char* lines[] = {
        "\"game\" -bogus",
        "\"game\" -playnum 2",  // a value after a blank is a second parameter
        "\"game\" -Play",       // names are case-sensitive
    };
    const char* names[] = {"-bogus", "2", "-Play"};
    for (int i = 0; i < 3; ++i) {
        // The block runs in the child process, so the message box service of the test itself is
        // untouched and needs no reset.
        EXPECT_EXIT(
            {
                StderrBoxes boxes;
                platform::SetMessageBoxService(&boxes);
                TestApp app;
                platform::SetCommandLineText(lines[i]);
                app.ParseCommandLine();
            },
            testing::ExitedWithCode(1), std::string("FATAL ERROR: Invalid command line parameter: ") + names[i]);
    }
}

// Without a switch the width follows x = 768 * screen width / screen height: 1680 x 1050 gives
// 1228.8 and widens to 1280, while 1280 x 1024 gives 960 and stays at 1024. A switch decides
// regardless of the screen; -4:3 and -16:10 each win over -16:9.
TEST(CommandLine, WideScreenWidth) {
    struct Case {
        const char* line;
        int screenW, screenH, logicalW, logicalH, width;
    } cases[] = {
        {"\"g\" -16:10", 1024, 768, 1024, 768, 1280},
        {"\"g\" -16:9", 1024, 768, 1024, 768, 1360},
        {"\"g\" -16:9 -16:10", 1024, 768, 1024, 768, 1280},
        {"\"g\"", 1680, 1050, 1024, 768, 1280}, // x = 1228.8
        {"\"g\"", 1920, 1080, 1024, 768, 1280}, // x = 1365.3: 1280 too
        {"\"g\"", 1280, 1024, 1024, 768, 1024}, // x = 960
        {"\"g\"", 1024, 768, 1024, 768, 1024},
        {"\"g\" -4:3 -16:9", 1920, 1080, 1024, 768, 1024},
        {"\"g\" -16:10", 1024, 768, 800, 600, 800}, // only a 1024 x 768 game widens
    };
    for (const Case& c : cases) {
        TestApp app;
        // The screen size and logical size must be in place before the check, which also needs the
        // parsed switches.
        app.Headless().screenWidth = c.screenW;
        app.Headless().screenHeight = c.screenH;
        app.mConfig.width = c.logicalW;
        app.mConfig.height = c.logicalH;
        platform::SetCommandLineText(c.line);
        app.ParseCommandLine();
        app.CheckWideScreen();
        EXPECT_EQ(app.mConfig.width, c.width) << c.line << " " << c.screenW << "x" << c.screenH;
    }
}

// The scan returns the highest number in use, here 9. Counting the .txt file would make it 12.
TEST(CommandLine, DemoFilesAreNumberedInTheApplicationDataFolder) {
    DemoFolder demos;
    testing_support::TempDir& dir = demos.dir;
    for (int n : {3, 4, 7, 9})
        dir.Write("zestraapp" + std::to_string(n) + ".dmo", "x");
    dir.Write("zestraapp.dmo", "x");     // no number
    dir.Write("zestraapp12.txt", "x");   // another kind of file
    dir.Write("other5.dmo", "x");

    TestApp app;
    EXPECT_EQ(app.ScanDemoFiles("zestraapp", 5, true), 9); // four files, keep five: nothing deleted
    EXPECT_TRUE(dir.Exists("zestraapp3.dmo"));

    platform::SetCommandLineText("\"g\" -playnum");
    app.ParseCommandLine();
    EXPECT_EQ(app.Demo().FileName(), dir.Path() + "zestraapp9.dmo");
    // Counts back from the newest: 9 - 2 + 1 = 8. The name is built from the number alone, since
    // file 8 does not exist yet.
    platform::SetCommandLineText("\"g\" -playnum=2");
    app.ParseCommandLine();
    EXPECT_EQ(app.Demo().FileName(), dir.Path() + "zestraapp8.dmo"); // the number before the newest

    // Files 3, 4, 7, 8 and 9 now exist. Removing 3 makes room for the new recording, which takes
    // the next number, 10.
    dir.Write("zestraapp8.dmo", "x");
    platform::SetCommandLineText("\"g\" -recnum");
    app.ParseCommandLine(); // five files, keep five: the smallest number goes
    EXPECT_FALSE(dir.Exists("zestraapp3.dmo"));
    EXPECT_TRUE(dir.Exists("zestraapp4.dmo"));
    EXPECT_EQ(app.Demo().FileName(), dir.Path() + "zestraapp10.dmo");
    EXPECT_TRUE(app.Demo().Recording());

    // A smaller number to keep removes more, so 4, now the lowest, goes as well.
    platform::SetCommandLineText("\"g\" -recnum=2");
    app.ParseCommandLine();
    EXPECT_FALSE(dir.Exists("zestraapp4.dmo"));
    // No matching file gives 0, which is why a first numbered recording gets 1.
    EXPECT_EQ(app.ScanDemoFiles("nothing", 1, true), 0);
}
