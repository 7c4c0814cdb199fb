/*
 * Decides whether a video card can be used for 3D drawing and keeps the verdict in the settings
 * store. Evaluate drives it: the card is identified, checked for video memory and compared with a
 * stored verdict; if no stored pass applies, a small device is created and blend and clip tests
 * are drawn and read back. Failed device calls are thrown as TestException and turned into
 * failureReason, which together with warning and newVerdict forms the result. key_ names the open
 * settings key and has to stay set until the verdict is stored. During demo playback the tests are
 * skipped and the verdict comes from the demo.
 */
#include "framework/graphics/display/D3DTester.h"

#include "framework/Diagnostics.h"
#include "framework/MissingData.h"
#include "framework/Utilities.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/display/D3DInterface.h"
#include "framework/graphics/display/D3DTesterHost.h"
#include "platform/GraphicsCard.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace Zestra {

// Set from the device's formats in PrepareTestDevice and read by DrawTestImage, which must convert
// pixels to the format the textures were created in.
bool gTestTexturesA8R8G8B8 = false;

namespace {

// The target is larger than one tile, so a tile drawn at the origin fits, and the areas measured
// later lie within it.
constexpr int kTargetSize = 100;
constexpr int kTile = 64;
// A stored verdict with another number is not accepted and the card is tested again.
constexpr uint32_t kVersion = 2;
// Longer values do not fit the reader's buffer and count as unreadable.
constexpr size_t kMaxStringValue = 4096;
// Length at which CardListContains closes a line even without a line break.
constexpr size_t kMaxListLine = 4000;

// Sum of the squared red, green and blue differences; alpha is left out.
int SquaredDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int c = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        d += c * c;
    }
    return d;
}

// The four bytes as they lie in memory, the form in which the store holds a REG_DWORD. On a
// little-endian machine 2 becomes 02 00 00 00.
std::string Dword(uint32_t v) {
    std::string s(4, '\0');
    std::memcpy(&s[0], &v, 4);
    return s;
}

// A field of a pixel moved so that the mask's top bit lands on bit top.
uint32_t MoveField(uint32_t pixel, uint32_t mask, int top) {
    // Without a set bit the search below would run past bit 0.
    if (!mask)
        return 0;
    int high = 31;
    while (!(mask & (1u << high)))
        --high;
    // For a 5 bit red mask 0xF800 the top bit is 15; moved to 23, full red becomes 0xF80000. The
    // lower bits stay 0, so full red reads as 0xF8, an error of 7 that the tests tolerate.
    uint32_t field = pixel & mask;
    return high <= top ? field << (top - high) : field >> (high - top);
}

} // namespace

// Negative results are failures, as usual for HRESULT; positive ones count as success. The text
// built here ends up as failureReason.
void ThrowOnDXError(const char* operation, int32_t result) {
    if (result < 0)
        throw D3DTester::TestException(std::string("DXError - ") + operation + ": " + GetDirectXErrorString(result));
}

// ---- the test picture ----

void D3DTestImage::Resize(int w, int h) {
    // Earlier content is dropped: all pixels start as 0.
    width = w;
    height = h;
    pixels.assign(size_t(w) * size_t(h), 0);
}

void D3DTestImage::Fill(uint32_t argb) { std::fill(pixels.begin(), pixels.end(), argb); }

// Odd columns are white and even ones black, so a shift by one column or blurring between
// neighbors shows up in CountStripeErrors.
void D3DTestImage::FillStripes() {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * size_t(width) + size_t(x)] = (x & 1) ? 0xFFFFFFFFu : 0xFF000000u;
}

// Gives two answers about the top left 10 by 10 pixels: count is how many are too far from the
// expected color, the result whether all are identical, alpha included. A count of 0 with a false
// result means the color is right but uneven.
bool D3DTestImage::MeasureUniformity(uint32_t expectedRgb, int& count) const {
    count = 0;
    bool uniform = true;
    const int w = std::min(width, 10), h = std::min(height, 10);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
            // 768 is 3 * 16 * 16, so a pixel may be off by 16 in all three channels at once and
            // still pass.
            if (SquaredDistance(p, expectedRgb) > 768)
                ++count;
            if (p != pixels[0])
                uniform = false;
        }
    return uniform;
}

