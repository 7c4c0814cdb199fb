#include "tests/framework/sound/SoundTestSupport.h"

#include "framework/files/GroupFileSystem.h"
#include "framework/files/SoundHeader.h"
#include "framework/sound/SoundStream.h"
#include "framework/sound/SoundVoices.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sound_test {

double g_realTime = 100.0, g_gameTime = 50.0;

void Advance(double seconds) {
    g_realTime += seconds;
    g_gameTime += seconds;
}

namespace {

double RealClock() { return g_realTime; }
double GameClock() { return g_gameTime; }

class RecordingBuffer : public platform::SoundBuffer {
public:
    explicit RecordingBuffer(std::shared_ptr<BufferRecord> r) : r_(std::move(r)) {}
    ~RecordingBuffer() override { r_->alive = false; }

    bool Lock(uint32_t offset, uint32_t bytes, void** p1, uint32_t* n1, void** p2, uint32_t* n2) override {
        uint32_t size = Size();
        if (bytes == 0 || bytes > size || offset >= size)
            return false;
        offset_ = offset;
        scratch_.assign(bytes, 0);
        uint32_t first = std::min(bytes, size - offset);
        *p1 = scratch_.data();
        *n1 = first;
        *p2 = first < bytes ? scratch_.data() + first : nullptr;
        *n2 = bytes - first;
        return true;
    }
    void Unlock() override {
        uint32_t size = Size(), first = std::min(uint32_t(scratch_.size()), size - offset_);
        std::memcpy(r_->data.data() + offset_, scratch_.data(), first);
        std::memcpy(r_->data.data(), scratch_.data() + first, scratch_.size() - first);
    }
    void Play(bool looping) override {
        r_->playing = true;
        r_->looping = looping;
    }
    void Stop() override { r_->playing = false; }
    bool IsPlaying() const override { return r_->playing; }
    void SetCurrentPosition(uint32_t offset) override {
        r_->cursor = offset;
        r_->positionsSet.push_back(offset);
    }
    uint32_t GetCurrentPosition() const override { return r_->cursor; }
    uint32_t Size() const override { return uint32_t(r_->data.size()); }
    void SetVolume(int v) override { r_->volume = v; }
    void SetPan(int p) override {
        r_->pan = p;
        ++r_->panCalls;
    }
    void SetPosition(float x, float y, float z) override {
        r_->position[0] = x;
        r_->position[1] = y;
        r_->position[2] = z;
        ++r_->positionCalls;
    }
    void SetVelocity(float, float, float) override {}
    void SetMinDistance(float d) override { r_->minDistance = d; }
    void SetMaxDistance(float d) override { r_->maxDistance = d; }

    const std::shared_ptr<BufferRecord>& Record() const { return r_; }

private:
    std::shared_ptr<BufferRecord> r_;
    std::vector<uint8_t> scratch_;
    uint32_t offset_ = 0;
};

std::string HeaderBytes(int channels, int rate, uint32_t dataSize) {
    Zestra::SoundHeader h = Zestra::MakePcmSoundHeader(uint16_t(channels), uint32_t(rate), dataSize);
    std::string out(Zestra::SoundHeader::kSize, '\0');
    h.ToBytes(reinterpret_cast<uint8_t*>(&out[0]));
    return out;
}

} // namespace

std::unique_ptr<platform::SoundBuffer> RecordingDevice::CreateBuffer(const platform::SoundBufferDesc& desc) {
    if ((desc.channels != 1 && desc.channels != 2) || (desc.bitsPerSample != 8 && desc.bitsPerSample != 16) ||
        desc.bytes == 0)
        return nullptr;
    auto r = std::make_shared<BufferRecord>();
    r->desc = desc;
    r->data.assign(desc.bytes, 0);
    buffers.push_back(r);
    return std::make_unique<RecordingBuffer>(r);
}

std::vector<int16_t> Tone(int rate, double hz, double peak, double seconds, int channels) {
    std::vector<int16_t> out;
    int frames = int(std::lround(seconds * rate));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out.push_back(int16_t(std::lround(peak * std::sin(2 * M_PI * hz * i / rate))));
    return out;
}

