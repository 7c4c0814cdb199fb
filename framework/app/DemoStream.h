#pragma once
// A demo: the recorded seed, length and markers, and the bit stream of messages, each at
// the update it happened. This is the one place that knows the stream's format: the
// message types, their payloads and the file around them. The application decides what
// to record and how to act on what is replayed.
#include "framework/Buffer.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Zestra {

// Types of the messages that are not mouse messages (5 bits in the stream).
enum class DemoMessage : int {
    AbsoluteMove = 0,
    Activation = 1,
    Minimised = 2,
    KeyDown = 3,
    KeyUp = 4,
    Character = 5,
    Close = 6,
    MouseEntered = 7,
    MouseLeft = 8,
    LoadingDone = 9,
    RegistryRead = 11,
    RegistryWrite = 12,
    ValueSync = 18,
    Wheel = 21,
    Display = 23,
    Filler = 31,
};

// A replayed message with its payload read. Pointer moves and buttons carry the replayed
// position after the message.
struct DemoEvent {
    enum Kind {
        PointerMoved,
        PointerButton,
        Activation,   // flag: active
        Minimised,    // flag: minimised
        KeyDown,      // value: virtual key
        KeyUp,        // value: virtual key
        Character,    // value: character
        Close,
        MouseEntered,
        MouseLeft,
        LoadingDone,
        Wheel,        // value: signed steps
        Display,      // flag: windowed, value: refresh rate
        Ignored,      // a type nothing writes
    };
    Kind kind = Ignored;
    int x = 0, y = 0;
    int button = 0;   // the pointer button code
    bool pressed = false;
    bool flag = false;
    int value = 0;
};

using DemoMarkers = std::vector<std::pair<std::string, int>>;

class DemoStream {
public:
    // The stream reads the update count and the shutting-down flag of its application.
    DemoStream(const int& updateCount, const std::atomic<bool>& shuttingDown);

    // ---- mode ----
    bool Recording() const { return recording_; }
    bool PlayingBack() const { return playingBack_; }
    void SetRecording(bool on) { recording_ = on; }
    void SetPlayingBack(bool on) { playingBack_ = on; }
    // The user closed the window during a playback: readers get nothing from then on.
    bool Aborted() const { return aborted_; }
    void Abort() { aborted_ = true; }
    // Messages are written while recording and not shutting down.
    bool Writing() const { return recording_ && !shuttingDown_; }
    // Values are read from the stream while playing back and not aborted.
    bool Reading() const { return playingBack_ && !aborted_; }

    // ---- the file ----
    const std::string& BaseName() const { return baseName_; }
    void SetBaseName(const std::string& name) { baseName_ = name; }
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& name) { fileName_ = name; }
    // Reads the whole file; the error text says why not. Takes the seed, the markers
    // (appended), the recorded length and the stream.
    bool ReadFile(const std::string& productVersion, std::string& error);
    // Writes the file with the update count as its length; false when it cannot.
    bool WriteFile(const std::string& productVersion) const;

    uint32_t Seed() const { return seed_; }
    void SetSeed(uint32_t seed) { seed_ = seed; }
    int Length() const { return length_; }
    const DemoMarkers& Markers() const { return markers_; }
    void SetMarkers(const DemoMarkers& markers) { markers_ = markers; }
    // Bits in the stream.
    int32_t BitCount() const { return stream_.bitCount; }

    // ---- recording ----
    // Each writes a whole message at the current update (nothing while not Writing).
    void RecordMessage(DemoMessage type); // a message without payload
    void RecordActivation(bool active);
    void RecordMinimised(bool minimised);
    void RecordKey(bool down, int virtualKey);
    void RecordCharacter(int character);
    void RecordWheel(int steps);
    void RecordDisplay(bool windowed, int refreshRate);
    // A pointer message at a position in application coordinates, with its button
    // (kNoPointerButton for a move); positions are kept in 12-bit signed fields.
    void RecordPointer(int x, int y, int button, bool pressed);
    void RecordRegistryWrite(bool ok);
    void RecordRegistryRead(bool ok, uint32_t type, const void* data, uint32_t size);
    void RecordValue(const Buffer& value);

    // ---- playback ----
    // The next message due at the current update, its payload read; false when none is
    // due, the stream ended, or the message is a value waiting for its own reader.
    bool NextDue(DemoEvent& event);
    // The values' own readers: the message's header when not read yet, then the payload.
    bool ReadRegistryWrite();
    // Delivers at most size bytes (the caller's buffer); a larger record fails the read.
    bool ReadRegistryRead(uint32_t& type, void* data, uint32_t& size);
    void ReadValue(Buffer& value);
    void ReadDisplay(bool& windowed, int& refreshRate);
    // A value due now that nobody asked for is skipped (with a debug line); true when one was.
    bool SkipWaitingValue();
    bool RecordedLoadingCompleted() const { return recordedLoadingCompleted_; }
    void SetRecordedLoadingCompleted(bool done) { recordedLoadingCompleted_ = done; }
    // The update of the last message read or written; the next one's while a header is read.
    int LastUpdate() const { return lastUpdate_; }

    // The header operations by themselves: a header at the current update / the next
    // header read, true when it is due now.
    void WriteHeader();
    bool ReadHeader();

    // The last replayed (or recorded) pointer position; read by the cursor thread.
    int PointerX() const { return pointerX_; }
    int PointerY() const { return pointerY_; }

private:
    void WriteType(DemoMessage type);
    void BeginRead();
    void SkipBytes(uint32_t count);

    const int& updateCount_;
    const std::atomic<bool>& shuttingDown_;
    bool recording_ = false;
    std::atomic<bool> playingBack_{false}; // read by the cursor thread
    bool aborted_ = false;
    std::string baseName_ = "zestraapp";
    std::string fileName_ = "zestraapp.dmo";
    uint32_t seed_ = 0;
    int length_ = 0;
    DemoMarkers markers_;
    Buffer stream_;
    int lastUpdate_ = 0;
    bool headerPending_ = true;
    bool isMouse_ = false;
    int type_ = 0;
    bool recordedLoadingCompleted_ = false;
    std::atomic<int> pointerX_{0}, pointerY_{0}; // the replayed pointer, read by the cursor thread
};

} // namespace Zestra
