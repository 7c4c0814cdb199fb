/*
 * Keeps in-memory images available as device textures, cutting each one into a grid of pieces that
 * suits the device's size limits. SetupDevice must run before textures are made, since it stores
 * the limits and formats that the sizing functions read from globals. PrepareImageTexture creates
 * or refreshes an image's record, which FillTextureRecord lays out and uploads piece by piece.
 * ReadTextureBits goes the opposite way and rebuilds the pixels from the pieces. A shared set of
 * live devices lets ForgetImage and ReadBackImage find the device that holds an image's texture.
 */
#include "framework/graphics/display/D3DInterface.h"

#include "framework/Diagnostics.h"
#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Zestra {

TextureLimits gTextureLimits;
uint32_t gSupportedTextureFormats = 0;
std::string gDirect3DError;

namespace {

bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// A power of two is returned unchanged: 100 gives 128, 128 stays 128, and zero or less gives 1.
// The second bound stops the shift at 1 << 30, before int would overflow.
int NextPowerOfTwo(int v) {
    int b = 1;
    while (b < v && b < (1 << 30))
        b <<= 1;
    return b;
}

const std::array<int, 1024>& PieceTable() {
    static const std::array<int, 1024> table = [] {
        std::array<int, 1024> t{};
        for (int i = 0; i < 1024; ++i) {
            int b = NextPowerOfTwo(i);
            // Rounding up is accepted while it adds at most 64 texels: a side of 200 becomes one
            // piece of 256.
            if (b - i <= 64) {
                t[size_t(i)] = b;
                continue;
            }
            int c = b / 2;
            // Otherwise the piece is halved until the remainder is below 64 or a power of two. A
            // side of 300 takes 256 with 44 left, 640 takes 512 with 128 left, and 600 goes down
            // to 64 with 24 left. The halving ends at 64 at the latest, since a remainder of 64 is
            // always smaller than that.
            while (c > 1 && i % c >= 64 && !IsPowerOfTwo(i % c))
                c /= 2;
            t[size_t(i)] = c;
        }
        return t;
    }();
    return table;
}

int SideSize(int size, int maximum, bool powerOfTwo) {
    // A larger side gets the maximum and the grid repeats it. SetupDevice holds reported maximums
    // to 1024, which keeps the smaller sizes inside the table.
    if (size >= maximum)
        return maximum;
    if (powerOfTwo)
        return NextPowerOfTwo(size);
    return PieceTable()[size_t(std::max(size, 0))];
}

std::set<D3DInterface*>& LiveDevices() {
    static std::set<D3DInterface*> live;
    return live;
}

int BytesPerTexel(int format) { return format == platform::kTexA8R8G8B8 ? 4 : format == platform::kTexPalette8 ? 1 : 2; }

} // namespace

int TexturePieceTable(int size) { return size >= 0 && size < 1024 ? PieceTable()[size_t(size)] : 1024; }

// Turns a picture size into a piece size in place. Hint bit 2 gives 64 x 64 ahead of all limits;
// hint bit 1 asks for powers of two, as does the flag.
void ComputeTexturePieceSize(int& width, int& height, bool powerOfTwo, int hints) {
    if (hints & 2) {
        width = height = 64;
        return;
    }
    const TextureLimits& l = gTextureLimits;
    bool p2 = powerOfTwo || (hints & 1);
    width = std::max(SideSize(width, l.maxWidth, p2), l.minWidth);
    height = std::max(SideSize(height, l.maxHeight, p2), l.minHeight);
    long aspect = l.maxAspect;
    // Only the shorter side grows, by doubling: with an aspect limit of 8, 1024 x 16 becomes 1024
    // x 128.
    if (width > height) {
        while (width > aspect * height)
            height *= 2;
    } else if (height > width) {
        while (height > aspect * width)
            width *= 2;
    }
}

