// The demo stream's format. Every message starts with a header: 4 bits of update delta
// (fillers carry longer gaps), 1 bit mouse; then 1 bit of mouse subtype (relative move
// or button) or 5 bits of type, and the payload. The file holds the magic, version,
// seed, product version, marker block, recorded length and the stream.
#include "framework/app/DemoStream.h"

#include "framework/Utilities.h"
#include "framework/widgets/PointerButtons.h"
#include "platform/Files.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Zestra {

namespace {

const uint32_t kDemoMagic = 0x42BEEF78;
const int32_t kDemoVersion = 2;
const size_t kMaxVersionText = 255;
// The stream's bit count is an int32.
const int64_t kMaxStreamBytes = (int64_t(INT32_MAX) - 7) / 8;
// The largest gap that the header's 4 bits can hold; WriteHeader bridges longer ones with fillers.
const int kMaxDelta = 15;
// Relative moves are 6-bit signed fields, absolute positions 12-bit ones.
const int kMaxRelative = 31;
const int kMinAbsolute = -2048, kMaxAbsolute = 2047;
enum MouseSubtype { kRelativeMove = 0, kButton = 1 };

// Their own readers take these; the replay leaves them where it finds them.
bool HasOwnReader(int type) {
    return type == int(DemoMessage::RegistryRead) || type == int(DemoMessage::RegistryWrite) ||
           type == int(DemoMessage::ValueSync);
}

// Little-endian fields of a demo file held in memory; reads past the end fail.
class FileReader {
public:
    // Keeps a reference, so the string must outlive the reader.
    explicit FileReader(const std::string& data) : data_(data) {}
    int64_t Remaining() const { return int64_t(data_.size()) - int64_t(pos_); }
    // All or nothing: when fewer than n bytes remain, neither the output nor the position changes.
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
        // The lowest byte comes first: 78 EF BE 42 gives 0x42BEEF78. The cast to uint8_t keeps a
        // char above 127 from being sign-extended into the higher bytes.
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

// Both are held by reference, so each message is stamped with the loop's current update count. The
// two variables must outlive the stream.
DemoStream::DemoStream(const int& updateCount, const std::atomic<bool>& shuttingDown)
    : updateCount_(updateCount), shuttingDown_(shuttingDown) {}

// ---- the file ----

bool DemoStream::ReadFile(const std::string& productVersion, std::string& error) {
    const std::string invalid = "Invalid demo file.";
    platform::FileInfo info = platform::GetFileInfo(fileName_);
    std::string data;
    // An oversized file is turned down before it is read, with the error for an invalid file, not
    // the one for an unreadable file.
    if (info.exists && !info.isFolder && info.size > kMaxStreamBytes) {
        error = invalid;
        return false;
    }
    if (!info.exists || info.isFolder || !platform::ReadWholeFile(fileName_, data, kMaxStreamBytes)) {
        error = (info.exists && !info.isFolder ? "Demo file can not be read: " : "Demo file not found: ") + fileName_;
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
    seed_ = seed;
    // Playback must start from the recorded seed to draw the same random numbers as the recording.
    SeedRandom(seed);

    std::string recordedVersion;
    // At most 255 bytes of the version are kept and the rest is skipped, so the reader still lands
    // on the next field: a length of 300 reads 255 and skips 45.
    if (!file.U16(textLength) || !file.Bytes(std::min<size_t>(textLength, kMaxVersionText), recordedVersion) ||
        !file.Skip(textLength - recordedVersion.size())) {
        error = invalid;
        return false;
    }
    if (recordedVersion != productVersion) {
        error = "This demo file appears to be for '" + recordedVersion + "'";
        return false;
    }

    // Counts down by hand what is left behind the marker block, for the size checks below. Version
    // 1 files have no block and go straight to the recorded length.
    int64_t remaining = file.Remaining();
    DemoMarkers markers;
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
        // Stops at the stated count, so padding bits at the block's end are not taken for another
        // marker. A block that runs out first is rejected below.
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
    // The 4 bytes of the length must be followed by at least one byte of stream.
    if (!file.U32(length) || remaining - 4 <= 0) {
        error = invalid;
        return false;
    }
    // Markers are collected locally and added only here, so a rejected file leaves the list as it
    // was. They go behind those already present.
    markers_.insert(markers_.end(), markers.begin(), markers.end());
    length_ = int32_t(length);
    stream_.Reset();
    stream_.data.assign(data.begin() + long(file.Position()), data.end());
    // Counts whole bytes, so it can include up to 7 padding bits of the recording's last byte. The
    // size limit on the file keeps the product within an int32.
    stream_.bitCount = int32_t(stream_.data.size() * 8);
    stream_.writePos = stream_.bitCount;
    stream_.readPos = 0;
    lastUpdate_ = 0;
    headerPending_ = true;
    return true;
}

// Writes the fields in the order ReadFile takes them; a change to one side needs the same change
// to the other.
bool DemoStream::WriteFile(const std::string& productVersion) const {
    std::string out;
    AppendU32(out, kDemoMagic);
    AppendU32(out, uint32_t(kDemoVersion));
    AppendU32(out, seed_);
    // A reader takes at most 255 bytes of the version.
    std::string version = productVersion.substr(0, kMaxVersionText);
    out += char(uint8_t(version.size()));
    out += char(uint8_t(version.size() >> 8));
    out += version;

    Buffer block;
    block.WriteInt32(int32_t(markers_.size()));
    for (const auto& marker : markers_) {
        block.WriteText(marker.first);
        block.WriteInt32(marker.second);
    }
    // Rounds up to whole bytes: 33 bits take 5.
    int32_t blockBytes = (block.bitCount + 7) / 8;
    AppendU32(out, uint32_t(blockBytes));
    out.append(reinterpret_cast<const char*>(block.data.data()), size_t(blockBytes));

    // The recorded length is the update count at the moment of writing.
    AppendU32(out, uint32_t(updateCount_));
    int32_t streamBytes = (stream_.bitCount + 7) / 8;
    out.append(reinterpret_cast<const char*>(stream_.data.data()), size_t(streamBytes));

    std::string folder = GetFileDir(fileName_);
    if (!folder.empty())
        MakeDirectories(folder);
    return platform::WriteFileAtomically(fileName_, out);
}

// ---- recording ----

void DemoStream::WriteHeader() {
    // A gap of 40 updates becomes two fillers of 15 and a final delta of 10. Each filler is a
    // complete message of 10 bits, so the replay reads it like any other.
    while (updateCount_ - lastUpdate_ > kMaxDelta) {
        stream_.WriteBits(kMaxDelta, 4);
        stream_.WriteBits(0, 1);
        stream_.WriteBits(int(DemoMessage::Filler), 5);
        lastUpdate_ += kMaxDelta;
    }
    stream_.WriteBits(updateCount_ - lastUpdate_, 4);
    // Further messages of the same update get a delta of 0.
    lastUpdate_ = updateCount_;
}

void DemoStream::WriteType(DemoMessage type) {
    WriteHeader();
    stream_.WriteBits(0, 1);
    stream_.WriteBits(int(type), 5);
}

void DemoStream::RecordMessage(DemoMessage type) {
    if (Writing())
        WriteType(type);
}

void DemoStream::RecordActivation(bool active) {
    if (!Writing())
        return;
    WriteType(DemoMessage::Activation);
    stream_.WriteBits(active ? 1 : 0, 1);
}

void DemoStream::RecordMinimised(bool minimised) {
    if (!Writing())
        return;
    WriteType(DemoMessage::Minimised);
    stream_.WriteBits(minimised ? 1 : 0, 8);
}

void DemoStream::RecordKey(bool down, int virtualKey) {
    if (!Writing())
        return;
    WriteType(down ? DemoMessage::KeyDown : DemoMessage::KeyUp);
    stream_.WriteBits(virtualKey & 0xFF, 8);
}

void DemoStream::RecordCharacter(int character) {
    if (!Writing())
        return;
    WriteType(DemoMessage::Character);
    stream_.WriteBits(0, 1); // narrow
    stream_.WriteBits(character & 0xFF, 8);
}

void DemoStream::RecordWheel(int steps) {
    if (!Writing())
        return;
    WriteType(DemoMessage::Wheel);
    // Read back as a signed field, so the steps must lie between -128 and 127.
    stream_.WriteBits(steps, 8);
}

void DemoStream::RecordDisplay(bool windowed, int refreshRate) {
    if (!Writing())
        return;
    WriteType(DemoMessage::Display);
    stream_.WriteBits(windowed ? 1 : 0, 8);
    stream_.WriteBits(refreshRate, 8);
}

void DemoStream::RecordPointer(int x, int y, int button, bool pressed) {
    if (!Writing())
        return;
    // Clamped before the differences are taken, so that either form of move can hold the result.
    x = std::clamp(x, kMinAbsolute, kMaxAbsolute);
    y = std::clamp(y, kMinAbsolute, kMaxAbsolute);
    int dx = x - pointerX_, dy = y - pointerY_;
    // Every mouse message moves the pointer in the widget manager, also to where it was,
    // so an unchanged position is written as a move of 0, 0.
    if (dx >= -kMaxRelative && dx <= kMaxRelative && dy >= -kMaxRelative && dy <= kMaxRelative) {
        WriteHeader();
        stream_.WriteBits(1, 1);
        stream_.WriteBits(kRelativeMove, 1);
        stream_.WriteBits(dx, 6);
        stream_.WriteBits(dy, 6);
    } else {
        WriteType(DemoMessage::AbsoluteMove);
        stream_.WriteBits(x, 12);
        stream_.WriteBits(y, 12);
    }
    // The button message carries no position. It relies on the move written just before it, which
    // has already brought the replay's pointer to the right place.
    if (button != kNoPointerButton) {
        WriteHeader();
        stream_.WriteBits(1, 1);
        stream_.WriteBits(kButton, 1);
        stream_.WriteBits(pressed ? 1 : 0, 1);
        stream_.WriteBits(button, 3);
    }
    // Keeps the clamped position, the one the replay arrives at, so later relative moves add up to
    // the same place on both sides.
    pointerX_ = x;
    pointerY_ = y;
}

void DemoStream::RecordRegistryWrite(bool ok) {
    if (!Writing())
        return;
    WriteType(DemoMessage::RegistryWrite);
    stream_.WriteBits(ok ? 1 : 0, 1);
}

void DemoStream::RecordRegistryRead(bool ok, uint32_t type, const void* data, uint32_t size) {
    if (!Writing())
        return;
    WriteType(DemoMessage::RegistryRead);
    stream_.WriteBits(ok ? 1 : 0, 1);
    // A failed read leaves only its flag in the stream, and ReadRegistryRead stops after that bit
    // accordingly.
    if (ok) {
        stream_.WriteInt32(int32_t(type));
        stream_.WriteInt32(int32_t(size));
        stream_.PutBytes(int(size), static_cast<const uint8_t*>(data));
    }
}

void DemoStream::RecordValue(const Buffer& value) {
    if (!Writing())
        return;
    WriteType(DemoMessage::ValueSync);
    // The count is in whole bytes, so a value of 9 bits is stored as 2 bytes and comes back with
    // 16.
    int32_t count = (value.bitCount + 7) / 8;
    stream_.WriteInt32(count);
    stream_.PutBytes(count, value.data.data());
}

// ---- playback ----

bool DemoStream::ReadHeader() {
    // Moves lastUpdate_ on to the update at which this message is due. The result tells whether
    // that is the current one; if not, the parsed header waits in the members, with headerPending_
    // cleared, until its update comes.
    lastUpdate_ += stream_.ReadBits(4, false);
    isMouse_ = stream_.ReadBits(1, false) != 0;
    // For a mouse message type_ holds the subtype, whose numbers overlap the other types, so
    // isMouse_ has to be tested first.
    type_ = stream_.ReadBits(isMouse_ ? 1 : 5, false);
    headerPending_ = false;
    return lastUpdate_ == updateCount_;
}

// NextDue may already have parsed this header and stopped at it, so it is read only if still
// pending. The type is not compared, so the replayed program must ask for its values in the
// recorded order.
void DemoStream::BeginRead() {
    if (headerPending_)
        ReadHeader();
    // The caller takes the payload now: the next message's header is due next.
    headerPending_ = true;
}

bool DemoStream::NextDue(DemoEvent& event) {
    // Call this at each update until it returns false. The last call parses the next header and so
    // learns when that message is due; without it updateCount_ would pass lastUpdate_ and no later
    // event would come out.
    if (updateCount_ != lastUpdate_)
        return false;
    if (headerPending_) {
        if (stream_.readPos >= stream_.bitCount)
            return false;
        if (!ReadHeader())
            return false;
    }
    // The header stays parsed and the payload unread, which holds back all later events until the
    // value is read or SkipWaitingValue drops it.
    if (!isMouse_ && HasOwnReader(type_))
        return false; // a registry or value read of this update takes it
    // Set before the message acts, so that what it calls reads its own messages.
    headerPending_ = true;

    event = DemoEvent();
    if (isMouse_) {
        if (type_ == kRelativeMove) {
            event.kind = DemoEvent::PointerMoved;
            // The stream holds differences, so each move builds on the position left by the one
            // before; skipping one would shift the pointer until the next absolute move.
            pointerX_ = pointerX_ + stream_.ReadBits(6, true);
            pointerY_ = pointerY_ + stream_.ReadBits(6, true);
        } else {
            event.kind = DemoEvent::PointerButton;
            event.pressed = stream_.ReadBits(1, false) != 0;
            event.button = stream_.ReadBits(3, true);
        }
        // A button event reports the position set by the move recorded ahead of it.
        event.x = pointerX_;
        event.y = pointerY_;
        return true;
    }
    switch (DemoMessage(type_)) {
    case DemoMessage::AbsoluteMove:
        event.kind = DemoEvent::PointerMoved;
        pointerX_ = stream_.ReadBits(12, true);
        pointerY_ = stream_.ReadBits(12, true);
        event.x = pointerX_;
        event.y = pointerY_;
        break;
    case DemoMessage::Activation:
        event.kind = DemoEvent::Activation;
        event.flag = stream_.ReadBits(1, false) != 0;
        break;
    case DemoMessage::Minimised:
        event.kind = DemoEvent::Minimised;
        event.flag = stream_.ReadBits(8, false) != 0;
        break;
    case DemoMessage::KeyDown:
    case DemoMessage::KeyUp:
        event.kind = DemoMessage(type_) == DemoMessage::KeyDown ? DemoEvent::KeyDown : DemoEvent::KeyUp;
        event.value = stream_.ReadBits(8, false);
        break;
    case DemoMessage::Character: {
        event.kind = DemoEvent::Character;
        bool wide = stream_.ReadBits(1, false) != 0;
        // A wide character has all 16 bits consumed to keep the stream aligned, but only its low 8
        // bits are passed on.
        event.value = stream_.ReadBits(wide ? 16 : 8, false) & 0xFF;
        break;
    }
    case DemoMessage::Close: event.kind = DemoEvent::Close; break;
    case DemoMessage::MouseEntered: event.kind = DemoEvent::MouseEntered; break;
    case DemoMessage::MouseLeft: event.kind = DemoEvent::MouseLeft; break;
    case DemoMessage::LoadingDone:
        event.kind = DemoEvent::LoadingDone;
        recordedLoadingCompleted_ = true;
        break;
    case DemoMessage::Wheel:
        event.kind = DemoEvent::Wheel;
        event.value = stream_.ReadBits(8, true);
        break;
    case DemoMessage::Display:
        event.kind = DemoEvent::Display;
        event.flag = stream_.ReadBits(8, false) != 0;
        event.value = stream_.ReadBits(8, false);
        break;
    default:
        // Fillers arrive here. They have no payload and still return true, so the caller asks
        // again and the header behind the filler gets read.
        event.kind = DemoEvent::Ignored;
        break;
    }
    return true;
}

bool DemoStream::ReadRegistryWrite() {
    BeginRead();
    return stream_.ReadBits(1, false) != 0;
}

// On entry size is the capacity of the caller's buffer, on success the number of bytes stored. On
// failure type, size and the buffer are left unchanged.
bool DemoStream::ReadRegistryRead(uint32_t& type, void* data, uint32_t& size) {
    BeginRead();
    if (stream_.ReadBits(1, false) == 0)
        return false;
    uint32_t recordedType = uint32_t(stream_.ReadInt32());
    uint32_t recordedSize = uint32_t(stream_.ReadInt32());
    // Never more than the stream holds, never more than the caller's buffer.
    int64_t available = stream_.BitsLeft() / 8;
    if (int64_t(recordedSize) > available || recordedSize > size) {
        // The payload is passed over even though it is refused, because the next header starts
        // right behind it.
        SkipBytes(recordedSize);
        return false;
    }
    stream_.GetBytes(static_cast<uint8_t*>(data), int(recordedSize));
    type = recordedType;
    size = recordedSize;
    return true;
}

void DemoStream::ReadValue(Buffer& value) {
    BeginRead();
    uint32_t count = uint32_t(stream_.ReadInt32());
    int64_t available = stream_.BitsLeft() / 8;
    // A count beyond the end of the stream is cut to the whole bytes left, so a damaged count
    // can't make the loop run on.
    if (int64_t(count) > available)
        count = uint32_t(available);
    value.Reset();
    for (uint32_t i = 0; i < count; ++i)
        value.PutByte(stream_.GetByte());
}

void DemoStream::ReadDisplay(bool& windowed, int& refreshRate) {
    BeginRead();
    windowed = stream_.ReadBits(8, false) != 0;
    refreshRate = stream_.ReadBits(8, false);
}

bool DemoStream::SkipWaitingValue() {
    // Every value the recording asked for at an update was asked for before the next
    // update started; one still waiting then is one the replayed program never asks for.
    if (!playingBack_ || headerPending_ || isMouse_ || !HasOwnReader(type_) || lastUpdate_ != updateCount_)
        return false;
    DebugPrintf("Demo: skipped a recorded value (message %d) at update %d that was not asked for\r\n", type_,
                updateCount_);
    headerPending_ = true;
    if (DemoMessage(type_) == DemoMessage::ValueSync) {
        SkipBytes(uint32_t(stream_.ReadInt32()));
    } else if (stream_.ReadBits(1, false) != 0 && DemoMessage(type_) == DemoMessage::RegistryRead) {
        stream_.ReadInt32(); // the value's type
        SkipBytes(uint32_t(stream_.ReadInt32()));
    }
    return true;
}

void DemoStream::SkipBytes(uint32_t count) {
    int64_t available = stream_.BitsLeft() / 8;
    // Stops at the last whole byte, so an excessive count ends at the end of the stream.
    for (int64_t i = 0; i < int64_t(count) && i < available; ++i)
        stream_.GetByte();
}

} // namespace Zestra
