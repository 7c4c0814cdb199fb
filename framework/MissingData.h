#pragma once
// The missing-data report: every file, widget, animation, callback or picture name that
// the game looks up and does not find, each kept once, so that a run on the sample data
// shows what its manifests lack. Look-ups record always (a miss is rare and cheap); with
// the environment variable VESPERIN_MISSING_DATA=<file> the list is also written to that
// file when the program ends (an empty file when nothing was missing). Tests read it in
// process with MissingDataList.
#include <string>
#include <vector>

namespace Zestra {

enum class MissingKind { kFile, kWidget, kAnimation, kCallback, kImage };

// Safe from any thread. Ignored while the calling thread holds a QuietLookups.
void ReportMissing(MissingKind kind, const std::string& name);
// "<kind> <name>" lines ("file sounds\click.ogg", "widget Target_Back"), sorted.
std::vector<std::string> MissingDataList();
void ClearMissingData();

// Held around a probe for something optional (an alpha picture, a second file format),
// or around a look-up whose caller reports the miss under its own name.
class QuietLookups {
public:
    QuietLookups();
    ~QuietLookups();
    QuietLookups(const QuietLookups&) = delete;
    QuietLookups& operator=(const QuietLookups&) = delete;
};

} // namespace Zestra