std::string MakeWav(const std::vector<int16_t>& pcm, int channels, int rate) {
    std::string out = HeaderBytes(channels, rate, uint32_t(pcm.size() * 2));
    out.append(reinterpret_cast<const char*>(pcm.data()), pcm.size() * 2);
    return out;
}

std::string EncodeOgg(const std::vector<int16_t>& pcm, int channels, int rate) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, channels, rate, 0.3f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    std::string out;
    auto flush = [&](bool all) {
        ogg_page page;
        while (all ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
            out.append(reinterpret_cast<char*>(page.header), size_t(page.header_len));
            out.append(reinterpret_cast<char*>(page.body), size_t(page.body_len));
        }
    };
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    flush(true);
    size_t frames = pcm.size() / size_t(channels), done = 0;
    for (;;) {
        size_t n = std::min<size_t>(1024, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = pcm[(done + i) * channels + c] / 32768.0f;
        }
        vorbis_analysis_wrote(&vd, int(n));
        done += n;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                flush(false);
            }
        }
        if (n == 0)
            break;
    }
    flush(true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::string MakeOggFile(const std::vector<int16_t>& pcm, int channels, int rate) {
    return HeaderBytes(channels, rate, uint32_t(pcm.size() * 2)) + EncodeOgg(pcm, channels, rate);
}

std::vector<int16_t> DecodeOgg(const std::string& ogg) {
    OggVorbis_File vf;
    std::vector<int16_t> out;
    if (ov_open_callbacks(nullptr, &vf, ogg.data(), long(ogg.size()), OV_CALLBACKS_NOCLOSE) != 0)
        return out;
    char buffer[4096];
    int section = 0;
    long n;
    std::string bytes;
    while ((n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section)) > 0)
        bytes.append(buffer, size_t(n));
    ov_clear(&vf);
    out.resize(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

void SoundFixture::SetUp() {
    g_realTime = 100.0;
    g_gameTime = 50.0;
    Zestra::SetSoundClocks(&RealClock, &GameClock);
    Zestra::InitGroupFileSystem(folder.Path());
}

void SoundFixture::TearDown() {
    Zestra::ShutdownSoundEngine();
    Zestra::SetSoundDeviceFactory(nullptr);
    Zestra::SetSoundClocks(nullptr, nullptr);
    Zestra::OnSoundActivationChanged(true);
    Zestra::g_soundMuteMask = 0;
    Zestra::SetStreamFormat(44100, 16);
    Zestra::SetListenerPosition(0, 0, 0);
    Zestra::ReleaseGroupFileSystem();
}

void SoundFixture::AddFiles(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& f : files) {
        std::string relative = f.first;
        std::replace(relative.begin(), relative.end(), '\\', '/');
        folder.Write(relative, f.second);
    }
    Zestra::InitGroupFileSystem(folder.Path());
}

void SoundFixture::UseRecordingDevice() {
    Zestra::SetSoundDeviceFactory([this]() -> std::unique_ptr<platform::SoundDevice> {
        auto device = std::make_unique<RecordingDevice>();
        recording = device.get();
        headless = nullptr;
        ++devicesCreated;
        return device;
    });
}

void SoundFixture::UseHeadlessDevice(int rate) {
    Zestra::SetSoundDeviceFactory([this, rate]() -> std::unique_ptr<platform::SoundDevice> {
        auto device = std::make_unique<platform::HeadlessSoundDevice>(rate);
        headless = device.get();
        recording = nullptr;
        ++devicesCreated;
        return device;
    });
}

void SoundFixture::StartEngine() { Zestra::InitSoundEngine(nullptr); }

std::shared_ptr<BufferRecord> SoundFixture::BufferOf(int id) {
    Zestra::SoundInstance* inst = Zestra::FindSound(id);
    if (!inst || inst->voice < 0)
        return nullptr;
    auto* buffer = dynamic_cast<RecordingBuffer*>(Zestra::GetSoundVoice(inst->voice).buffer.get());
    return buffer ? buffer->Record() : nullptr;
}

} // namespace sound_test