int D3DTestImage::CountStripeErrors() const {
    int errors = 0;
    // RunClipTest draws a 64 pixel tile at -2, so 62 columns and rows of it are visible. The shift
    // is even, which keeps white on the odd columns.
    const int w = std::min(width, 62), h = std::min(height, 62);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (SquaredDistance(pixels[size_t(y) * size_t(width) + size_t(x)], (x & 1) ? 0xFFFFFFu : 0u) > 768)
                ++errors;
    return errors;
}

// ---- the tester ----

D3DTester::D3DTester(platform::GraphicsCard& card, D3DTesterHost* host) : card_(card), host_(host) {}

D3DTester::~D3DTester() { ReleaseTestObjects(); }

void D3DTester::Evaluate() {
    // Comes before the tests so that the card can answer from what an earlier start stored.
    recalled_ = useRegistry && RecallCard();
    // A playback takes the recorded verdict and tests nothing.
    if (!(host_ && host_->PlaysDemoBack())) {
        // PrepareTestDevice sets save once it has found no stored pass. If it returns false with
        // save still unset, either a stored pass was accepted or an early check failed.
        save = false;
        if (PrepareTestDevice()) {
            RunBlendTests();
        } else if (useRegistry && !save) {
            // In both cases the verdict is written again, and it counts as new just when no
            // FailureReason was stored before.
            uint32_t type = 0;
            std::string data;
            newVerdict = !QueryValue("FailureReason", type, data);
            save = true;
        }
        if (save)
            StoreVerdict();
        // Must follow StoreVerdict, because it clears the key the verdict is written under.
        ReleaseTestObjects();
    }
    if (host_) {
        // The three values go through the host in the same order whether the tests ran or were
        // skipped.
        host_->SyncDemoString(failureReason);
        host_->SyncDemoString(warning);
        host_->SyncDemoBool(newVerdict);
    }
}

// True means that the device is ready for the blend tests. False means either a stored pass or a
// failure; failureReason is empty in the first case and filled in the second.
bool D3DTester::PrepareTestDevice() {
    try {
        // Clears key_ too, so it has to come before OpenKey.
        ReleaseTestObjects();
        driverYear = 0;
        if (useRegistry)
            OpenKey();

        platform::CardIdentity identity;
        if (!card_.Identify(identity))
            ThrowOnDXError("GetDeviceIdentifier", platform::D3DERR_GENERIC);
        // Needs the key opened above, and a card that has identified itself. A recalled card is
        // already stored.
        if (useRegistry && !recalled_)
            RememberCard();
        displayGuid = identity.guid;
        driver = identity.driver;
        description = identity.description;

        // The free video memory plus what the desktop itself takes.
        int width = 0, height = 0, bits = 0;
        card_.DesktopMode(width, height, bits);
        uint64_t total = 0;
        if (card_.AvailableVideoMemory(total)) {
            // A desktop of 1024 by 768 at 32 bits adds 3 MB. The sum is cut to whole megabytes
            // before the comparison, and negative mode values count as 0. If the card cannot tell
            // its memory, the check is skipped.
            uint64_t screen = uint64_t(std::max(bits, 0) / 8) * uint64_t(std::max(width, 0)) * uint64_t(std::max(height, 0));
            if (int64_t((total + screen) >> 20) < int64_t(minVidMemory)) {
                failureReason = "Not enough video memory.";
                return false;
            }
        }

        if (useRegistry) {
            // A stored pass needs no tests, so the caller is told not to run them.
            if (LoadCachedVerdict())
                return false;
            save = true;
        }
        // LoadCachedVerdict may have read an earlier failure into these, and that failure is now
        // being tested afresh.
        failureReason.clear();
        warning.clear();

        // A card that names no driver file has no driver date (not the system folder's).
        if (!driver.empty()) {
            // A driver name with a slash or backslash is taken as a path; a bare file name is
            // looked up in the system folder.
            std::string driverPath = driver;
            if (driver.find_first_of("/\\") == std::string::npos)
                driverPath = AddTrailingSlash(card_.SystemFolder()) + driver;
            driverYear = card_.LastWriteYear(driverPath);
        }
        // Needs driverYear from above. An unlisted card gets a warning and is still tested.
        if (!CardListsAccept(description))
            warning = "Unsupported video card: " + description;

        std::string error;
        device_ = card_.CreateDevice(kTargetSize, kTargetSize, &error);
        if (!device_)
            ThrowOnDXError("CreateDevice", platform::D3DERR_GENERIC);
        // The same size as the target, so ReadBackTarget can fill the whole picture.
        testImage.Resize(kTargetSize, kTargetSize);

        const uint32_t formats = device_->Caps().formats;
        const bool a8 = formats & platform::kTexA8R8G8B8, a4 = formats & platform::kTexA4R4G4B4;
        gTestTexturesA8R8G8B8 = a8;
        if (!a8)
            warning = "A8R8G8B8 texture format not supported.";
        // One of the two formats is enough; without A8R8G8B8 the tests run in A4R4G4B4 and the
        // warning stays.
        if (!a8 && !a4) {
            failureReason = "A4R4G4B4 and A8R8G8B8 texture formats not supported.";
            return false;
        }
        const int format = a8 ? platform::kTexA8R8G8B8 : platform::kTexA4R4G4B4;
        ThrowOnDXError("CreateSurface (TextureSurface1)", device_->CreateTexture(kTile, kTile, format, texture1_));
        ThrowOnDXError("CreateSurface (TextureSurfacd2)", device_->CreateTexture(kTile, kTile, format, texture2_));
        return true;
    } catch (const TestException& e) {
        failureReason = e.what();
        return false;
    }
}