// Lays out full pieces, with the last column and row sized for what is left over. If the limits
// allow it, a 300 x 300 picture gets 256 x 256 first, 64 x 256 to its right, 256 x 64 below and 64
// x 64 in the corner.
void BuildTexturePieceGrid(int w, int h, int hints, TextureRecord& record) {
    int pw = w, ph = h;
    ComputeTexturePieceSize(pw, ph, false, hints);
    int colW = pw, colH = ph, rowW = pw, rowH = ph;
    if (w % pw > 0) {
        colW = w % pw;
        colH = ph;
        ComputeTexturePieceSize(colW, colH, true, hints);
    }
    if (h % ph > 0) {
        rowW = pw;
        rowH = h % ph;
        ComputeTexturePieceSize(rowW, rowH, true, hints);
    }
    int cornerW = colW, cornerH = rowH;
    ComputeTexturePieceSize(cornerW, cornerH, true, hints);
    record.pieceWidth = pw;
    record.pieceHeight = ph;
    record.columns = (w + pw - 1) / pw;
    record.rows = (h + ph - 1) / ph;
    record.pieces.clear();
    record.pieces.resize(size_t(record.columns) * size_t(record.rows));
    for (TexturePiece& p : record.pieces) {
        p.width = pw;
        p.height = ph;
    }
    for (int r = 0; r < record.rows; ++r) {
        TexturePiece& p = record.pieces[size_t(r * record.columns + record.columns - 1)];
        p.width = colW;
        p.height = colH;
    }
    // This also overwrites the last piece of the last column, so the corner has to be set after
    // both loops.
    for (int c = 0; c < record.columns; ++c) {
        TexturePiece& p = record.pieces[size_t((record.rows - 1) * record.columns + c)];
        p.width = rowW;
        p.height = rowH;
    }
    if (!record.pieces.empty()) {
        record.pieces.back().width = cornerW;
        record.pieces.back().height = cornerH;
    }
    // Measured in full pieces, so the value can pass 1: a width of 300 over 256 gives about 1.17.
    record.maxU = float(w) / float(pw);
    record.maxV = float(h) / float(ph);
}

// Hint bit 4 puts the 16-bit format first. With neither format supported the answer is still
// A4R4G4B4, and creating the texture then decides.
int ChooseTextureFormat(int hints, uint32_t supported) {
    if (hints & 4) {
        if (supported & platform::kTexA4R4G4B4)
            return platform::kTexA4R4G4B4;
        return (supported & platform::kTexA8R8G8B8) ? platform::kTexA8R8G8B8 : platform::kTexA4R4G4B4;
    }
    return (supported & platform::kTexA8R8G8B8) ? platform::kTexA8R8G8B8 : platform::kTexA4R4G4B4;
}

void ConvertTexelRow(const uint32_t* argb, int count, int format, uint8_t* out) {
    if (format == platform::kTexA8R8G8B8) {
        std::memcpy(out, argb, size_t(count) * 4);
        return;
    }
    uint16_t* o = reinterpret_cast<uint16_t*>(out);
    for (int i = 0; i < count; ++i) {
        uint32_t p = argb[i];
        // Keeps the top four bits of each channel: 0xFF123456 becomes 0xF135.
        o[i] = uint16_t(((p >> 16) & 0xF000) | ((p >> 12) & 0x0F00) | ((p >> 8) & 0x00F0) | ((p >> 4) & 0x000F));
    }
}

// The 16-bit format has lost the low four bits of each channel, and they come back as zero: 0xF135
// becomes 0xF0103050.
void ConvertTexelRowBack(const uint8_t* texels, int count, int format, uint32_t* argb) {
    if (format == platform::kTexA8R8G8B8) {
        std::memcpy(argb, texels, size_t(count) * 4);
        return;
    }
    const uint16_t* t = reinterpret_cast<const uint16_t*>(texels);
    for (int i = 0; i < count; ++i) {
        uint32_t v = t[i];
        argb[i] = ((v & 0xF000) << 16) | ((v & 0x0F00) << 12) | ((v & 0x00F0) << 8) | ((v & 0x000F) << 4);
    }
}

D3DInterface::D3DInterface(std::unique_ptr<platform::Device3D> device) : device_(std::move(device)) {
    gTextureLimits = TextureLimits();
    LiveDevices().insert(this);
}

D3DInterface::~D3DInterface() {
    // Must come before the device leaves the live set, because ReadBackImage searches that set for
    // the texture holding a picture.
    ReleaseDeviceObjects();
    LiveDevices().erase(this);
}

void D3DInterface::ForgetImage(MemoryImage* image) {
    // Removing the texture changes the device's own set of images, not the set this loop walks.
    for (D3DInterface* d : LiveDevices())
        if (d->textured_.count(image))
            d->RemoveImageTexture(image);
}

// False when no live device holds the image, or when its texture no longer matches it.
bool D3DInterface::ReadBackImage(MemoryImage* image) {
    for (D3DInterface* d : LiveDevices())
        if (d->textured_.count(image))
            return d->ReadTextureBits(image);
    return false;
}

bool D3DInterface::SetupDevice() {
    gDirect3DError.clear();
    if (!device_)
        return false;
    width = device_->TargetWidth();
    height = device_->TargetHeight();
    platform::Device3DCaps caps = device_->Caps();
    TextureLimits l;
    if (caps.maxTextureWidth != 0) {
        l.maxWidth = std::min(caps.maxTextureWidth, 1024);
        l.maxHeight = std::min(caps.maxTextureHeight, 1024);
        l.minWidth = std::max(caps.minTextureWidth, 1);
        l.minHeight = std::max(caps.minTextureHeight, 1);
        // Zero stands for no limit here; 65536 exceeds any ratio possible between sides of 1 to
        // 1024.
        l.maxAspect = caps.maxAspect == 0 ? 65536 : caps.maxAspect;
    }
    gTextureLimits = l;
    // No alpha palettes: palettized images go up through their colour table.
    gSupportedTextureFormats = caps.formats & (platform::kTexA8R8G8B8 | platform::kTexA4R4G4B4);
    device_->SetViewport(0, 0, width, height);
    device_->Clear(0xFF000000u);
    return true;
}

