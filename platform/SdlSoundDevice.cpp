#include "platform/DebugOutput.h"
#include "platform/SoundMixer.h"

#include <SDL.h>

namespace platform {

namespace {

// Mixes in SDL's audio callback. The device opens paused, so the mixer learns the rate the
// system granted before the callback first runs.
class SdlSoundDevice : public MixerSoundDevice {
public:
    SdlSoundDevice() : MixerSoundDevice(44100) {}
    ~SdlSoundDevice() override {
        if (device_)
            SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open() {
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &Callback;
        want.userdata = mixer_.get();
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device_ == 0) {
            OutputDebugString(std::string("No audio device: ") + SDL_GetError() + "\n");
            return false;
        }
        mixer_->SetSampleRate(have.freq);
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

private:
    static void Callback(void* user, Uint8* stream, int len) {
        static_cast<SoundMixer*>(user)->Mix(reinterpret_cast<int16_t*>(stream), len / 4);
    }

    SDL_AudioDeviceID device_ = 0;
};

} // namespace

std::unique_ptr<SoundDevice> OpenSoundDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        OutputDebugString(std::string("No audio: ") + SDL_GetError() + "\n");
        return nullptr;
    }
    auto device = std::make_unique<SdlSoundDevice>();
    if (!device->Open())
        return nullptr;
    return device;
}

} // namespace platform