// An empty result, from a missing host or an empty settings key, turns all storing and recalling
// off.
std::string D3DTester::KeyPath() const {
    const std::string appKey = host_ ? host_->SettingsKey() : std::string();
    return appKey.empty() ? std::string() : "SOFTWARE\\" + RemoveTrailingSlash(appKey) + "\\Test3D";
}

// Creates the key when it is absent. On failure key_ stays empty, which makes the readers and
// writers of the verdict do nothing, and the tests still run.
bool D3DTester::OpenKey() {
    key_.clear();
    const std::string key = KeyPath();
    if (key.empty())
        return false;
    platform::SettingsStore& store = platform::CurrentSettingsStore();
    if (!store.KeyExists(key) && !store.CreateKey(key))
        return false;
    key_ = key;
    return true;
}

bool D3DTester::QueryValue(const char* name, uint32_t& type, std::string& data) const {
    return !key_.empty() && platform::CurrentSettingsStore().QueryValue(key_, name, type, data);
}

// True just for a stored pass made with the same version, memory limits and display GUID. A stored
// failure gives false, so the card gets another chance at each start, though newVerdict is then
// already false.
bool D3DTester::LoadCachedVerdict() {
    newVerdict = true;
    if (key_.empty())
        return false;
    uint32_t type = 0;
    std::string data;
    auto dwordEquals = [&](const char* name, uint32_t expected) {
        return QueryValue(name, type, data) && data == Dword(expected);
    };
    // The strings are stored with a closing zero, so the value is cut at the first one.
    auto readString = [&](const char* name, std::string& out) {
        if (!QueryValue(name, type, data) || data.size() > kMaxStringValue)
            return false;
        out = data.substr(0, data.find('\0'));
        return true;
    };
    if (!dwordEquals("Version", kVersion) || !dwordEquals("MinVidMemory", uint32_t(minVidMemory)) ||
        !dwordEquals("RecVidMemory", uint32_t(recVidMemory)))
        return false;
    if (!QueryValue("DisplayGUID", type, data) || data.size() != displayGuid.size() ||
        std::memcmp(data.data(), displayGuid.data(), displayGuid.size()) != 0)
        return false;
    if (!readString("FailureReason", failureReason) || !readString("Warning", warning))
        return false;
    newVerdict = false;
    return failureReason.empty();
}

// ---- the card's answers kept for later starts ----

