// The application object's command line, wide-screen width choice, demo file numbering
// and string table.
#include "framework/Utilities.h"
#include "framework/app/CommandLine.h"
#include "framework/app/ZestraAppBase.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/WindowService.h"

#include <cmath>
#include <cstdlib>
#include <set>

namespace Zestra {

// Runs the switches found on the process command line, then marks parsing as done even when there
// were none. From that point PlaybackRequested trusts the demo state instead of scanning the
// switches itself.
void ZestraAppBase::ParseCommandLine() {
    const std::string arguments = CommandLineParameterText(platform::GetCommandLineA());
    if (!arguments.empty())
        SplitCommandLinePairs(arguments);
    mOptions.commandLineParsed = true;
}

// Applies the switches in the order they come, so where two set the same state or file name, the
// later one wins.
void ZestraAppBase::SplitCommandLinePairs(const std::string& text) {
    for (const CommandLineParameter& parameter : SplitCommandLineParameters(text))
        HandleCommandLineParameter(parameter.name, parameter.value);
}

bool ZestraAppBase::PlaybackRequested() {
    if (mOptions.commandLineParsed)
        return mDemo.PlayingBack();
    // Settings load before the command line is parsed: the switches are looked at
    // without acting on them. The last of the demo switches wins, as in parsing.
    bool playing = mDemo.PlayingBack();
    for (const CommandLineParameter& parameter : CommandLineParameters(platform::GetCommandLineA())) {
        if (parameter.name == "-play" || parameter.name == "-playnum")
            playing = true;
        else if (parameter.name == "-record" || parameter.name == "-recnum")
            playing = false;
    }
    return playing;
}

// Matches names exactly and case-sensitively, apart from the "-screen" test. "-editor" and names
// containing "-screen" are accepted without effect; an unknown name shows a popup and exits with
// code 1.
void ZestraAppBase::HandleCommandLineParameter(const std::string& name, const std::string& value) {
    // Demo files are numbered, recorded and played in one folder, the application-data folder.
    if (name == "-play") {
        mDemo.SetPlayingBack(true);
        mDemo.SetRecording(false);
    } else if (name == "-recnum") {
        // A missing or non-numeric value gives 0 from atoi, and so the default of 5.
        int keep = std::atoi(value.c_str());
        if (keep <= 0)
            keep = 5;
        // With files 3 to 7 and keep 5, the scan removes file 3 and returns 7, so the recording
        // becomes number 8 and five files remain.
        int number = ScanDemoFiles(mDemo.BaseName(), keep, true) + 1;
        mDemo.SetFileName(InAppDataFolder(mDemo.BaseName() + std::to_string(number) + ".dmo"));
        mDemo.SetRecording(true);
        mDemo.SetPlayingBack(false);
    } else if (name == "-playnum") {
        // The value counts back from the highest number, with 1 (or no value) meaning the newest.
        // If the highest is 7, "-playnum 3" gives k = 2 and selects file 5.
        int k = std::atoi(value.c_str()) - 1;
        if (k < 0)
            k = 0;
        int number = ScanDemoFiles(mDemo.BaseName(), k, false) - k;
        mDemo.SetFileName(InAppDataFolder(mDemo.BaseName() + std::to_string(number) + ".dmo"));
        mDemo.SetPlayingBack(true);
        mDemo.SetRecording(false);
    } else if (name == "-record") {
        mDemo.SetRecording(true);
        mDemo.SetPlayingBack(false);
    } else if (name == "-demofile") {
        mDemo.SetFileName(InAppDataFolder(value));
    } else if (name == "-screensaver") {
        // This exact test has to precede the "-screen" substring test below, which would otherwise
        // swallow the switch.
        mOptions.screenSaverMode = true;
    } else if (name == "-changedir") {
        mConfig.programFolder = value;
    } else if (name == "-editor") {
    } else if (name == "-4:3") {
        mOptions.wide43 = true;
    } else if (name == "-16:9") {
        mOptions.wide169 = true;
    } else if (name == "-16:10") {
        mOptions.wide1610 = true;
    } else if (name.find("-screen") != std::string::npos) {
    } else {
        ShowFatalPopup(GetString("INVALID_COMMANDLINE_PARAM", "Invalid command line parameter: ") + name);
        ExitProgram(1);
    }
}

// Adjusts only a 1024x768 configuration, and only its width. "-4:3" blocks any change, and
// "-16:10" wins over "-16:9".
void ZestraAppBase::CheckWideScreen() {
    if (mConfig.width != 1024 || mConfig.height != 768 || mOptions.wide43)
        return;
    if (mOptions.wide1610) {
        mConfig.width = 1280;
    } else if (mOptions.wide169) {
        mConfig.width = 1360;
    } else {
        int cy = Window().ScreenHeight(), cx = Window().ScreenWidth();
        if (cy <= 0)
            return;
        // Screen width scaled to a height of 768: 1920x1200 gives 1228.8, within 60 of 1280, so
        // the width becomes 1280; 1280x1024 gives 960 and stays at 1024.
        float x = 768.0f / float(cy) * float(cx);
        if (std::fabs(x - 1280.0f) < 60.0f || std::fabs(x - 1360.0f) < 60.0f)
            mConfig.width = 1280;
    }
}

// Returns the highest demo number in the folder, or 0 if there is none. The keep count matters
// only when deleteOldest is set, and at most one file is removed per call.
int ZestraAppBase::ScanDemoFiles(const std::string& baseName, int keep, bool deleteOldest) {
    std::string folder = GetAppDataFolder();
    std::set<int> numbers;
    for (const platform::FolderEntry& entry : platform::ListFolder(folder.empty() ? "." : folder)) {
        // The base name, a number, anything, ".dmo".
        const std::string& n = entry.name;
        // The length test comes first so that the substr calls here and below cannot start out of
        // range or underflow.
        if (entry.isFolder || n.size() < baseName.size() + 4 || n.compare(0, baseName.size(), baseName) != 0 ||
            !platform::NamesEqualNoCase(n.substr(n.size() - 4), ".dmo"))
            continue;
        std::string rest = n.substr(baseName.size(), n.size() - 4 - baseName.size());
        size_t digits = (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) ? 1 : 0;
        size_t first = digits;
        // Stopping at nine digits keeps the number within int range for atoi.
        while (digits < rest.size() && digits - first < 9 && rest[digits] >= '0' && rest[digits] <= '9')
            ++digits;
        if (digits == first)
            continue;
        numbers.insert(std::atoi(rest.substr(0, digits).c_str()));
    }
    if (numbers.empty())
        return 0;
    // The set is sorted, so its first entry is the lowest number, which counts as the oldest.
    if (deleteOldest && int(numbers.size()) >= keep)
        platform::RemoveFile(folder + baseName + std::to_string(*numbers.begin()) + ".dmo");
    return *numbers.rbegin();
}

// An unknown id yields the caller's default text, so lookups work before the table is filled.
std::string ZestraAppBase::GetString(const std::string& id, const std::string& defaultText) {
    auto it = mStringTable.find(id);
    return it == mStringTable.end() ? defaultText : WStringToString(it->second);
}

// Replaces any text already stored under the id.
void ZestraAppBase::SetString(const std::u16string& text, const std::string& id) { mStringTable[id] = text; }

} // namespace Zestra
