#pragma once
// A keyframe animation of engine-widget properties: tracks named "widget|property",
// played at 30 frames per second on the pausable game clock, with an end callback that
// it owns and runs once. Frames are shown by sending each track's value as text to its
// widget (event 14). Loaded from and saved to "AnimationContainer" XML files; its play
// state goes into saved games.
#include "engine/anim/AnimationTrack.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ThxFunctorBase;
class TiXmlElement;
struct hxEvent;

// One point of a widget's animated path, for the editor's overlay.
struct MotionPathPoint {
    int x;
    int y;
    bool atKey;
    bool hold;
};

class AnimationContainer {
public:
    // The length of one frame in seconds, as the timing uses it.
    static constexpr float kFrameSeconds = 0.033333335f;

    AnimationContainer();
    // Deletes the end callback without running it.
    ~AnimationContainer();
    AnimationContainer(const AnimationContainer&) = delete;
    AnimationContainer& operator=(const AnimationContainer&) = delete;

    // Replaces the tracks and ranges with the file's. A failed load leaves no tracks and
    // the ranges as they were.
    bool LoadFromFile(const char* path);
    bool SaveToFile(const char* path) const;

    // Takes the callback (null: none), drops the old one unrun and shows startFrame now.
    // startFrame after endFrame is not refused: the next update then shows endFrame and
    // ends the play (a looping play shows endFrame on every update).
    void Play(int startFrame, int endFrame, bool loop, ThxFunctorBase* endCallback);
    void PlayTotalRange(bool loop, ThxFunctorBase* endCallback);
    // Stops; the end callback is deleted unrun.
    void Stop();
    // time: game-clock seconds. A non-looping play that passes its last frame stops and
    // runs its callback with a pointer to a word holding this container as the sender;
    // the callback may play, stop or release this container.
    void Update(float time);
    void SetFrame(int frame, int milliseconds, bool apply);
    // Adds a key (flags 0) unless the frame already has one, making the track (linear)
    // when needed.
    void SetKey(const char* propertyName, const char* widgetName, int propertyType, int frame, const char* valueText);
    // Forgets every track and the frame shown, to be filled anew; the ranges stay.
    void ClearTracks();

    void SaveState(const char* elementName, TiXmlElement* parent) const;
    // Takes the callback in every case; resumes at the saved frame (the speed factor
    // does not enter). Saved frames are held within the frames the animation spans, and a
    // running play's frame within that play.
    void LoadState(const char* elementName, TiXmlElement* parent, ThxFunctorBase* endCallback);

    void CollectMotionPath(const char* widgetName, std::vector<MotionPathPoint>& points);
    // The editor's operations on its current container; always 0.
    int HandleEditorEvent(hxEvent* event);
    void PostRanges() const;

    bool IsPlaying() const { return !bPaused; }
    bool HasEndCallback() const { return endCallback != nullptr; }
    const std::map<std::string, AnimationTrack>& Tracks() const { return tracks; }

    float m_fCurrentFrame = 0;
    int currentFrame = -1;
    bool bPaused = true;
    bool bLoop = false;
    int startFrame = 0;
    int endFrame = 0;
    float startTime = 0;
    int workingStart = 0, workingEnd = 100;
    int totalStart = 0, totalEnd = 100;
    float speedFactor = 1.0f;
    // The registry's key text; null for the editor's container.
    const char* name = nullptr;
    bool bRealTime = true;
    // Plays for a file that could not be loaded (hxAnimationRegistry::PlayAnimation).
    bool standIn = false;

private:
    std::map<std::string, AnimationTrack> tracks;
    std::unique_ptr<ThxFunctorBase> endCallback;
    bool applying = false;
    bool stepping_ = false; // a running play's update shows the frame

    // The frames the animation spans: its two ranges, its keys and its present play.
    void FrameExtent(int& first, int& last) const;
    // The tracks an editor record names: one, or every track of the widget for "*".
    std::vector<std::map<std::string, AnimationTrack>::iterator> EditedTracks(const char* widget,
                                                                             const char* property, bool* all);
    void RecordPropertyChange(hxEvent* event);
    void DeleteKeys(hxEvent* event);
    void InsertTime(hxEvent* event);
    void DeleteTime(hxEvent* event);
    void SetController(hxEvent* event);
    void SetHoldKey(hxEvent* event, bool hold);
    void ListKeys(hxEvent* event);
    void SelectKeys(hxEvent* event);
    void MoveSelectedKeys(int delta);
    void RemoveEmptyTracks();
};

// Event 14 to the track's widget; a name without "|" reaches nobody.
void SendTrackValue(const char* valueText, const char* trackName, bool atKey, int keyFlags);
// The same for a number (textForm: hxNumberText), written to the widget as a number unless
// the editor, which may take the event, is there.
void SendTrackNumber(double number, int textForm, const char* trackName, bool atKey, int keyFlags);
// Event 31 to everyone.
void PostAnimationChanged();