bool D3DTester::RecallCard() {
    // Runs before OpenKey, so it builds the path itself and does not create a missing key.
    const std::string key = KeyPath();
    const platform::SettingsStore& store = platform::CurrentSettingsStore();
    if (key.empty() || !store.KeyExists(key))
        return false;
    const std::string quick = card_.QuickKey();
    if (quick.empty())
        return false;
    uint32_t type = 0;
    std::string data;
    // The value read stays in data, which the later reads overwrite; text() must be called before
    // the next read.
    auto read = [&](const char* name, uint32_t wanted) {
        return store.QueryValue(key, name, type, data) && type == wanted && data.size() <= kMaxStringValue;
    };
    auto text = [&data] { return data.substr(0, data.find('\0')); };
    platform::CardMemo memo;
    const std::array<uint8_t, 16> quickHash = platform::HashIdentifier(quick);
    // The stored answers belong to one card. If the hash of the quick key differs, none of them is
    // used.
    if (!read("CardKey", platform::REG_BINARY) || data.size() != quickHash.size() ||
        std::memcmp(data.data(), quickHash.data(), quickHash.size()) != 0)
        return false;
    // The size is checked before the bytes are copied into the fixed GUID field.
    if (!read("CardGUID", platform::REG_BINARY) || data.size() != memo.identity.guid.size())
        return false;
    std::memcpy(memo.identity.guid.data(), data.data(), data.size());
    if (!read("CardDriver", platform::REG_SZ))
        return false;
    memo.identity.driver = text();
    if (!read("CardDescription", platform::REG_SZ))
        return false;
    memo.identity.description = text();
    if (!read("CardHardware3D", platform::REG_DWORD) || data.size() != 4)
        return false;
    memo.hardware3D = data != Dword(0);
    // Absent when the card could not tell.
    if (read("CardVideoMemory", platform::REG_BINARY)) {
        // A value of the wrong size makes the whole recall fail instead of passing as unknown
        // memory.
        if (data.size() != sizeof memo.videoMemory)
            return false;
        memo.videoMemoryKnown = true;
        std::memcpy(&memo.videoMemory, data.data(), data.size());
    }
    // Handed over after all checks, so the card does not get a half filled memo.
    card_.Recall(memo);
    return true;
}

// Writes the values RecallCard reads, with the same names and types. Needs key_ open and a card
// with a quick key; otherwise nothing is stored.
void D3DTester::RememberCard() {
    const std::string quick = card_.QuickKey();
    if (key_.empty() || quick.empty())
        return;
    const platform::CardMemo memo = card_.Memo();
    platform::SettingsStore& store = platform::CurrentSettingsStore();
    const std::array<uint8_t, 16> quickHash = platform::HashIdentifier(quick);
    store.SetValue(key_, "CardKey", platform::REG_BINARY,
                   std::string(reinterpret_cast<const char*>(quickHash.data()), quickHash.size()));
    store.SetValue(key_, "CardGUID", platform::REG_BINARY,
                   std::string(reinterpret_cast<const char*>(memo.identity.guid.data()), memo.identity.guid.size()));
    store.SetValue(key_, "CardDriver", platform::REG_SZ, memo.identity.driver + '\0');
    store.SetValue(key_, "CardDescription", platform::REG_SZ, memo.identity.description + '\0');
    store.SetValue(key_, "CardHardware3D", platform::REG_DWORD, Dword(memo.hardware3D ? 1 : 0));
    // When the memory is unknown the old value has to go, or RecallCard would pair an earlier
    // amount with this card.
    if (memo.videoMemoryKnown)
        store.SetValue(key_, "CardVideoMemory", platform::REG_BINARY,
                       std::string(reinterpret_cast<const char*>(&memo.videoMemory), sizeof memo.videoMemory));
    else
        store.DeleteValue(key_, "CardVideoMemory");
}

// Writes the settings the verdict was reached under along with the verdict, since
// LoadCachedVerdict compares them before trusting it.
void D3DTester::StoreVerdict() {
    if (key_.empty())
        return;
    platform::SettingsStore& store = platform::CurrentSettingsStore();
    store.SetValue(key_, "Version", platform::REG_DWORD, Dword(kVersion));
    store.SetValue(key_, "MinVidMemory", platform::REG_DWORD, Dword(uint32_t(minVidMemory)));
    store.SetValue(key_, "RecVidMemory", platform::REG_DWORD, Dword(uint32_t(recVidMemory)));
    store.SetValue(key_, "DisplayGUID", platform::REG_BINARY,
                   std::string(reinterpret_cast<const char*>(displayGuid.data()), displayGuid.size()));
    store.SetValue(key_, "FailureReason", platform::REG_SZ, failureReason + '\0');
    store.SetValue(key_, "Warning", platform::REG_SZ, warning + '\0');
}

