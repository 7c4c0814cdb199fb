/*
 * Decodes and encodes JPEG-2000 pictures through OpenJPEG. OpenCustom recognises the format,
 * checks the size marker, reads the header and returns a Picture as the handle; the size can then
 * be asked at once, while the pixels come only with Decode, and Close ends the handle. OpenJPEG
 * pulls its bytes through the Stream functions, which turn its requests into calls of the loader's
 * callbacks. EncodeJ2k needs no handle and writes through the Output functions into a string.
 */
#include "platform/J2kCodec.h"

#include "platform/DebugOutput.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include <openjpeg.h>

namespace platform {

namespace {

enum ErrorCode { ERR_NONE, ERR_FORMAT, ERR_HEADER, ERR_DECODE, ERR_ARGUMENT };

// Indexed by ErrorCode, so the texts must stay in the order of the enum.
const char* const kErrorText[] = {"no error", "not a JPEG-2000 file", "bad JPEG-2000 header",
                                  "JPEG-2000 decoding failed", "bad argument"};

// Per thread, so a code must be fetched on the thread whose call failed; a successful open or
// decode sets it back to ERR_NONE.
thread_local int lastError = ERR_NONE;

// What a handle points to. The position mirrors the loader's own, because OpenJPEG skips by a
// distance while the seek callback takes an absolute place. The size comes from that callback and
// so fits an int.
struct Picture {
    void* userData = nullptr;
    J2kCallbacks callbacks{};
    int64_t size = 0;
    int64_t position = 0;
    opj_codec_t* codec = nullptr;
    opj_stream_t* stream = nullptr;
    opj_image_t* image = nullptr;
};

void Quiet(const char*, void*) {}
void Report(const char* message, void*) { OutputDebugString(std::string("OpenJPEG: ") + message); }

// The loader counts in int, so a larger request is cut to INT_MAX and answered with a shorter
// read. End of data and failure both become -1, which OpenJPEG takes as the end of the stream.
OPJ_SIZE_T StreamRead(void* buffer, OPJ_SIZE_T count, void* user) {
    auto* p = static_cast<Picture*>(user);
    int n = p->callbacks.read(buffer, int(std::min<OPJ_SIZE_T>(count, INT_MAX)), p->userData);
    if (n <= 0)
        return OPJ_SIZE_T(-1);
    p->position += n;
    return OPJ_SIZE_T(n);
}

OPJ_BOOL StreamSeek(OPJ_OFF_T target, void* user) {
    auto* p = static_cast<Picture*>(user);
    if (target < 0 || target > p->size)
        return OPJ_FALSE;
    p->position = p->callbacks.seek(p->userData, int(target));
    return p->position == target ? OPJ_TRUE : OPJ_FALSE;
}

// Returns the distance really moved. In a file of 100 bytes, a skip of 20 from 90 stops at 100 and
// returns 10; the next one cannot move and returns -1, since 0 would not tell OpenJPEG that the
// end is reached.
OPJ_OFF_T StreamSkip(OPJ_OFF_T count, void* user) {
    auto* p = static_cast<Picture*>(user);
    int64_t target = std::clamp<int64_t>(p->position + count, 0, p->size);
    int64_t from = p->position;
    p->position = p->callbacks.seek(p->userData, int(target));
    if (count > 0 && p->position == from)
        return -1;
    return p->position - from;
}

int GetVersion() { return kJ2kCodecVersion; }

// Leaves the Picture's position alone, so it is meant for the checks made before the stream
// exists. A short read counts as failure.
bool ReadAt(Picture* p, int64_t position, uint8_t* out, int count) {
    if (position < 0 || position > p->size || p->callbacks.seek(p->userData, int(position)) != position)
        return false;
    return p->callbacks.read(out, count, p->userData) == count;
}

uint32_t Be32(const uint8_t* b) { return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]; }

// The code stream's start: behind the "jp2c" box of a JP2 file, or the file's start.
bool FindCodeStream(Picture* p, bool jp2, int64_t& start) {
    start = 0;
    if (!jp2)
        return true;
    int64_t position = 0;
    // Each box starts with a 4-byte length, header included, and a 4-byte type. The signature box
    // of a JP2 file has length 12, so the next box is looked for at 12.
    for (int boxes = 0; boxes < 1024 && position + 8 <= p->size; ++boxes) {
        uint8_t header[16];
        if (!ReadAt(p, position, header, 8))
            return false;
        uint64_t length = Be32(header);
        int64_t dataStart = position + 8;
        // Length 1 means that the true length follows in 8 more bytes, so the data starts 16 bytes
        // into the box; length 0 means that the box runs to the end of the file.
        if (length == 1) {
            if (!ReadAt(p, position + 8, header + 8, 8))
                return false;
            length = uint64_t(Be32(header + 8)) << 32 | Be32(header + 12);
            dataStart = position + 16;
        } else if (length == 0) {
            length = uint64_t(p->size - position);
        }
        if (std::memcmp(header + 4, "jp2c", 4) == 0) {
            start = dataStart;
            return true;
        }
        // A length shorter than the box's own header would stall the walk or land inside that
        // header.
        if (length < uint64_t(dataStart - position) || length > uint64_t(p->size - position))
            return false;
        position += int64_t(length);
    }
    return false;
}

// OpenJPEG sizes its tile tables from the SIZ marker before reading any data, so the
// marker is checked first: a few components, and no more tiles than the file could
// hold (every tile needs a tile-part header of at least 14 bytes).
bool SizeMarkerIsSane(Picture* p, bool jp2) {
    int64_t start;
    uint8_t siz[42];
    if (!FindCodeStream(p, jp2, start) || !ReadAt(p, start, siz, int(sizeof siz)))
        return false;
    if (siz[0] != 0xFF || siz[1] != 0x4F || siz[2] != 0xFF || siz[3] != 0x51)
        return false;
    uint64_t xsiz = Be32(siz + 8), ysiz = Be32(siz + 12), xo = Be32(siz + 16), yo = Be32(siz + 20);
    uint64_t xt = Be32(siz + 24), yt = Be32(siz + 28), xto = Be32(siz + 32), yto = Be32(siz + 36);
    unsigned components = unsigned(siz[40]) << 8 | siz[41];
    // The tile count below relies on this: the tile size divides, and xto <= xo < xsiz keeps the
    // differences positive.
    if (components < 1 || components > 4 || xt == 0 || yt == 0 || xsiz <= xo || ysiz <= yo || xto > xo ||
        yto > yo)
        return false;
    // Rounds up to whole tiles: a width of 1000 with tiles of 256 gives (1000 + 255) / 256 = 4
    // columns. A file of 1400 bytes may claim 100 tiles, and a tiny file still one.
    uint64_t tiles = ((xsiz - xto + xt - 1) / xt) * ((ysiz - yto + yt - 1) / yt);
    return tiles <= std::max<uint64_t>(1, uint64_t(p->size) / 14);
}

// Takes null and half-built Pictures, since OpenCustom calls it from its failure paths. The
// Picture goes last because the stream holds a pointer to it.
void Close(void* handle) {
    auto* p = static_cast<Picture*>(handle);
    if (!p)
        return;
    if (p->image)
        opj_image_destroy(p->image);
    if (p->stream)
        opj_stream_destroy(p->stream);
    if (p->codec)
        opj_destroy_codec(p->codec);
    delete p;
}

void* OpenCustom(void* userData, const J2kCallbacks* callbacks) {
    if (!callbacks || !callbacks->read || !callbacks->seek) {
        lastError = ERR_ARGUMENT;
        return nullptr;
    }
    auto* p = new Picture;
    p->userData = userData;
    p->callbacks = *callbacks;
    // The callback clamps into the file, so a seek to INT_MAX returns the file's size.
    p->size = callbacks->seek(userData, INT_MAX);
    callbacks->seek(userData, 0);
    uint8_t magic[12] = {};
    int got = callbacks->read(magic, int(sizeof magic), userData);
    callbacks->seek(userData, 0);
    static const uint8_t kJp2[12] = {0, 0, 0, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
    static const uint8_t kCodeStream[4] = {0xFF, 0x4F, 0xFF, 0x51};
    OPJ_CODEC_FORMAT format;
    if (got >= 12 && std::memcmp(magic, kJp2, 12) == 0) {
        format = OPJ_CODEC_JP2;
    } else if (got >= 4 && std::memcmp(magic, kCodeStream, 4) == 0) {
        format = OPJ_CODEC_J2K;
    } else {
        lastError = ERR_FORMAT;
        Close(p);
        return nullptr;
    }
    if (!SizeMarkerIsSane(p, format == OPJ_CODEC_JP2)) {
        lastError = ERR_HEADER;
        Close(p);
        return nullptr;
    }
    // The marker check moved the loader's position without noting it in the Picture; back at 0,
    // both agree again.
    callbacks->seek(userData, 0);
    p->codec = opj_create_decompress(format);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    p->stream = opj_stream_create(65536, OPJ_TRUE);
    if (!p->codec || !p->stream) {
        lastError = ERR_HEADER;
        Close(p);
        return nullptr;
    }
    opj_set_info_handler(p->codec, Quiet, nullptr);
    opj_set_warning_handler(p->codec, Quiet, nullptr);
    opj_set_error_handler(p->codec, Report, nullptr);
    opj_stream_set_read_function(p->stream, StreamRead);
    opj_stream_set_skip_function(p->stream, StreamSkip);
    opj_stream_set_seek_function(p->stream, StreamSeek);
    opj_stream_set_user_data(p->stream, p, nullptr);
    opj_stream_set_user_data_length(p->stream, OPJ_UINT64(p->size));
    if (!opj_setup_decoder(p->codec, &parameters) || !opj_read_header(p->stream, p->codec, &p->image) ||
        !p->image || p->image->numcomps == 0) {
        lastError = ERR_HEADER;
        Close(p);
        return nullptr;
    }
    lastError = ERR_NONE;
    return p;
}

void* OpenFile(const char*) {
    lastError = ERR_ARGUMENT;
    return nullptr;
}

// Comparing the corners first keeps the unsigned differences from wrapping. The outputs are
// written only on success, and callers check those two pointers themselves.
bool PictureSize(const Picture* p, int* width, int* height) {
    if (!p || !p->image || p->image->x1 <= p->image->x0 || p->image->y1 <= p->image->y0)
        return false;
    uint32_t w = p->image->x1 - p->image->x0, h = p->image->y1 - p->image->y0;
    if (w > INT_MAX || h > INT_MAX)
        return false;
    *width = int(w);
    *height = int(h);
    return true;
}

int GetInfo(void* handle, int* width, int* height, int* components) {
    auto* p = static_cast<Picture*>(handle);
    if (!width || !height || !PictureSize(p, width, height)) {
        lastError = ERR_ARGUMENT;
        return ERR_ARGUMENT;
    }
    if (components)
        *components = int(p->image->numcomps);
    return 0;
}

int GetResolutionDimensions(void* handle, int, int* width, int* height) {
    auto* p = static_cast<Picture*>(handle);
    if (!width || !height || !PictureSize(p, width, height))
        return ERR_ARGUMENT;
    return 0;
}

// One component, read at picture coordinates and brought to 8 bits.
struct Channel {
    const opj_image_comp_t* comp = nullptr;
    std::vector<uint32_t> columns, rows; // sample column and row offset per picture column and row
    int shiftDown = 0, shiftUp = 0;
    int32_t bias = 0;

    bool Set(const opj_image_t* image, int index, int width, int height) {
        comp = &image->comps[index];
        if (!comp->data || comp->w == 0 || comp->h == 0 || comp->dx == 0 || comp->dy == 0 || comp->prec == 0 ||
            comp->prec > 31)
            return false;
        columns.resize(size_t(width));
        rows.resize(size_t(height));
        for (int x = 0; x < width; ++x) {
            // Component samples lie dx picture columns apart, and the division rounds up. With dx
            // = 2 and both origins at 0, columns 0 to 3 give 0, 1, 1, 2; in a component two
            // samples wide the clamp turns the last into 1.
            int64_t cx = (int64_t(image->x0) + x + comp->dx - 1) / comp->dx - comp->x0;
            columns[size_t(x)] = uint32_t(std::clamp<int64_t>(cx, 0, int64_t(comp->w) - 1));
        }
        for (int y = 0; y < height; ++y) {
            int64_t cy = (int64_t(image->y0) + y + comp->dy - 1) / comp->dy - comp->y0;
            rows[size_t(y)] = uint32_t(std::clamp<int64_t>(cy, 0, int64_t(comp->h) - 1)) * comp->w;
        }
        shiftDown = comp->prec > 8 ? int(comp->prec) - 8 : 0;
        shiftUp = comp->prec < 8 ? 8 - int(comp->prec) : 0;
        // Moves signed samples up to start at 0: 8-bit values from -128 to 127 become 0 to 255.
        // The limit of 31 bits above keeps the bias within int32_t.
        bias = comp->sgnd ? int32_t(1u << (comp->prec - 1)) : 0;
        return true;
    }

    // A 12-bit sample of 4095 is shifted down by 4 to 255. Values out of range are cut to 0 or
    // 255, the negative ones before the left shift.
    uint32_t At(int x, int y) const {
        int64_t v = int64_t(comp->data[size_t(rows[size_t(y)]) + columns[size_t(x)]]) + bias;
        v >>= shiftDown;
        if (v < 0)
            return 0;
        v <<= shiftUp;
        return v > 255 ? 255 : uint32_t(v);
    }
};

int Decode(void* handle, uint8_t** buffer, int* size, const char*, int* pitch) {
    auto* p = static_cast<Picture*>(handle);
    int width = 0, height = 0;
    // The caller supplies the buffer. For 100 by 50 pixels the pitch must be at least 400 and the
    // size at least 50 times the pitch, compared in 64 bits so that large values cannot wrap.
    if (!buffer || !*buffer || !size || !pitch || !PictureSize(p, &width, &height) || *pitch < int64_t(width) * 4 ||
        int64_t(*size) < int64_t(*pitch) * height) {
        lastError = ERR_ARGUMENT;
        return ERR_ARGUMENT;
    }
    if (!opj_decode(p->codec, p->stream, p->image) || !opj_end_decompress(p->codec, p->stream)) {
        lastError = ERR_DECODE;
        return ERR_DECODE;
    }
    const opj_image_t* image = p->image;
    const int n = int(image->numcomps);
    const bool colour = n >= 3;
    // One component is grey, two are grey with alpha, three are colour and four are colour with
    // alpha. Without alpha the pixels become opaque.
    const int alphaIndex = colour ? (n >= 4 ? 3 : -1) : (n >= 2 ? 1 : -1);
    Channel red, green, blue, alpha;
    bool ok = red.Set(image, 0, width, height);
    if (colour)
        ok = ok && green.Set(image, 1, width, height) && blue.Set(image, 2, width, height);
    if (alphaIndex >= 0)
        ok = ok && alpha.Set(image, alphaIndex, width, height);
    if (!ok) {
        lastError = ERR_DECODE;
        return ERR_DECODE;
    }
    for (int y = 0; y < height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(*buffer + size_t(y) * size_t(*pitch));
        for (int x = 0; x < width; ++x) {
            uint32_t r = red.At(x, y);
            uint32_t g = colour ? green.At(x, y) : r;
            uint32_t b = colour ? blue.At(x, y) : r;
            uint32_t a = alphaIndex >= 0 ? alpha.At(x, y) : 255;
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    lastError = ERR_NONE;
    return 0;
}

int GetLastError() { return lastError; }

const char* GetErrorStr(int code) {
    if (code < 0 || code >= int(sizeof kErrorText / sizeof kErrorText[0]))
        return "unknown error";
    return kErrorText[code];
}

// Filled by position: the order must follow the fields of J2kCodecTable.
const J2kCodecTable kTable = {GetVersion, OpenCustom, OpenFile,   Close,       GetInfo,
                              GetResolutionDimensions, Decode, GetLastError, GetErrorStr};

// An output stream into a string, with the seeks the JP2 writer needs.
struct MemoryOutput {
    std::string* data;
    size_t position;
};

// Writes over bytes already there and grows the string only past its end. After a skip or seek
// beyond the end, resize fills the gap with zero bytes.
OPJ_SIZE_T OutputWrite(void* buffer, OPJ_SIZE_T count, void* user) {
    auto* out = static_cast<MemoryOutput*>(user);
    if (out->data->size() < out->position + count)
        out->data->resize(out->position + count);
    std::memcpy(&(*out->data)[out->position], buffer, count);
    out->position += count;
    return count;
}

OPJ_OFF_T OutputSkip(OPJ_OFF_T count, void* user) {
    auto* out = static_cast<MemoryOutput*>(user);
    if (OPJ_OFF_T(out->position) + count < 0)
        return -1;
    out->position = size_t(OPJ_OFF_T(out->position) + count);
    return count;
}

OPJ_BOOL OutputSeek(OPJ_OFF_T target, void* user) {
    auto* out = static_cast<MemoryOutput*>(user);
    if (target < 0)
        return OPJ_FALSE;
    out->position = size_t(target);
    return OPJ_TRUE;
}

} // namespace

const J2kCodecTable* LoadJ2kCodec() { return &kTable; }

// Expects rows packed without padding. Wrong arguments or a failed image leave the output string
// untouched; a later failure can leave it empty or partly written.
bool EncodeJ2k(const uint32_t* pixels, int width, int height, bool withAlpha, bool jp2, std::string& out) {
    if (!pixels || width <= 0 || height <= 0)
        return false;
    const int n = withAlpha ? 4 : 3;
    opj_image_cmptparm_t parms[4];
    std::memset(parms, 0, sizeof parms);
    for (int c = 0; c < n; ++c) {
        parms[c].dx = parms[c].dy = 1;
        parms[c].w = OPJ_UINT32(width);
        parms[c].h = OPJ_UINT32(height);
        parms[c].prec = 8;
        parms[c].sgnd = 0;
    }
    opj_image_t* image = opj_image_create(OPJ_UINT32(n), parms, OPJ_CLRSPC_SRGB);
    if (!image)
        return false;
    image->x0 = image->y0 = 0;
    image->x1 = OPJ_UINT32(width);
    image->y1 = OPJ_UINT32(height);
    if (withAlpha)
        image->comps[3].alpha = 1;
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        uint32_t p = pixels[i];
        image->comps[0].data[i] = OPJ_INT32((p >> 16) & 0xFF);
        image->comps[1].data[i] = OPJ_INT32((p >> 8) & 0xFF);
        image->comps[2].data[i] = OPJ_INT32(p & 0xFF);
        if (withAlpha)
            image->comps[3].data[i] = OPJ_INT32(p >> 24);
    }
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0; // lossless
    parameters.cp_disto_alloc = 1;
    // Adds resolutions while the power of two fits the shorter side: for 5 it stops at 3, since 4
    // fits and 8 does not. Six is the most.
    int smaller = std::min(width, height), resolutions = 1;
    while (resolutions < 6 && (1 << resolutions) <= smaller)
        ++resolutions;
    parameters.numresolution = resolutions;
    opj_codec_t* codec = opj_create_compress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    MemoryOutput output{&out, 0};
    out.clear();
    bool ok = codec && stream;
    if (ok) {
        opj_set_info_handler(codec, Quiet, nullptr);
        opj_set_warning_handler(codec, Quiet, nullptr);
        opj_set_error_handler(codec, Report, nullptr);
        opj_stream_set_write_function(stream, OutputWrite);
        opj_stream_set_skip_function(stream, OutputSkip);
        opj_stream_set_seek_function(stream, OutputSeek);
        opj_stream_set_user_data(stream, &output, nullptr);
        ok = opj_setup_encoder(codec, &parameters, image) && opj_start_compress(codec, image, stream) &&
             opj_encode(codec, stream) && opj_end_compress(codec, stream);
    }
    if (stream)
        opj_stream_destroy(stream);
    if (codec)
        opj_destroy_codec(codec);
    opj_image_destroy(image);
    return ok;
}

} // namespace platform
