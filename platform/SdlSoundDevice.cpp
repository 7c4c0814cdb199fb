#include "platform/DebugOutput.h"
#include "platform/SoundMixer.h"

#include <SDL.h>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <string>

namespace platform {

namespace {

// The game runs silent without a sound device: said once a run; every later try (a new
// window after Alt+Enter asks again) only in the details of verbose output.
void ReportNoSound(const std::string& text) {
    static std::atomic<bool> told{false};
    if (!told.exchange(true))
        OutputWarning(text);
    else if (VerboseOutput())
        OutputDebugString(text);
}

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
            ReportNoSound(std::string("No audio device: ") + SDL_GetError() + "\n");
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

// ALSA's library (which SDL loads) writes every card it cannot find to standard error;
// its messages go to the debug output's details instead. The library stays loaded, so
// the handler stays valid.
void AlsaMessage(const char*, int, const char*, int, const char* format, ...) {
    if (!VerboseOutput() || !format)
        return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    OutputDebugString(std::string("[ALSA] ") + text + "\n");
}

void RouteAlsaMessages() {
    static std::once_flag once;
    std::call_once(once, [] {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        auto setHandler = alsa ? reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")) : nullptr;
        if (setHandler)
            setHandler(&AlsaMessage);
    });
}

} // namespace

std::unique_ptr<SoundDevice> OpenSoundDevice() {
    RouteAlsaMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ReportNoSound(std::string("No audio: ") + SDL_GetError() + "\n");
        return nullptr;
    }
    auto device = std::make_unique<SdlSoundDevice>();
    if (!device->Open())
        return nullptr;
    return device;
}

} // namespace platform