// The textures go before the device that created them. Safe to repeat: PrepareTestDevice, Evaluate
// and the destructor all call it.
void D3DTester::ReleaseTestObjects() {
    texture1_.reset();
    texture2_.reset();
    device_.reset();
    key_.clear();
}

bool D3DTester::CardListContains(const std::string& file, const std::string& text, bool* opened) {
    GroupFile list;
    {
        QuietLookups quiet; // the card lists are optional
        list = OpenGroupFile(file);
    }
    // Lets the caller tell a missing list from a list without a match; both return false.
    if (opened)
        *opened = bool(list);
    if (!list)
        return false;
    // The list entry is searched for in the text, ignoring case, so a line "geforce" matches
    // "NVIDIA GeForce2". Blank lines are skipped, as they would otherwise match any card.
    auto matches = [&text](const std::string& line) {
        std::string entry = Trim(line);
        return !entry.empty() && StrFindNoCase(text.c_str(), entry.c_str()) >= 0;
    };
    // Lines longer than the reader's buffer go on as the next line.
    std::string line;
    char buffer[4096];
    int got;
    // line lives outside the loop because a line may begin in one buffer and end in the next.
    while ((got = ReadGroupFile(list, buffer, int(sizeof buffer))) > 0) {
        for (int i = 0; i < got; ++i) {
            if (buffer[i] != '\n')
                line += buffer[i];
            if (buffer[i] == '\n' || line.size() == kMaxListLine) {
                if (matches(line))
                    return true;
                line.clear();
            }
        }
    }
    // The last line may lack a line break and is checked here.
    return matches(line);
}

bool D3DTester::CardListsAccept(const std::string& text) {
    bool opened = false;
    // The deny list comes first, so a card on both lists is refused.
    if (CardListContains("vhwb.dat", text, &opened))
        return false;
    // opened is set anew here and now speaks of the allow list. If that list exists, it alone
    // decides.
    bool accepted = CardListContains("vhw.dat", text, &opened);
    if (opened)
        return accepted;
    // Without an allow list: a driver from 2002 on, or a vendor known to draw it right.
    return driverYear >= 2002 || StrFindNoCase(text.c_str(), "nvidia") >= 0 ||
           StrFindNoCase(text.c_str(), "radeon") >= 0 || StrFindNoCase(text.c_str(), "ati ") >= 0;
}

// ---- the blend tests ----

struct D3DTester::BlendTest {
    // One test draws firstColor with white vertices, then secondColor with secondVertexColor over
    // it, and compares the result with expected, whose alpha does not count.
    uint32_t srcBlend, destBlend;
    bool modulateAlpha;
    uint32_t firstColor, secondColor, secondVertexColor, expected;
    const char* notSupported;
    const char* notUniform;
};

bool D3DTester::RunBlendTests() {
    // Expected values follow from the blend. In the first row, alpha 0x80 is about 0.5, so red
    // over blue leaves about half of each: 0x7F007F. Adding 0x40 and 0x40 gives 0x80. In the third
    // row 0x80 is first halved by its alpha to 0x40, then added to 0x40. In the last row the half
    // alpha comes from the vertex, which needs modulation.
    static const BlendTest kTests[] = {
        {platform::kBlendSrcAlpha, platform::kBlendInvSrcAlpha, false, 0xFF0000FFu, 0x80FF0000u, 0xFFFFFFFFu,
         0x7F007Fu, "Alpha blend Not Supported", "Alpha blend test not uniform."},
        {platform::kBlendOne, platform::kBlendOne, false, 0xFF404040u, 0xFF404040u, 0xFFFFFFFFu, 0x808080u,
         "Additive blend not supported.", "Additive blend test not uniform."},
        {platform::kBlendSrcAlpha, platform::kBlendOne, false, 0xFF404040u, 0x80808080u, 0xFFFFFFFFu, 0x808080u,
         "AlphaAdd blend not supported.", "AlphaAdd blend test not uniform."},
        {platform::kBlendSrcAlpha, platform::kBlendInvSrcAlpha, true, 0xFF0000FFu, 0xFFFF0000u, 0x80FFFFFFu,
         0x7F007Fu, "AlphaModulated blend not supported.", "AlphaModulated blend test not uniform."},
    };
    // The first failure ends the run with its reason set; the clip test follows when all blends
    // pass.
    for (const BlendTest& test : kTests)
        if (!RunBlendTest(test))
            return false;
    return RunClipTest();
}

