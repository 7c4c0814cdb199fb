// Video clips: a controller on the input, asked for frames forward, backward and past
// the end, with and without a chroma key.
#include "engine/video/hxVideoController.h"
#include "engine/video/hxVideoDecoder.h"
#include "framework/graphics/ChromaKey.h"
#include "framework/graphics/MemoryImage.h"
#include "fuzz/FuzzSupport.h"

#include <memory>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto input = std::make_unique<std::istringstream>(std::string(reinterpret_cast<const char*>(data), size));
    try {
        hxVideoController clip(std::move(input));
        Zestra::MemoryImage image(nullptr);
        hxChromaKey key{};
        key.keyGreen = 255;
        key.threshold = 0.5f;
        key.alphaAdjust = 0.3f;
        int reached = 0;
        for (int frame : {0, 1, 2, 25, 3, 40, 7})
            if (clip.GoToFrame(frame, &image, frame % 2 ? &key : nullptr, &reached) < 0)
                break;
        clip.FrameCount();
        if (hxVideoDecoder* decoder = clip.GetDecoder())
            decoder->FrameRate();
    } catch (const hxVideoError&) {
    }
    return 0;
}
