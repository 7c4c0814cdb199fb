// Demo recording and playback: every input and outside value of a run goes into a bit
// stream at the update it happened, so that a playback repeats the run exactly. The
// stream is written to the demo file at destruction and read whole at start.
#include "framework/Utilities.h"
#include "framework/ZestraAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Files.h"
#include "platform/WindowService.h"

#include <algorithm>
#include <climits>

namespace Zestra {

using namespace platform;

namespace {

// These numbers are part of the file format: they go into a five-bit field, so 31 is the highest
// possible, and renumbering one breaks the playback of existing demo files. Mouse records set a
// flag bit and have a one-bit type instead, 0 for a relative move and 1 for a button.
enum DemoMessageType {
    kAbsoluteMove = 0,
    kActivation = 1,
    kMinimised = 2,
    kKeyDown = 3,
    kKeyUp = 4,
    kCharacter = 5,
    kClose = 6,
    kMouseEntered = 7,
    kMouseLeft = 8,
    kLoadingDone = 9,
    kRegistryRead = 11,
    kRegistryWrite = 12,
    kValueSync = 18,
    kWheel = 21,
    kDisplay = 23,
    kFiller = 31,
};

const uint32_t kDemoMagic = 0x42BEEF78;
// From version 2 on, a block of markers stands between the product version and the recorded
// length; ReadDemoFile looks for none in lower versions.
const int32_t kDemoVersion = 2;
const size_t kMaxVersionText = 255;
// The stream's bit count is an int32.
const int64_t kMaxStreamBytes = (int64_t(INT32_MAX) - 7) / 8;

// Their own readers take these; the replay leaves them where it finds them.
bool HasOwnReader(int type) { return type == kRegistryRead || type == kRegistryWrite || type == kValueSync; }

// Button code of a button message, 0 for a move; pressed tells down from up.
int ButtonCode(uint32_t message, bool& pressed) {
    // The sign tells right from left, 2 marks a double click and 3 is the middle button. The codes
    // run from -2 to 3 and so fit the signed three-bit field of a button record.
    pressed = true;
    switch (message) {
    case WM_LBUTTONDOWN: return 1;
    case WM_LBUTTONDBLCLK: return 2;
    case WM_RBUTTONDOWN: return -1;
    case WM_RBUTTONDBLCLK: return -2;
    case WM_MBUTTONDOWN: return 3;
    default: break;
    }
    pressed = false;
    switch (message) {
    case WM_LBUTTONUP: return 1;
    case WM_RBUTTONUP: return -1;
    case WM_MBUTTONUP: return 3;
    default: return 0;
    }
}

// Reverses ButtonCode. A release has no double-click form, so 2 and -2 give the plain up message.
// Other codes give 0, for which the replay leaves out the message hook.
uint32_t ButtonMessage(bool pressed, int code) {
    switch (code) {
    case 1: return pressed ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case 2: return pressed ? WM_LBUTTONDBLCLK : WM_LBUTTONUP;
    case -1: return pressed ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case -2: return pressed ? WM_RBUTTONDBLCLK : WM_RBUTTONUP;
    case 3: return pressed ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return 0;
    }
}

// Little-endian fields of a demo file held in memory; reads past the end fail.
class FileReader {
public:
    // Keeps only a reference, so the string must outlive the reader.
    explicit FileReader(const std::string& data) : data_(data) {}
    int64_t Remaining() const { return int64_t(data_.size()) - int64_t(pos_); }
    bool Bytes(size_t n, std::string& out) {
        if (Remaining() < int64_t(n))
            return false;
        out.assign(data_, pos_, n);
        pos_ += n;
        return true;
    }
    bool U16(uint32_t& v) { return Number(2, v); }
    bool U32(uint32_t& v) { return Number(4, v); }
    bool Skip(size_t n) {
        if (Remaining() < int64_t(n))
            return false;
        pos_ += n;
        return true;
    }
    size_t Position() const { return pos_; }

private:
    bool Number(size_t n, uint32_t& v) {
        if (Remaining() < int64_t(n))
            return false;
        v = 0;
        // Going through uint8_t stops a byte above 127 from spreading its sign over the higher
        // bits. The hex bytes 34 12 give 0x1234 on any host, and AppendU32 writes the same order.
        for (size_t i = 0; i < n; ++i)
            v |= uint32_t(uint8_t(data_[pos_ + i])) << (8 * i);
        pos_ += n;
        return true;
    }
    const std::string& data_;
    size_t pos_ = 0;
};

void AppendU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += char(uint8_t(v >> (8 * i)));
}

} // namespace