// Draws one scene on a black target with the given states and leaves the picture in testImage. Any
// failed call in between, including one inside draw, ends up as failureReason and false.
bool D3DTester::RenderTest(uint32_t srcBlend, uint32_t destBlend, bool modulateAlpha,
                           const std::function<void()>& draw) {
    platform::Device3D& d = *device_;
    try {
        ThrowOnDXError("", d.BeginScene());
        ThrowOnDXError("Clear", d.Clear(0xFF000000u));
        ThrowOnDXError("D3DRENDERSTATE_ALPHABLENDENABLE, TRUE", d.SetRenderState(platform::kRsAlphaBlendEnable, 1));
        ThrowOnDXError(srcBlend == platform::kBlendOne ? "D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE"
                                                       : "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA",
                       d.SetRenderState(platform::kRsSrcBlend, srcBlend));
        ThrowOnDXError(destBlend == platform::kBlendOne ? "D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE"
                                                        : "D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA",
                       d.SetRenderState(platform::kRsDestBlend, destBlend));
        ThrowOnDXError("D3DRENDERSTATE_CULLMODE, D3DCULL_NONE",
                       d.SetRenderState(platform::kRsCullMode, platform::kCullNone));
        // The alpha operation is not put back afterwards. The test that needs it is last in the
        // table, and the clip test after it uses opaque white vertices, which modulation leaves
        // unchanged.
        if (modulateAlpha)
            ThrowOnDXError("D3DTSS_ALPHAOP, D3DTOP_MODULATE", d.SetAlphaOperation(platform::kTopModulate));
        draw();
        d.EndScene();
        // The scene is ended first so that the target holds the finished drawing when it is read.
        ReadBackTarget();
        return true;
    } catch (const TestException& e) {
        d.EndScene();
        failureReason = e.what();
        return false;
    }
}

bool D3DTester::RunBlendTest(const BlendTest& test) {
    D3DTestImage image;
    image.Resize(kTile, kTile);
    bool drawn = RenderTest(test.srcBlend, test.destBlend, test.modulateAlpha, [&] {
        // Both layers go through the same texture, which is refilled between the two draws.
        image.Fill(test.firstColor);
        DrawTestImage(image, texture1_.get(), 0, 0, 0xFFFFFFFFu);
        image.Fill(test.secondColor);
        DrawTestImage(image, texture1_.get(), 0, 0, test.secondVertexColor);
    });
    if (!drawn)
        return false;
    int off = 0;
    bool uniform = testImage.MeasureUniformity(test.expected, off);
    // A single pixel out of tolerance is a failure, while correct but uneven colors merely give a
    // warning.
    if (off > 0) {
        failureReason = test.notSupported;
        return false;
    }
    if (!uniform)
        warning = test.notUniform;
    return true;
}

// Draws stripes partly beyond the top left corner, to see whether the card cuts the quad there
// without shifting the texture. Wrong stripes give a warning; a failed device call fails the test.
bool D3DTester::RunClipTest() {
    D3DTestImage stripes;
    stripes.Resize(kTile, kTile);
    stripes.FillStripes();
    if (!RenderTest(platform::kBlendSrcAlpha, platform::kBlendInvSrcAlpha, false,
                    [&] { DrawTestImage(stripes, texture1_.get(), -2, -2, 0xFFFFFFFFu); }))
        return false;
    if (testImage.CountStripeErrors() != 0)
        warning = "Clip problem detected.";
    return true;
}