bool D3DInterface::BeginDrawing() {
    if (minimised || !device_)
        return false;
    if (inScene_)
        return true;
    device_->BeginScene();
    // Each scene starts with blending and filtering off, and linear_ is reset with them because
    // SetTextureFiltering skips a mode it believes is already set.
    device_->SetBlend(false);
    device_->SetFilter(false);
    inScene_ = true;
    linear_ = false;
    return true;
}

void D3DInterface::EndSceneIfActive() {
    if (inScene_ && device_)
        device_->EndScene();
    inScene_ = false;
    gDirect3DError.clear();
}

void D3DInterface::ReleaseDeviceObjects() {
    EndSceneIfActive();
    // An image whose texture alone holds its picture takes it back first.
    for (MemoryImage* image : textured_)
        if (!image->PeekBits() && !image->GetColorTable() && !image->PeekNativeAlphaData())
            image->GetBits();
    // A separate pass, so that every texture still exists while pictures are being taken back from
    // them.
    for (MemoryImage* image : textured_) {
        delete image->texture;
        image->texture = nullptr;
    }
    textured_.clear();
}

// Returns true on failure, which is a negative result. The text stays in gDirect3DError until a
// scene end or SetupDevice clears it.
bool D3DInterface::CheckD3DResult(const char* operation, int32_t result) {
    if (result >= 0)
        return false;
    gDirect3DError = std::string(operation) + ": " + GetDirectXErrorString(result);
    if (onRuntimeError)
        onRuntimeError(gDirect3DError);
    return true;
}

void D3DInterface::ApplyBlendMode(int drawMode) { device_->SetBlend(drawMode == 1); }

void D3DInterface::SetTextureFiltering(bool linear) {
    if (linear == linear_)
        return;
    CheckD3DResult(linear ? "SetTextureStageState LINEAR" : "SetTextureStageState Point", device_->SetFilter(linear));
    linear_ = linear;
}

void D3DInterface::UploadTexturePiece(platform::Texture3D* surface, MemoryImage* image, int x, int y, int pw, int ph,
                                      int format) {
    uint8_t* bits = nullptr;
    int pitch = 0;
    if (CheckD3DResult("Lock Texture", surface->Lock(&bits, &pitch)))
        return;
    pw = std::min(pw, surface->Width());
    ph = std::min(ph, surface->Height());
    // A piece at the right or bottom edge can be larger than the part of the picture left for it,
    // so only that part is copied.
    int cw = std::min(pw, image->GetWidth() - x);
    int ch = std::min(ph, image->GetHeight() - y);
    if (cw > 0 && ch > 0) {
        const uint32_t* argb = image->PeekBits();
        const uint32_t* table = image->GetColorTable();
        const uint8_t* indices = image->GetIndices();
        // Pixels already in memory come first, then the colour table with its indices; ReadBits is
        // asked only when neither is there.
        if (!argb && !(table && indices))
            argb = image->ReadBits();
        std::vector<uint32_t> row(size_t(cw) + 1);
        const int bpt = BytesPerTexel(format);
        const size_t stride = size_t(image->GetWidth());
        for (int r = 0; r < ch; ++r) {
            size_t at = size_t(y + r) * stride + size_t(x);
            if (argb) {
                std::copy(argb + at, argb + at + cw, row.begin());
            } else {
                for (int c = 0; c < cw; ++c)
                    row[size_t(c)] = table[indices[at + size_t(c)]];
            }
            int n = cw;
            // Repeats the last texel once beyond the picture, so that linear filtering at the edge
            // blends with the picture's own colour. The row buffer has one extra word for this.
            if (cw < pw)
                row[size_t(cw)] = row[size_t(cw - 1)], ++n;
            ConvertTexelRow(row.data(), n, format, bits + size_t(r) * size_t(pitch));
        }
        // The same for the bottom edge: with 44 rows in a piece of 64, row 43 is copied to row 44,
        // including the repeated texel at its end.
        if (ch < ph)
            std::memcpy(bits + size_t(ch) * size_t(pitch), bits + size_t(ch - 1) * size_t(pitch),
                        size_t(std::min(cw + 1, pw)) * size_t(bpt));
    }
    CheckD3DResult("Texture Unlock", surface->Unlock());
}