// A header holds the updates passed since the previous message in four bits, so a longer gap is
// bridged by fillers of 15 each. A gap of 40 writes two fillers and then 10; a gap of 15 needs
// none.
void ZestraAppBase::WriteDemoMessageHeader() {
    while (mUpdateCount - mLastDemoUpdate > 15) {
        mDemoStream.WriteBits(15, 4);
        mDemoStream.WriteBits(0, 1);
        mDemoStream.WriteBits(kFiller, 5);
        mLastDemoUpdate += 15;
    }
    mDemoStream.WriteBits(mUpdateCount - mLastDemoUpdate, 4);
    mLastDemoUpdate = mUpdateCount;
}

// Writes ten bits after any fillers: four for the update, a zero for no mouse record, five for the
// type. The caller has to append the payload at once, as the stream holds no record lengths.
void ZestraAppBase::WriteDemoMessage(int type) {
    WriteDemoMessageHeader();
    mDemoStream.WriteBits(0, 1);
    mDemoStream.WriteBits(type, 5);
}

// Moves mLastDemoUpdate on to the update of the message just read, which may lie ahead of
// mUpdateCount. The result is then false: the header is used up but the payload still unread,
// which mDemoHeaderPending remembers by being false.
bool ZestraAppBase::ReadDemoMessageHeader() {
    mLastDemoUpdate += mDemoStream.ReadBits(4, false);
    mDemoIsMouse = mDemoStream.ReadBits(1, false) != 0;
    mDemoMessageType = mDemoStream.ReadBits(mDemoIsMouse ? 1 : 5, false);
    mDemoHeaderPending = false;
    return mLastDemoUpdate == mUpdateCount;
}

// PlayDemoStep may have read the header already and stopped in front of the payload; only
// otherwise is it read here. The type is not handed back, so reads must follow the order of the
// recorded writes.
void ZestraAppBase::BeginDemoRead() {
    if (mDemoHeaderPending)
        ReadDemoMessageHeader();
    // The caller takes the payload now: the next message's header is due next.
    mDemoHeaderPending = true;
}

void ZestraAppBase::ReadDemoDisplayRecord() {
    BeginDemoRead();
    mIsWindowed = mDemoStream.ReadBits(8, false) != 0;
    mRefreshRate = mDemoStream.ReadBits(8, false);
}

void ZestraAppBase::RecordQueuedMessage(const WindowMessage& msg) {
    bool mainWindow = msg.hwnd == mWindow && mWindow != 0;
    uint32_t m = msg.message;
    switch (m) {
    case WM_ACTIVATEAPP:
        if (mainWindow) {
            WriteDemoMessage(kActivation);
            mDemoStream.WriteBits(msg.wParam != 0 ? 1 : 0, 1);
        }
        return;
    case WM_CLOSE:
        if (mainWindow)
            WriteDemoMessage(kClose);
        return;
    case WM_SIZE:
        // Only the main window's size changes act, so only they are replayed.
        if (mainWindow) {
            WriteDemoMessage(kMinimised);
            mDemoStream.WriteBits(msg.wParam == SIZE_MINIMIZED ? 1 : 0, 8);
        }
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        WriteDemoMessage(kKeyDown);
        mDemoStream.WriteBits(int(msg.wParam & 0xFF), 8);
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        WriteDemoMessage(kKeyUp);
        mDemoStream.WriteBits(int(msg.wParam & 0xFF), 8);
        return;
    case WM_CHAR:
        WriteDemoMessage(kCharacter);
        // Marks an 8-bit character; after a 1 the replay would read 16 bits.
        mDemoStream.WriteBits(0, 1);
        mDemoStream.WriteBits(int(msg.wParam & 0xFF), 8);
        return;
    case WM_MOUSEWHEEL:
        WriteDemoMessage(kWheel);
        mDemoStream.WriteBits(HighSigned(int64_t(msg.wParam)) / WHEEL_DELTA, 8);
        return;
    default:
        break;
    }
    if (m < WM_MOUSEMOVE || m > WM_MBUTTONUP || mWindowHidden)
        return;

    // Positions are kept in application coordinates, which the replay hands on as they
    // are, whatever the size of the window it plays in. Absolute positions are 12-bit
    // signed fields.
    int x = LowSigned(msg.lParam), y = HighSigned(msg.lParam);
    mWidgetManager->WindowToAppCoords(x, y);
    x = std::clamp(x, -2048, 2047);
    y = std::clamp(y, -2048, 2047);
    // Differences are taken after clamping and against the last recorded position, so the replay,
    // which adds them up in the same two members, arrives at the same numbers.
    int dx = x - mReplayMouseX, dy = y - mReplayMouseY;
    // Every mouse message moves the pointer in the widget manager, also to where it was,
    // so an unchanged position is written as a move of 0, 0.
    if (dx >= -31 && dx <= 31 && dy >= -31 && dy <= 31) {
        // From 100, 100 to 110, 95 the move is 10, -5 and takes 18 bits with its header. To 140,
        // 100 the step of 40 does not fit six signed bits, and the absolute form takes 34.
        WriteDemoMessageHeader();
        mDemoStream.WriteBits(1, 1);
        mDemoStream.WriteBits(0, 1);
        mDemoStream.WriteBits(dx, 6);
        mDemoStream.WriteBits(dy, 6);
    } else {
        WriteDemoMessage(kAbsoluteMove);
        mDemoStream.WriteBits(x, 12);
        mDemoStream.WriteBits(y, 12);
    }
    bool pressed;
    int code = ButtonCode(m, pressed);
    if (code != 0) {
        // The button record follows its move in the same update, with a distance of 0, and has no
        // position of its own: the replay presses where the move has just put the pointer.
        WriteDemoMessageHeader();
        mDemoStream.WriteBits(1, 1);
        mDemoStream.WriteBits(1, 1);
        mDemoStream.WriteBits(pressed ? 1 : 0, 1);
        mDemoStream.WriteBits(code, 3);
    }
    mReplayMouseX = x;
    mReplayMouseY = y;
}