void D3DTester::DrawTestImage(const D3DTestImage& image, platform::Texture3D* texture, int x, int y, uint32_t color) {
    platform::Device3D& d = *device_;
    const int format = gTestTexturesA8R8G8B8 ? platform::kTexA8R8G8B8 : platform::kTexA4R4G4B4;
    for (int ty = 0; ty < image.height; ty += kTile)
        for (int tx = 0; tx < image.width; tx += kTile) {
            const int tw = std::min(kTile, image.width - tx), th = std::min(kTile, image.height - ty);
            uint8_t* bits = nullptr;
            int pitch = 0;
            ThrowOnDXError("Lock Texture", texture->Lock(&bits, &pitch));
            // A tile the picture does not fill is zeroed first, so that no pixels of an earlier
            // drawing remain in it.
            if (tw < kTile || th < kTile)
                std::memset(bits, 0, size_t(pitch) * size_t(texture->Height()));
            for (int row = 0; row < th; ++row)
                ConvertTexelRow(&image.pixels[size_t(ty + row) * size_t(image.width) + size_t(tx)], tw, format,
                                bits + size_t(row) * size_t(pitch));
            // The texture has to be unlocked before it is drawn with.
            ThrowOnDXError("Texture Unlock", texture->Unlock());

            // The same half pixel shift as in the display's own drawing. At x = -2 the tile spans
            // -2.5 to 61.5, so column 0 of the target shows column 2 of the picture.
            const float left = float(x + tx) - 0.5f, top = float(y + ty) - 0.5f;
            platform::Vertex3D v[4];
            // Each row is x, y, u, v in strip order; position and texture corner coincide, so a
            // tile maps its 64 texels to 64 pixels.
            const float corners[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}, {1, 1, 1, 1}};
            for (int i = 0; i < 4; ++i) {
                v[i].x = left + corners[i][0] * kTile;
                v[i].y = top + corners[i][1] * kTile;
                v[i].diffuse = color;
                v[i].u = corners[i][2];
                v[i].v = corners[i][3];
            }
            ThrowOnDXError("SetTexture theTexture", d.SetTexture(texture));
            ThrowOnDXError("DrawPrimitive", d.DrawPrimitive(platform::Primitive::TriangleStrip, v, 4));
            // Unsets the texture so that it is no longer in use by the device when the next tile
            // or layer locks it.
            ThrowOnDXError("SetTexture NULL", d.SetTexture(nullptr));
        }
}

// Turns the target into ARGB words for the measurements. 16 and 32 bit targets are handled; other
// depths throw, which RenderTest reports as the failure reason.
void D3DTester::ReadBackTarget() {
    std::vector<uint8_t> bits;
    int pitch = 0;
    ThrowOnDXError("CopyPrimary Lock", device_->ReadTargetBits(bits, pitch));
    const platform::PixelFormat layout = device_->TargetLayout();
    if (layout.bitsPerPixel == 24)
        throw TestException("Can't test 24-bit mode.");
    if (layout.bitsPerPixel != 32 && layout.bitsPerPixel != 16)
        throw TestException("Invalid Color Depth");
    const int bytes = layout.bitsPerPixel / 8;
    const int w = std::min(testImage.width, device_->TargetWidth()), h = std::min(testImage.height, device_->TargetHeight());
    // Checks that the rows are wide enough and that all of them are there before they are read
    // through raw pointers.
    if (pitch < w * bytes || bits.size() < size_t(pitch) * size_t(h))
        ThrowOnDXError("CopyPrimary Lock", platform::D3DERR_INVALIDPARAMS);
    for (int y = 0; y < h; ++y) {
        // Rows are found by the pitch, which may be larger than the visible width.
        const uint8_t* row = bits.data() + size_t(y) * size_t(pitch);
        uint32_t* out = &testImage.pixels[size_t(y) * size_t(testImage.width)];
        for (int x = 0; x < w; ++x) {
            if (bytes == 4) {
                // 32 bit pixels are copied unchanged without looking at the masks, so their top
                // byte also takes part in the uniformity check.
                std::memcpy(&out[x], row + 4 * x, 4);
            } else {
                uint16_t p;
                std::memcpy(&p, row + 2 * x, 2);
                // The masks of the layout decide where each color sits, so both 5-6-5 and 5-5-5
                // targets work. Alpha is set to full, and the masks after each move drop bits that
                // fall below the channel.
                out[x] = 0xFF000000u | (MoveField(p, layout.redMask, 23) & 0xFF0000u) |
                         (MoveField(p, layout.greenMask, 15) & 0xFF00u) | (MoveField(p, layout.blueMask, 7) & 0xFFu);
            }
        }
    }
}

} // namespace Zestra
