// The demo stream's message headers and the value syncs that keep outside values in
// step with a demo. Reading and writing demo files and replaying input are the demo
// player's; until it exists a demo file cannot be played and a recording is not kept.
#include "framework/ZestraAppBase.h"
#include "platform/Files.h"

namespace Zestra {

namespace {
enum { kDemoFiller = 31, kDemoValueSync = 18 };
}

void ZestraAppBase::WriteDemoMessageHeader() {
    while (mUpdateCount - mLastDemoUpdate > 15) {
        mDemoStream.WriteBits(15, 4);
        mDemoStream.WriteBits(0, 1);
        mDemoStream.WriteBits(kDemoFiller, 5);
        mLastDemoUpdate += 15;
    }
    mDemoStream.WriteBits(mUpdateCount - mLastDemoUpdate, 4);
    mLastDemoUpdate = mUpdateCount;
}

bool ZestraAppBase::ReadDemoMessageHeader() {
    mLastDemoUpdate += mDemoStream.ReadBits(4, false);
    mDemoIsMouse = mDemoStream.ReadBits(1, false) != 0;
    mDemoMessageType = mDemoStream.ReadBits(mDemoIsMouse ? 1 : 5, false);
    mDemoHeaderPending = false;
    return mLastDemoUpdate == mUpdateCount;
}

void ZestraAppBase::PlayDemoStep() {}

bool ZestraAppBase::ReadDemoFile(std::string& error) {
    if (!platform::FileExists(mDemoFileName)) {
        error = "Demo file not found: " + mDemoFileName;
        return false;
    }
    error = "Invalid demo file.";
    return false;
}

void ZestraAppBase::WriteDemoFile() {}

void ZestraAppBase::ReplaySyncBuffer(Buffer& buffer) {
    if (mPlayingBack) {
        if (mPlaybackAborted)
            return;
        if (mDemoHeaderPending) {
            ReadDemoMessageHeader();
            mDemoHeaderPending = true;
        }
        uint32_t count = uint32_t(mDemoStream.ReadInt32());
        int64_t available = mDemoStream.BitsLeft() / 8;
        if (int64_t(count) > available)
            count = uint32_t(available);
        buffer.Reset();
        for (uint32_t i = 0; i < count; ++i)
            buffer.PutByte(mDemoStream.GetByte());
    } else if (mRecording && !mShuttingDown) {
        WriteDemoMessageHeader();
        mDemoStream.WriteBits(0, 1);
        mDemoStream.WriteBits(kDemoValueSync, 5);
        int32_t count = (buffer.bitCount + 7) / 8;
        mDemoStream.WriteInt32(count);
        mDemoStream.PutBytes(count, buffer.data.data());
    }
}

void ZestraAppBase::ReplaySyncString(std::string& text) {
    Buffer buffer;
    buffer.WriteText(text);
    ReplaySyncBuffer(buffer);
    buffer.readPos = 0;
    text = buffer.ReadText();
}

void ZestraAppBase::ReplaySyncBool(bool& value) {
    ZestraAppBase* app = gZestraApp;
    if (!app)
        return;
    Buffer buffer;
    buffer.PutByte(value ? 1 : 0);
    app->ReplaySyncBuffer(buffer);
    buffer.readPos = 0;
    value = buffer.GetByte() != 0;
}

} // namespace Zestra