void ZestraAppBase::PlayDemoStep() {
    if (!mPlayingBack)
        return;
    WidgetManager* wm = mWidgetManager.get();
    while (!mShuttingDown) {
        // After a message of update 5, a next header with distance 3 sets mLastDemoUpdate to 8.
        // The steps of updates 6 and 7 return here, and the one of 8 goes on with the payload.
        if (mUpdateCount != mLastDemoUpdate)
            return;
        if (mDemoHeaderPending) {
            if (mDemoStream.readPos >= mDemoStream.bitCount)
                return;
            if (!ReadDemoMessageHeader())
                return;
        }
        if (!mDemoIsMouse && HasOwnReader(mDemoMessageType))
            return; // a registry or value read of this update takes it
        // Set before a handler runs, and each branch below reads its whole payload before calling
        // one: a handler that gets to BeginDemoRead must find the stream at the start of a header.
        mDemoHeaderPending = true;

        if (mDemoIsMouse) {
            if (mDemoMessageType == 0) {
                mReplayMouseX = mReplayMouseX + mDemoStream.ReadBits(6, true);
                mReplayMouseY = mReplayMouseY + mDemoStream.ReadBits(6, true);
                wm->OnPointerMoved(mReplayMouseX, mReplayMouseY);
            } else {
                bool pressed = mDemoStream.ReadBits(1, false) != 0;
                int code = mDemoStream.ReadBits(3, true);
                if (uint32_t message = ButtonMessage(pressed, code))
                    WindowMessageHook(message);
                if (pressed)
                    wm->OnPointerDown(mReplayMouseX, mReplayMouseY, code);
                else
                    wm->OnPointerUp(mReplayMouseX, mReplayMouseY, code);
            }
            continue;
        }

        switch (mDemoMessageType) {
        case kAbsoluteMove:
            mReplayMouseX = mDemoStream.ReadBits(12, true);
            mReplayMouseY = mDemoStream.ReadBits(12, true);
            wm->OnPointerMoved(mReplayMouseX, mReplayMouseY);
            break;
        case kActivation: {
            mActive = mDemoStream.ReadBits(1, false) != 0;
            ActivationChanged(mActive);
            UpdateFocusState();
            if (mActive && !mIsWindowed)
                wm->InvalidateAll();
            if (mLinkPending && !mActive)
                OnLinkOpened(mPendingLink);
            break;
        }
        case kMinimised: {
            bool minimised = mDemoStream.ReadBits(8, false) != 0;
            // The recording writes a record for every size change of the main window, so only a
            // change of state may act; otherwise a repeated one would mute or unmute the audio
            // again.
            if (!mShuttingDown && minimised != mMinimized) {
                mMinimized = minimised;
                if (minimised) {
                    MuteAudio(true);
                } else {
                    UnmuteAudio(true);
                    wm->InvalidateAll();
                }
                UpdateFocusState();
            }
            break;
        }
        case kKeyDown: {
            int key = mDemoStream.ReadBits(8, false);
            // The game's key hook sees the key first, as it saw the live one.
            if (key == int(VK_CONTROL))
                mCtrlHeld = true;
            else if (key == int(VK_MENU))
                mAltHeld = true;
            // Worked out before KeyDown runs, so that a change made there to the modifier flags
            // does not alter the outcome. The flags follow the recorded control and menu keys, not
            // the keyboard.
            bool screenModeKey = key == int(VK_RETURN) && mAltHeld && !mCtrlHeld;
            if (KeyDown(key, mCtrlHeld, mAltHeld))
                break;
            // Alt+Enter switched the screen mode (which the display records replay) and
            // never reached the widgets.
            if (screenModeKey)
                ClearKeyStates();
            else
                wm->OnKeyPressed(key);
            break;
        }
        case kKeyUp: {
            int key = mDemoStream.ReadBits(8, false);
            if (key == int(VK_CONTROL))
                mCtrlHeld = false;
            else if (key == int(VK_MENU))
                mAltHeld = false;
            wm->OnKeyReleased(key);
            break;
        }
        case kCharacter: {
            bool wide = mDemoStream.ReadBits(1, false) != 0;
            int character = mDemoStream.ReadBits(wide ? 16 : 8, false);
            wm->OnCharTyped(character & 0xFF);
            break;
        }
        case kClose:
            Shutdown();
            break;
        case kMouseEntered:
        case kMouseLeft:
            SetMouseInWindow(mDemoMessageType == kMouseEntered);
            break;
        case kLoadingDone:
            mRecordedLoadingCompleted = true;
            break;
        case kWheel:
            wm->OnWheel(mDemoStream.ReadBits(8, true));
            break;
        case kDisplay:
            mIsWindowed = mDemoStream.ReadBits(8, false) != 0;
            mRefreshRate = mDemoStream.ReadBits(8, false);
            break;
        // Fillers end up here. They have no payload; their header has already moved
        // mLastDemoUpdate on by 15.
        default:
            break;
        }
    }
}

