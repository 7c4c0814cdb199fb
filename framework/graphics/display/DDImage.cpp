// The surface image's storage: making its surface from the pixels (with the colour-key
// search), locking, reading the picture back, and the memory image's storage slots.
#include "framework/graphics/display/DDImage.h"

#include "framework/graphics/display/DDInterface.h"

#include <cstring>
#include <vector>

namespace Zestra {

// The owner may be null: the image then has no display, CreateSurface refuses, and the picture
// lives in its memory forms alone.
DDImage::DDImage(DDInterface* owner) : MemoryImage(owner ? owner->app : nullptr), display(owner) {
    if (display)
        display->RegisterImage(this);
}

// After ForgetDisplay the display pointer is null, so an image that outlives its display skips the
// unregistering.
DDImage::~DDImage() {
    surface_.reset();
    spareSurface_.reset();
    if (display)
        display->UnregisterImage(this);
}

// Cuts the image loose from its display. A picture held in the surface alone is read back first,
// while display is still set, because GetBits needs its channel shifts to decode the pixels.
// Attached surfaces are simply let go.
void DDImage::ForgetDisplay() {
    if (surface_ && !attached && !bits_ && !colorTable_)
        GetBits();
    surface_.reset();
    spareSurface_.reset();
    lockCount_ = 0;
    display = nullptr;
}

// True while this image's surface is the one the display draws to in 3D. LockSurface then refuses,
// so direct pixel access fails and GetBits falls back to the memory forms.
bool DDImage::OnDirect3DRoad() const {
    return display && display->is3D && surface_ && surface_ == display->drawSurface;
}

// Packs an ARGB pixel into the surface's layout; lockFormat must already be filled by a lock or by
// AttachSurface. Each shift leaves the channel's top bits lowest, and the mask cuts off the
// neighbouring channels and alpha. With 5-6-5 bits at shifts 11, 5 and 0, 0xFF8040 gives 0xF800 |
// 0x0400 | 0x0008 = 0xFC08.
uint32_t DDImage::SurfaceValue(uint32_t p) const {
    const NativeDisplay& d = *display;
    return (((p >> ((24 - d.redBits) & 31)) << d.redShift) & lockFormat.redMask) |
           (((p >> ((16 - d.greenBits) & 31)) << d.greenShift) & lockFormat.greenMask) |
           (((p >> ((8 - d.blueBits) & 31)) << d.blueShift) & lockFormat.blueMask);
}

// Makes the surface once and fills it from the bits; an existing one is left untouched and
// reported as success. On failure surface_ stays empty, so callers can go on with the memory
// forms.
bool DDImage::CreateSurface() {
    if (surface_)
        return true;
    if (!display)
        return false;
    // Must run before surface_ is set, since the override does nothing once a surface exists.
    RecomputeAlphaFlags();
    if (HasAlpha)
        return false;
    // Set before anything can fail below, so that ApplyPendingOptimizations and DiscardBits try
    // again later.
    surfaceWanted = true;
    // A picture held only in another form is made into bits first, so that the surface
    // gets it.
    if (!bits_ && (colorTable_ || nativeAlpha_))
        GetBits();
    platform::SurfaceDesc desc;
    desc.caps = videoMemory ? platform::kSurfaceVideoMemory : platform::kSurfaceSystemMemory;
    desc.width = width;
    desc.height = height;
    // The picture's bits cover the surface: it is filled below.
    desc.filledByCaller = bits_ && PixelCount() > 0;
    platform::AutoLock hold(display->Lock());
    surface_ = TakeSpareSurface(desc);
    if (!surface_ && display->MakeSurface(desc, surface_) < 0) {
        surface_.reset();
        return false;
    }
    // With surface_ already set, this lock does not call back into CreateSurface. It also fills
    // lockBits, lockPitch and lockFormat, which the conversion below reads.
    if (!LockSurface()) {
        surface_.reset();
        return false;
    }
    const size_t n = PixelCount();
    const uint32_t* pixels = bits_.get();
    uint32_t key = 0;
    if (pixels && n) {
        const bool sixteen = lockFormat.bitsPerPixel == 16;
        const uint32_t valueMask = sixteen ? 0xFFFFu : 0xFFFFFFu;
        // SurfaceValue with the formats' fields held in locals, which the stores into the
        // rows below cannot alias: the loops run without reloading them.
        const NativeDisplay& d = *display;
        const int rb = (24 - d.redBits) & 31, gb = (16 - d.greenBits) & 31, bb = (8 - d.blueBits) & 31;
        const int rs = d.redShift, gs = d.greenShift, bs = d.blueShift;
        const uint32_t rm = lockFormat.redMask, gm = lockFormat.greenMask, bm = lockFormat.blueMask;
        auto surfaceValue = [=](uint32_t p) {
            return (((p >> rb) << rs) & rm) | (((p >> gb) << gs) & gm) | (((p >> bb) << bs) & bm);
        };
        auto valueOf = [&](uint32_t p) { return sixteen ? surfaceValue(p) : (p & 0xFFFFFFu); };
        if (HasTrans) {
            // The key starts as the surface value of the first pixel that is not fully opaque.
            // Opaque pixels are compared by surface value, not by ARGB, because different colours
            // can fall together: in 5-6-5, 0x000000 and 0x000007 both become 0.
            size_t first = 0;
            while (first < n && (pixels[first] >> 24) == 255)
                ++first;
            key = first < n ? valueOf(pixels[first]) : 0;
            bool collides = false;
            for (size_t i = 0; i < n && !collides; ++i)
                collides = (pixels[i] >> 24) == 255 && valueOf(pixels[i]) == key;
            // An opaque pixel has the key's value and would vanish, so the lowest unused value is
            // taken instead. Pixels with alpha 0 are not counted, as they are written as the key
            // anyway. If opaque black collides with key 0 and no pixel has value 1, the key
            // becomes 1.
            if (collides) {
                std::vector<bool> used(size_t(valueMask) + 1);
                for (size_t i = 0; i < n; ++i)
                    if (pixels[i] >> 24)
                        used[valueOf(pixels[i])] = true;
                for (uint32_t v = 0; v <= valueMask; ++v) {
                    if (!used[v]) {
                        key = v;
                        break;
                    }
                }
            }
        }
        const bool keyed = HasTrans;
        // The 32-bit red-green-blue layout takes each pixel's colour bits as they are.
        const bool plain = !sixteen && rb == 16 && gb == 8 && bb == 0 && rs == 16 && gs == 8 && bs == 0 &&
                           rm == 0xFF0000u && gm == 0xFF00u && bm == 0xFFu;
        // The width in a local and the rows marked unaliased: the loops vectorise instead of
        // reloading the member after every store.
        const int w = width;
        for (int y = 0; y < height; ++y) {
            const uint32_t* __restrict s = pixels + size_t(y) * size_t(w);
            uint8_t* row = lockBits + size_t(y) * size_t(lockPitch);
            if (plain) {
                uint32_t* __restrict out = reinterpret_cast<uint32_t*>(row);
                // Transparency survives on the surface only as the key: each pixel with alpha
                // below 255 is written as the key value.
                if (keyed)
                    for (int x = 0; x < w; ++x)
                        out[x] = (s[x] >> 24) < 255 ? key : s[x] & 0xFFFFFFu;
                else
                    for (int x = 0; x < w; ++x)
                        out[x] = s[x] & 0xFFFFFFu;
            } else if (sixteen) {
                uint16_t* __restrict out = reinterpret_cast<uint16_t*>(row);
                for (int x = 0; x < w; ++x)
                    out[x] = uint16_t(keyed && (s[x] >> 24) < 255 ? key : surfaceValue(s[x]));
            } else {
                uint32_t* __restrict out = reinterpret_cast<uint32_t*>(row);
                for (int x = 0; x < w; ++x)
                    out[x] = keyed && (s[x] >> 24) < 255 ? key : surfaceValue(s[x]);
            }
        }
    }
    if (HasTrans)
        surface_->SetColorKey(key, key);
    UnlockSurface();
    return true;
}

std::shared_ptr<platform::DisplaySurface> DDImage::TakeSpareSurface(const platform::SurfaceDesc& desc) {
    // Moving the spare out uses it up whether it fits or not; an unsuitable one is released on
    // return. After the move this local is the one expected owner, hence the test for a use count
    // of 1.
    std::shared_ptr<platform::DisplaySurface> spare = std::move(spareSurface_);
    // Only for bits that cover it all, a surface nothing else refers to (no back buffer
    // waiting to copy it), of the display's present format, and without a key the new
    // pixels would not set again.
    if (!spare || !bits_ || spare.use_count() != 1 || spare->LockCount() != 0 || spare->Width() != desc.width ||
        spare->Height() != desc.height || spare->Caps() != desc.caps || !display->device ||
        !(spare->Format() == display->device->Format()) || (spare->HasColorKey() && !HasTrans))
        return nullptr;
    return spare;
}

// Null when no surface can be made. The image keeps ownership, so the pointer must not be held
// across calls that release or replace the surface.
platform::DisplaySurface* DDImage::GetSurface() {
    if (!surface_)
        CreateSurface();
    return surface_.get();
}

void DDImage::ReleaseSurface() {
    spareSurface_.reset();
    if (!surface_)
        return;
    // The surface may be the last holder of the picture, so it is read back before it goes, unless
    // a palette, bits or a texture remain.
    if (!colorTable_ && !bits_ && !texture)
        GetBits();
    surface_.reset();
    // A count left above zero would make a later UnlockSurface call through the empty pointer.
    lockCount_ = 0;
}

// Locks nest: the first one locks the surface and refreshes pointer, pitch and format, later ones
// just count. Each success needs its own UnlockSurface.
bool DDImage::LockSurface() {
    if (OnDirect3DRoad())
        return false;
    if (lockCount_ == 0) {
        // CreateSurface locks and unlocks on its own account, so the count is back at 0 when the
        // lock below is taken.
        if (!surface_ && !CreateSurface())
            return false;
        if (!surface_ || surface_->Lock(&lockBits, &lockPitch) != platform::DD_OK)
            return false;
        lockFormat = surface_->Format();
    }
    ++lockCount_;
    return true;
}

bool DDImage::UnlockSurface() {
    if (OnDirect3DRoad() || lockCount_ == 0)
        return false;
    // After two locks the first unlock only lowers the count to 1; the second releases the surface
    // and clears the pointer.
    if (--lockCount_ == 0) {
        surface_->Unlock();
        lockBits = nullptr;
    }
    return true;
}

// Takes over a surface made elsewhere, with its size and format. From then on the discarding
// methods leave the image alone, and MarkBitsChanged writes changed bits onto the surface instead
// of dropping it.
void DDImage::AttachSurface(std::shared_ptr<platform::DisplaySurface> surface) {
    attached = true;
    surface_ = std::move(surface);
    if (surface_) {
        width = surface_->Width();
        height = surface_->Height();
        lockFormat = surface_->Format();
    }
    noCpuAccess = false;
}

void DDImage::SetVideoMemory(bool wish) {
    if (wish == videoMemory)
        return;
    videoMemory = wish;
    // The picture is brought into bits before the surface goes; the next CreateSurface builds from
    // them with the new memory kind.
    GetBits();
    ReleaseSurface();
}

// The key is set while a surface is being made, so one that already exists keeps the key it has.
bool DDImage::ApplySurfaceColorKey() { return CreateSurface(); }

// For use once the surface holds newer pixels than memory does: bits left behind would make
// GetBits return the old picture.
void DDImage::FreeMemoryForms() {
    bits_.reset();
    nativeAlpha_.reset();
    rlAlpha_.reset();
    rlAdditive_.reset();
    FreePalette();
}

void DDImage::DiscardBits() {
    if (attached)
        return;
    purgeWanted = true;
    RecomputeAlphaFlags();
    // In 3D the surface is not kept as the picture's holder: its pixels go back into bits, and the
    // base class decides what may be freed.
    if (display && display->is3D) {
        if (surface_) {
            GetBits();
            surface_.reset();
            lockCount_ = 0;
        }
        MemoryImage::DiscardBits();
        return;
    }
    // Outside 3D the surface can hold the picture alone. It must exist before the bits go, because
    // CreateSurface fills it from them.
    if (surfaceWanted && CreateSurface()) {
        bits_.reset();
        FreePalette();
        return;
    }
    MemoryImage::DiscardBits();
}

void DDImage::DeleteCachedData() {
    if (attached)
        return;
    // The texture goes before the surface, because ReleaseSurface skips its read-back while a
    // texture stands.
    DeleteDerivedData();
    DeleteTexture();
    ReleaseSurface();
}

void DDImage::ApplyPendingOptimizations() {
    if (palettizeWanted)
        Palettize();
    // DiscardBits may already make the wanted surface; the step below then finds it standing and
    // returns at once.
    if (purgeWanted)
        DiscardBits();
    if (surfaceWanted)
        CreateSurface();
}

// To be called after the bits were changed: forms derived from the old pixels are dropped, and the
// surface is made anew on demand.
void DDImage::MarkBitsChanged() {
    ++changeCounter;
    bitsChanged = true;
    nativeAlpha_.reset();
    rlAlpha_.reset();
    rlAdditive_.reset();
    if (attached) {
        // The display's own surfaces stay: bits changed in software go back onto them.
        WriteBitsToSurface();
        return;
    }
    // An unlocked surface is kept for TakeSpareSurface, which saves making a new one for each
    // change of a picture of constant size. A locked one is let go.
    if (surface_ && lockCount_ == 0)
        spareSurface_ = std::move(surface_);
    surface_.reset();
    lockCount_ = 0;
}

void DDImage::WriteBitsToSurface() {
    if (!bits_ || !surface_ || noCpuAccess || !LockSurface())
        return;
    // Image and attached surface may differ in size, so only the common part is copied. Source
    // rows step by the image width in pixels, surface rows by the pitch in bytes.
    const int w = std::min(width, surface_->Width()), h = std::min(height, surface_->Height());
    for (int y = 0; y < h; ++y) {
        const uint32_t* s = bits_.get() + size_t(y) * size_t(width);
        uint8_t* row = lockBits + size_t(y) * size_t(lockPitch);
        if (lockFormat.bitsPerPixel == 16)
            for (int x = 0; x < w; ++x)
                reinterpret_cast<uint16_t*>(row)[x] = uint16_t(SurfaceValue(s[x]));
        else
            for (int x = 0; x < w; ++x)
                reinterpret_cast<uint32_t*>(row)[x] = SurfaceValue(s[x]);
    }
    UnlockSurface();
}

// Copies an area out as opaque ARGB, rows packed without gaps. The area is not clipped: it must
// lie inside the surface, and out must hold width times height pixels.
bool DDImage::ReadSurfaceArea(const IntRect& area, uint32_t* out) {
    if (!display || noCpuAccess || !CreateSurface() || !LockSurface())
        return false;
    const NativeDisplay& d = *display;
    // These shifts lift each channel to the top of its byte, and the low bits stay zero. In 5-6-5,
    // 0xFC08 comes back as 0xF88040, and white as 0xF8FCF8.
    const int rb = (8 - d.redBits) & 31, gb = (8 - d.greenBits) & 31, bb = (8 - d.blueBits) & 31;
    for (int y = 0; y < area.height; ++y) {
        const uint8_t* row = lockBits + size_t(area.y + y) * size_t(lockPitch);
        for (int x = 0; x < area.width; ++x) {
            uint32_t v = lockFormat.bitsPerPixel == 16 ? reinterpret_cast<const uint16_t*>(row)[area.x + x]
                                                       : reinterpret_cast<const uint32_t*>(row)[area.x + x];
            out[size_t(y) * size_t(area.width) + size_t(x)] =
                0xFF000000u | ((((v >> d.redShift) << rb) & 0xFF) << 16) |
                ((((v >> d.greenShift) << gb) & 0xFF) << 8) | (((v >> d.blueShift) << bb) & 0xFF);
        }
    }
    UnlockSurface();
    return true;
}

// The counterpart of ReadSurfaceArea, with the same demands on the area. CreateSurface has put the
// rest of the picture on the surface first, so a partial write leaves a whole picture.
bool DDImage::WriteSurfaceArea(const IntRect& area, const uint32_t* in) {
    if (!display || noCpuAccess || !CreateSurface() || !LockSurface())
        return false;
    for (int y = 0; y < area.height; ++y) {
        uint8_t* row = lockBits + size_t(area.y + y) * size_t(lockPitch);
        const uint32_t* s = in + size_t(y) * size_t(area.width);
        if (lockFormat.bitsPerPixel == 16)
            for (int x = 0; x < area.width; ++x)
                reinterpret_cast<uint16_t*>(row)[area.x + x] = uint16_t(SurfaceValue(s[x]));
        else
            for (int x = 0; x < area.width; ++x)
                reinterpret_cast<uint32_t*>(row)[area.x + x] = SurfaceValue(s[x]);
    }
    UnlockSurface();
    // The surface is now newer than every memory form, so these go.
    FreeMemoryForms();
    return true;
}

// While a surface exists the flags keep the values they had when it was made.
void DDImage::RecomputeAlphaFlags() {
    if (!surface_)
        MemoryImage::RecomputeAlphaFlags();
}

void DDImage::DeleteNativeData() {
    if (attached)
        return;
    // Bits are secured before anything is dropped, since the native form or the surface may be the
    // only source left.
    if (!bits_ && !indices_)
        GetBits();
    nativeAlpha_.reset();
    rlAdditive_.reset();
    ReleaseSurface();
}

void DDImage::Create(int w, int h) {
    bits_.reset();
    FreePalette();
    width = w;
    height = h;
    // Comes after the new size is set. The old surface may become the spare, but TakeSpareSurface
    // rejects it if its size no longer matches.
    MarkBitsChanged();
}

// Existing bits win, then the surface is decoded, and the base class serves when there is no
// readable surface. The surface stays in place after the read.
uint32_t* DDImage::GetBits() {
    if (bits_)
        return OwnBits();
    if (!surface_ || noCpuAccess || !display || PixelCount() == 0)
        return MemoryImage::GetBits();
    if (!LockSurface())
        return MemoryImage::GetBits(); // the surface cannot be read: the memory forms serve
    // Allocated only after the lock succeeded: empty bits left by a failed lock would pass for the
    // picture on the next call.
    uint32_t* const bits = AllocateBits();
    const NativeDisplay& d = *display;
    const int rs = d.redShift, gs = d.greenShift, bs = d.blueShift;
    const int rb = (8 - d.redBits) & 31, gb = (8 - d.greenBits) & 31, bb = (8 - d.blueBits) & 31;
    for (int y = 0; y < height; ++y) {
        uint32_t* out = bits + size_t(y) * size_t(width);
        const uint8_t* row = lockBits + size_t(y) * size_t(lockPitch);
        for (int x = 0; x < width; ++x) {
            uint32_t v = lockFormat.bitsPerPixel == 16 ? reinterpret_cast<const uint16_t*>(row)[x]
                                                       : reinterpret_cast<const uint32_t*>(row)[x];
            out[x] = 0xFF000000u | ((((v >> rs) << rb) & 0xFF) << 16) | ((((v >> gs) << gb) & 0xFF) << 8) |
                     (((v >> bs) << bb) & 0xFF);
        }
    }
    UnlockSurface();
    return bits;
}

} // namespace Zestra
