#pragma once
// The JPEG-2000 codec: a table of entry points that the image loader binds, served by
// OpenJPEG. A code stream (".j2k") or a JP2 file is told apart by its first bytes.
#include <cstdint>
#include <string>

namespace platform {

// The loader's callbacks; user data is the loader's own.
struct J2kCallbacks {
    // Sets the position from the start, clamped into the file; returns the new position.
    int (*seek)(void* userData, int position);
    // Returns the number of bytes read.
    int (*read)(void* buffer, int count, void* userData);
    void (*close)(void* userData);
};

struct J2kCodecTable {
    int (*J2K_getVersion)();
    // A handle of the opened picture, or null.
    void* (*J2K_OpenCustom)(void* userData, const J2kCallbacks* callbacks);
    void* (*J2K_OpenFile)(const char* path);
    void (*J2K_Close)(void* picture);
    // 0 on success.
    int (*J2K_GetInfo)(void* picture, int* width, int* height, int* components);
    int (*J2K_GetResolutionDimensions)(void* picture, int level, int* width, int* height);
    // Decodes into *buffer (of *size bytes, rows *pitch bytes apart) as 32-bit pixels
    // 0xAARRGGBB, top row first; 0 on success.
    int (*J2K_Decode)(void* picture, uint8_t** buffer, int* size, const char* options, int* pitch);
    int (*J2K_getLastError)();
    const char* (*J2K_getErrorStr)(int code);
};

// The version the table reports.
constexpr int kJ2kCodecVersion = 0x120000;

// The codec, or null when it is not available.
const J2kCodecTable* LoadJ2kCodec();

// Encodes 0xAARRGGBB pixels losslessly as a JP2 file, or as a bare code stream;
// with alpha, a fourth component. Used to make fixtures.
bool EncodeJ2k(const uint32_t* pixels, int width, int height, bool withAlpha, bool jp2, std::string& out);

} // namespace platform