bool ZestraAppBase::ReadDemoFile(std::string& error) {
    const std::string invalid = "Invalid demo file.";
    platform::FileInfo info = platform::GetFileInfo(mDemoFileName);
    std::string data;
    // At the limit of 268435455 bytes the bit count is 2147483640, and the 7 added for rounding up
    // to bytes just reaches the int32 maximum. The size is checked before the read, so a larger
    // file is reported as invalid, not as unreadable.
    if (info.exists && !info.isFolder && info.size > kMaxStreamBytes) {
        error = invalid;
        return false;
    }
    if (!info.exists || info.isFolder || !platform::ReadWholeFile(mDemoFileName, data, kMaxStreamBytes)) {
        error = (info.exists && !info.isFolder ? "Demo file can not be read: " : "Demo file not found: ") + mDemoFileName;
        return false;
    }
    FileReader file(data);
    uint32_t magic = 0, version = 0, seed = 0, textLength = 0;
    if (!file.U32(magic) || magic != kDemoMagic) {
        error = invalid;
        return false;
    }
    if (!file.U32(version) || !file.U32(seed)) {
        error = invalid;
        return false;
    }
    mRandomSeed = seed;
    SeedRandom(seed);

    std::string recordedVersion;
    // Bytes beyond the 255 kept are skipped, so that the next field is read from the right place:
    // a length of 300 passes over 45.
    if (!file.U16(textLength) || !file.Bytes(std::min<size_t>(textLength, kMaxVersionText), recordedVersion) ||
        !file.Skip(textLength - recordedVersion.size())) {
        error = invalid;
        return false;
    }
    if (recordedVersion != mProductVersion) {
        error = "This demo file appears to be for '" + recordedVersion + "'";
        return false;
    }

    int64_t remaining = file.Remaining();
    std::vector<std::pair<std::string, int>> markers;
    if (int32_t(version) >= 2) {
        uint32_t blockSize = 0;
        if (!file.U32(blockSize)) {
            error = invalid;
            return false;
        }
        remaining -= 4;
        // A block must leave room for the recorded length behind it; a negative size is no size.
        if (int32_t(blockSize) < 0 || int64_t(int32_t(blockSize)) >= remaining) {
            error = invalid;
            return false;
        }
        std::string bytes;
        file.Bytes(blockSize, bytes);
        Buffer block;
        block.PutBytes(int(bytes.size()), reinterpret_cast<const uint8_t*>(bytes.data()));
        int32_t count = block.ReadInt32();
        // The bits left stop a count that is larger than the block can hold. With a count of 3 and
        // data for two markers the loop ends at 2, and the file is refused below.
        while (block.BitsLeft() > 0 && int32_t(markers.size()) < count) {
            std::string name = block.ReadText();
            int update = block.ReadInt32();
            markers.emplace_back(name, update);
        }
        if (int32_t(markers.size()) < count) {
            error = invalid;
            return false;
        }
        remaining -= int32_t(blockSize);
    }

    uint32_t length = 0;
    // At least one byte of stream must follow the four of the length: 5 bytes left pass, 4 do not.
    if (!file.U32(length) || remaining - 4 <= 0) {
        error = invalid;
        return false;
    }
    // No check is left from here on, so markers, length and stream stay untouched when a file is
    // refused.
    mDemoMarkers.insert(mDemoMarkers.end(), markers.begin(), markers.end());
    mDemoLength = int32_t(length);
    mDemoStream.Reset();
    mDemoStream.data.assign(data.begin() + long(file.Position()), data.end());
    mDemoStream.bitCount = int32_t(mDemoStream.data.size() * 8);
    mDemoStream.writePos = mDemoStream.bitCount;
    mDemoStream.readPos = 0;
    mLastDemoUpdate = 0;
    mDemoHeaderPending = true;
    return true;
}