bool D3DInterface::FillTextureRecord(MemoryImage* image, TextureRecord& record) {
    image->DeleteDerivedData();
    image->RecomputeAlphaFlags();
    const int format = ChooseTextureFormat(image->textureHints, gSupportedTextureFormats);
    const int w = image->GetWidth(), h = image->GetHeight();
    bool makeSurfaces = false;
    // A new size, format or hint needs a new grid and new surfaces; if only the pixels changed,
    // the existing surfaces are filled again.
    if (w != record.imageWidth || h != record.imageHeight || format != record.format ||
        image->textureHints != record.hints) {
        record.pieces.clear();
        record.format = format;
        record.hints = image->textureHints;
        BuildTexturePieceGrid(w, h, record.hints, record);
        makeSurfaces = true;
        record.textureMemory = 0;
    }
    const int bpt = BytesPerTexel(format);
    size_t i = 0;
    for (int y = 0; y < h; y += record.pieceHeight) {
        // Pieces are visited row by row, the order in which BuildTexturePieceGrid stores them, so
        // a running index is enough.
        for (int x = 0; x < w; x += record.pieceWidth, ++i) {
            TexturePiece& piece = record.pieces[i];
            if (makeSurfaces || !piece.surface) {
                if (device_->CreateTexture(piece.width, piece.height, format, piece.surface) < 0 || !piece.surface) {
                    // Format 0 marks the record unusable: PrepareImageTexture returns false, and
                    // its next call fills it again with a fresh grid.
                    record.format = 0;
                    return false;
                }
                record.textureMemory += piece.width * piece.height * bpt;
            }
            UploadTexturePiece(piece.surface.get(), image, x, y, piece.width, piece.height, format);
        }
    }
    record.imageWidth = w;
    record.imageHeight = h;
    record.changeCounter = image->changeCounter;
    return true;
}

// Uploads only when the record is new, failed before, or differs from the image in size, hints or
// change counter; otherwise the texture is used as it stands.
bool D3DInterface::PrepareImageTexture(MemoryImage* image) {
    if (!device_ || !image || image->GetWidth() <= 0 || image->GetHeight() <= 0)
        return false;
    bool created = false, purge = false;
    if (!image->texture) {
        image->texture = new TextureRecord();
        created = true;
        purge = image->purgeWanted;
        textured_.insert(image);
    }
    TextureRecord& r = *image->texture;
    if (r.format == 0 || image->GetWidth() != r.imageWidth || image->GetHeight() != r.imageHeight ||
        image->changeCounter != r.changeCounter || image->textureHints != r.hints)
        FillTextureRecord(image, r);
    // The pixels are given up only after a successful first upload, since the texture may then be
    // the only copy.
    if (created && purge && r.format != 0)
        image->DiscardBits();
    return r.format != 0;
}

bool D3DInterface::ReadTextureBits(MemoryImage* image) {
    TextureRecord* r = image ? image->texture : nullptr;
    // A texture with another change counter or size holds an older picture and must not overwrite
    // the current one.
    if (!r || r->format == 0 || r->changeCounter != image->changeCounter || r->imageWidth != image->GetWidth() ||
        r->imageHeight != image->GetHeight())
        return false;
    uint32_t* out = image->GetBits();
    const size_t stride = size_t(image->GetWidth());
    size_t i = 0;
    for (int y = 0; y < r->imageHeight; y += r->pieceHeight) {
        for (int x = 0; x < r->imageWidth; x += r->pieceWidth, ++i) {
            platform::Texture3D* t = r->pieces[i].surface.get();
            uint8_t* bits = nullptr;
            int pitch = 0;
            if (!t || CheckD3DResult("Lock Texture", t->Lock(&bits, &pitch)))
                return false;
            // Limits the copy to the picture, leaving out the repeated edge texels and the unused
            // rest of the piece.
            int cw = std::min(t->Width(), r->imageWidth - x), ch = std::min(t->Height(), r->imageHeight - y);
            for (int row = 0; row < ch; ++row)
                ConvertTexelRowBack(bits + size_t(row) * size_t(pitch), cw, r->format,
                                    out + size_t(y + row) * stride + size_t(x));
            CheckD3DResult("Texture Unlock", t->Unlock());
        }
    }
    return true;
}

// Does not read the picture back first, so pixels held by the texture alone go with it;
// ReleaseDeviceObjects restores them before deleting.
void D3DInterface::RemoveImageTexture(MemoryImage* image) {
    if (!image || !image->texture)
        return;
    delete image->texture;
    image->texture = nullptr;
    textured_.erase(image);
}

bool D3DInterface::ReadTarget(uint32_t* out, int pitchWords) {
    return device_ && device_->ReadTarget(out, pitchWords) >= 0;
}

} // namespace Zestra