void ZestraAppBase::WriteDemoFile() {
    std::string out;
    AppendU32(out, kDemoMagic);
    AppendU32(out, uint32_t(kDemoVersion));
    AppendU32(out, mRandomSeed);
    // A reader takes at most 255 bytes of the version.
    std::string version = mProductVersion.substr(0, kMaxVersionText);
    out += char(uint8_t(version.size()));
    out += char(uint8_t(version.size() >> 8));
    out += version;

    Buffer block;
    block.WriteInt32(int32_t(mDemoMarkers.size()));
    for (const auto& marker : mDemoMarkers) {
        block.WriteText(marker.first);
        block.WriteInt32(marker.second);
    }
    int32_t blockBytes = (block.bitCount + 7) / 8;
    AppendU32(out, uint32_t(blockBytes));
    out.append(reinterpret_cast<const char*>(block.data.data()), size_t(blockBytes));

    // The number of updates in the run, which playback gets back as mDemoLength.
    AppendU32(out, uint32_t(mUpdateCount));
    int32_t streamBytes = (mDemoStream.bitCount + 7) / 8;
    out.append(reinterpret_cast<const char*>(mDemoStream.data.data()), size_t(streamBytes));

    std::string folder = GetFileDir(mDemoFileName);
    if (!folder.empty())
        MakeDirectories(folder);
    if (!platform::WriteFileAtomically(mDemoFileName, out))
        DebugPrintf("Could not write the demo file %s\r\n", mDemoFileName.c_str());
}

// In playback the recorded bytes replace the buffer's content, in recording the content is copied
// into the stream, and in other runs it stays as it is. Callers put their live value in and take
// out whatever is there afterwards.
void ZestraAppBase::ReplaySyncBuffer(Buffer& buffer) {
    if (mPlayingBack) {
        if (mPlaybackAborted)
            return;
        BeginDemoRead();
        uint32_t count = uint32_t(mDemoStream.ReadInt32());
        // The count comes from the file, so it is held to the whole bytes that are left. A
        // negative one turns into a huge unsigned number, -1 into 4294967295, and is cut in the
        // same way.
        int64_t available = mDemoStream.BitsLeft() / 8;
        if (int64_t(count) > available)
            count = uint32_t(available);
        buffer.Reset();
        for (uint32_t i = 0; i < count; ++i)
            buffer.PutByte(mDemoStream.GetByte());
    } else if (mRecording && !mShuttingDown) {
        WriteDemoMessage(kValueSync);
        int32_t count = (buffer.bitCount + 7) / 8;
        mDemoStream.WriteInt32(count);
        mDemoStream.PutBytes(count, buffer.data.data());
    }
}

void ZestraAppBase::ReplaySyncString(std::string& text) {
    Buffer buffer;
    buffer.WriteText(text);
    ReplaySyncBuffer(buffer);
    // Rewound so that the text is read from its start, be it the recorded one or the one just
    // written.
    buffer.readPos = 0;
    text = buffer.ReadText();
}

void ZestraAppBase::ReplaySyncBool(bool& value) {
    ZestraAppBase* app = gZestraApp;
    if (!app)
        return;
    Buffer buffer;
    // A whole byte, because ReplaySyncBuffer stores contents by the byte.
    buffer.PutByte(value ? 1 : 0);
    app->ReplaySyncBuffer(buffer);
    buffer.readPos = 0;
    value = buffer.GetByte() != 0;
}

} // namespace Zestra
