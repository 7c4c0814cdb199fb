// The 3D capability tester on a headless card whose device draws the test quads the
// way a Direct3D card would, and once on SDL's software renderer.
#include "framework/graphics/display/D3DTester.h"

#include "framework/files/GroupFileSystem.h"
#include "platform/GraphicsCard.h"
#include "tests/framework/app/TestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

// Its own namespace: the folder's test files compile as one unit.
namespace d3d_tester_test {

using Zestra::D3DTester;
using namespace platform;

namespace {

// The tests read and alter the stored verdict under this key, so it has to match the place where
// D3DTester keeps its values for the test application.
const char kKey[] = "SOFTWARE\\Brightfold\\Tests\\Test3D";

// Multiplies two values of 0 to 255 as if they were fractions of 255, with rounding: Scale(255,
// 128) is 32767 / 255 = 128, and 255 leaves the other value unchanged.
int Scale(int a, int b) { return (a * b + 127) / 255; }

// Draws textured quads with Direct3D's blend factors and texture-stage alpha, starting
// from Direct3D's default states; what it gets wrong is up to the test.
class CardDevice : public RecordingDevice3D {
public:
    // The picture has the same 100 x 100 size as the device, and the loops below use that number
    // directly. The format list belongs to the caller and must outlive the device.
    CardDevice(uint32_t formats, std::vector<int>* textureFormats)
        : RecordingDevice3D(100, 100, Caps(formats)), picture(100 * 100), textureFormats_(textureFormats) {}

    // Static, because the base class needs the result before this object exists.
    static Device3DCaps Caps(uint32_t formats) {
        Device3DCaps c;
        c.formats = formats;
        return c;
    }
    int32_t CreateTexture(int w, int h, int format, std::unique_ptr<Texture3D>& out) override {
        // Noted before the base class is asked, so an attempt that fails is listed too.
        textureFormats_->push_back(format);
        return RecordingDevice3D::CreateTexture(w, h, format, out);
    }
    int32_t Clear(uint32_t argb) override {
        std::fill(picture.begin(), picture.end(), argb);
        return RecordingDevice3D::Clear(argb);
    }
    // Like the other overrides, this keeps what the rasteriser needs and then passes the call on,
    // so the base class can still record it and return its own result.
    int32_t SetRenderState(int state, uint32_t value) override {
        states[state] = value;
        return RecordingDevice3D::SetRenderState(state, value);
    }
    int32_t SetAlphaOperation(uint32_t operation) override {
        alphaOperation = operation;
        return RecordingDevice3D::SetAlphaOperation(operation);
    }
    int32_t SetTexture(Texture3D* t) override {
        texture = t;
        return RecordingDevice3D::SetTexture(t);
    }
    int32_t DrawPrimitive(Primitive type, const Vertex3D* v, int count) override {
        // Only a textured strip of four vertices is painted. Its first and last vertices are taken
        // as opposite corners, so the quad must be parallel to the axes.
        if (type == Primitive::TriangleStrip && count == 4 && texture)
            DrawQuad(v[0], v[3]);
        return RecordingDevice3D::DrawPrimitive(type, v, count);
    }
    PixelFormat TargetLayout() const override { return layout; }
    int32_t ReadTargetBits(std::vector<uint8_t>& bits, int& pitch) override {
        // The fault is applied to a copy. The true picture stays as drawn, so one falsified
        // reading does not leak into later draws.
        std::vector<uint32_t> shown = picture;
        if (misdraw)
            misdraw(shown);
        const int bytes = layout.bitsPerPixel / 8;
        // Rows follow each other without padding: 400 bytes at 32 bits, 300 at 24 and 200 at 16.
        pitch = 100 * bytes;
        bits.assign(size_t(pitch) * 100, 0);
        for (size_t i = 0; i < shown.size(); ++i) {
            uint32_t p = shown[i];
            if (bytes == 2) // 565
                p = ((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F);
            // Copies the low bytes of p, which relies on a little-endian machine. At 24 bits the
            // alpha byte is left out.
            std::memcpy(&bits[i * size_t(bytes)], &p, size_t(bytes));
        }
        return D3D_OK;
    }

    std::vector<uint32_t> picture;
    // Blending starts switched off and the texture's alpha is used alone. A tester that forgets to
    // set a state therefore gets a visibly wrong picture instead of a lucky right one.
    std::map<int, uint32_t> states{{kRsAlphaBlendEnable, 0}, {kRsSrcBlend, kBlendOne}, {kRsDestBlend, kBlendZero}};
    uint32_t alphaOperation = kTopSelectArg1;
    Texture3D* texture = nullptr;
    PixelFormat layout = PixelFormat::Rgb32();
    // When set, changes the pixels on their way to the tester, to imitate a card that draws
    // wrongly.
    std::function<void(std::vector<uint32_t>&)> misdraw;

private:
    // Returns the texel as 32-bit ARGB whichever of the two formats the texture has.
    uint32_t Texel(int x, int y) const {
        const uint8_t* row = texture->Pixels() + size_t(y) * size_t(texture->Pitch());
        if (texture->Format() == kTexA8R8G8B8) {
            uint32_t p;
            std::memcpy(&p, row + 4 * x, 4);
            return p;
        }
        uint16_t p;
        std::memcpy(&p, row + 2 * x, 2);
        uint32_t out = 0;
        for (int n = 0; n < 4; ++n)
            out |= ((uint32_t(p >> (4 * n)) & 0xF) * 17) << (8 * n);
        return out;
    }
    // The result is on the 0 to 255 scale that Scale expects. Factors not named here, kBlendZero
    // among them, count as 0.
    int Factor(uint32_t factor, int alpha) const {
        return factor == kBlendOne ? 255 : factor == kBlendSrcAlpha ? alpha : factor == kBlendInvSrcAlpha ? 255 - alpha : 0;
    }
    void DrawQuad(const Vertex3D& a, const Vertex3D& b) {
        const int tw = texture->Width(), th = texture->Height();
        const uint32_t d = a.diffuse;
        // Pixel centres lie on whole coordinates, so a quad from -0.5 to 99.5 covers pixels 0 to
        // 99. Rounding both ends up means that two quads sharing an edge neither overlap nor leave
        // a gap. The limits keep the writes inside the picture.
        for (int y = std::max(0, int(std::ceil(a.y))); y < std::min(100, int(std::ceil(b.y))); ++y)
            for (int x = std::max(0, int(std::ceil(a.x))); x < std::min(100, int(std::ceil(b.x))); ++x) {
                // The texture is stretched over the whole quad and the vertices' own u and v are
                // ignored. On a quad from -0.5 to 99.5 with a 64-texel texture, x = 50 gives 50.5
                // / 100 * 64 = 32.3, texel 32. The min guards against rounding up to the width.
                int tx = std::min(tw - 1, int((float(x) - a.x) / (b.x - a.x) * float(tw)));
                int ty = std::min(th - 1, int((float(y) - a.y) / (b.y - a.y) * float(th)));
                uint32_t t = Texel(tx, ty);
                // The vertex alpha counts only after the tester has selected modulation. Before
                // that the texture's alpha passes through alone, which lets the two alpha tests
                // differ.
                int alpha = alphaOperation == kTopModulate ? Scale(int(t >> 24), int(d >> 24)) : int(t >> 24);
                uint32_t& dst = picture[size_t(y) * 100 + size_t(x)];
                uint32_t out = 0xFF000000u;
                for (int s = 0; s < 24; s += 8) {
                    int src = Scale(int((t >> s) & 0xFF), int((d >> s) & 0xFF));
                    int c = src;
                    if (states[kRsAlphaBlendEnable])
                        c = std::min(255, Scale(src, Factor(states[kRsSrcBlend], alpha)) +
                                              Scale(int((dst >> s) & 0xFF), Factor(states[kRsDestBlend], alpha)));
                    out |= uint32_t(c) << s;
                }
                dst = out;
            }
    }
    std::vector<int>* textureFormats_;
};

// A headless card with that device, and an application whose settings hold the verdict.
struct Rig {
    TestApp app;
    HeadlessGraphicsCard card;
    uint32_t formats = kTexA8R8G8B8 | kTexA4R4G4B4;
    std::function<void(CardDevice&)> prepare;
    // Kept here and not in the device, so the list can still be read after the tester has released
    // its device.
    std::vector<int> textureFormats; // of every texture made

    Rig() {
        // The description names a vendor the tester recognises, so no warning about the card
        // appears unless a test provokes one.
        card.identity.description = "NVIDIA Test Card";
        card.identity.guid = HashIdentifier(card.identity.description);
        // Reads formats and prepare when a device is made, not now, so a test can set them after
        // constructing the Rig. The lambda captures this, so a Rig must not be moved.
        card.makeDevice = [this](int, int, std::string*) {
            auto d = std::make_unique<CardDevice>(formats, &textureFormats);
            if (prepare)
                prepare(*d);
            return std::unique_ptr<Device3D>(std::move(d));
        };
    }
    // Each call is like a new start of the program: a fresh tester on the same card and the same
    // settings, so a second call meets the verdict stored by the first. The memory limits are set
    // before Evaluate because they are part of that verdict.
    std::unique_ptr<D3DTester> Run() {
        auto t = std::make_unique<D3DTester>(card, &app);
        t->minVidMemory = 6;
        t->recVidMemory = 14;
        t->Evaluate();
        return t;
    }
    std::string Value(const char* name) {
        uint32_t type = 0;
        std::string data;
        // The marker keeps a missing value apart from one that is stored but empty.
        return app.Store().QueryValue(kKey, name, type, data) ? data : "<none>";
    }
};

// The raw four bytes in the machine's own order, as the settings hold them.
std::string Dword(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
// Strings are stored with their closing zero, so an empty one is a single zero byte and not an
// empty value.
std::string Sz(const std::string& s) { return s + '\0'; }

} // namespace

TEST(D3DTester, TooLittleVideoMemoryFailsWithoutDrawing) {
    Rig rig;
    // 1 MB free plus a 1024 x 768 x 32 desktop: 4 MB, below the 6 asked for.
    rig.card.videoMemoryKnown = true;
    rig.card.videoMemory = 1 << 20;
    auto first = rig.Run();
    EXPECT_EQ(first->failureReason, "Not enough video memory.");
    EXPECT_TRUE(first->newVerdict);
    // The memory check comes before any device is made, so a card that fails it is never asked to
    // draw.
    EXPECT_EQ(rig.card.devicesMade, 0);
    EXPECT_EQ(rig.Value("FailureReason"), Sz("Not enough video memory."));
    EXPECT_EQ(rig.Value("Version"), Dword(2));
    EXPECT_EQ(rig.Value("MinVidMemory"), Dword(6));
    EXPECT_EQ(rig.Value("RecVidMemory"), Dword(14));
    EXPECT_EQ(rig.Value("DisplayGUID"), std::string(first->displayGuid.begin(), first->displayGuid.end()));
    // The next start knows the verdict already.
    auto second = rig.Run();
    // The stored values still fit this card and these limits, so the same failure does not count
    // as new.
    EXPECT_FALSE(second->newVerdict);
    EXPECT_EQ(second->failureReason, "Not enough video memory.");
    // 3 MB free makes 6 MB: enough.
    rig.card.videoMemory = 3 << 20;
    // A stored failure does not block a later pass. The single device belongs to this run, as the
    // two before it stopped at the memory check.
    EXPECT_EQ(rig.Run()->failureReason, "");
    EXPECT_EQ(rig.card.devicesMade, 1);
}

TEST(D3DTester, CachedVerdictDecidesWhetherTheTestsRunAgain) {
    // Each case stores one altered value between two runs; a null value leaves the settings alone.
    // The flag says whether the second run has to draw the tests again.
    struct Case {
        const char* what;
        const char* value;
        std::string data;
        bool runsAgain;
    };
    const Case cases[] = {
        {"unchanged", nullptr, "", false},
        {"older version", "Version", Dword(1), true},
        {"other card", "DisplayGUID", std::string(16, 'x'), true},
        {"other minimum", "MinVidMemory", Dword(8), true},
        {"other recommendation", "RecVidMemory", Dword(32), true},
        {"GUID of another length", "DisplayGUID", std::string(15, '\0'), true},
        {"earlier failure", "FailureReason", Sz("Alpha blend Not Supported"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        auto first = rig.Run();
        ASSERT_EQ(first->failureReason, "");
        EXPECT_TRUE(first->newVerdict);
        EXPECT_EQ(rig.card.devicesMade, 1);
        // FailureReason is the one name in the table starting with F and is stored as a string;
        // the others are binary.
        if (c.value)
            rig.app.Store().SetValue(kKey, c.value, c.value[0] == 'F' ? REG_SZ : REG_BINARY, c.data);
        auto second = rig.Run();
        // The counter covers both runs, so 2 means that the second one made a device of its own.
        EXPECT_EQ(rig.card.devicesMade, c.runsAgain ? 2 : 1);
        EXPECT_EQ(second->failureReason, "");
        // Only a verdict that did not hold for this card is new.
        EXPECT_EQ(second->newVerdict, c.runsAgain && std::string(c.what) != "earlier failure");
        // The verdict of this run replaces the stored one.
        EXPECT_EQ(rig.Value("Version"), Dword(2));
        EXPECT_EQ(rig.Value("MinVidMemory"), Dword(6));
        EXPECT_EQ(rig.Value("DisplayGUID"), std::string(second->displayGuid.begin(), second->displayGuid.end()));
        EXPECT_EQ(rig.Value("FailureReason"), Sz(""));
    }
}

// A later start whose card tells the same quick key takes the card's answers from the
// settings instead of asking its driver; another key, a card without one, or a memo with a
// value missing asks the driver again.
TEST(D3DTester, ALaterStartRecallsTheCardUnderItsQuickKey) {
    struct Case {
        const char* what;
        std::string quickKey;
        const char* dropValue; // taken from the memo before the later start
        bool recalled;
    };
    const Case cases[] = {
        {"same key", "x11 :0 Mesa", nullptr, true},
        {"another key", "x11 :1 Mesa", nullptr, false},
        {"no key", "", nullptr, false},
        {"memo without its description", "x11 :0 Mesa", "CardDescription", false},
        {"memo without the hardware flag", "x11 :0 Mesa", "CardHardware3D", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        // The key must be set before the first run, because the card's answers are stored with it
        // then.
        rig.card.quickKey = "x11 :0 Mesa";
        rig.card.videoMemoryKnown = true;
        rig.card.videoMemory = uint64_t(64) << 20;
        rig.card.hardware3D = true;
        auto first = rig.Run();
        ASSERT_EQ(first->failureReason, "");
        EXPECT_EQ(rig.card.identifications, 1);
        EXPECT_EQ(rig.Value("CardDescription"), Sz("NVIDIA Test Card"));
        if (c.dropValue)
            rig.app.Store().DeleteValue(kKey, c.dropValue);

        // The next process's card: its driver would name another card.
        HeadlessGraphicsCard later;
        later.quickKey = c.quickKey;
        later.identity.description = "Other Card";
        later.identity.guid = HashIdentifier(later.identity.description);
        // Borrows the Rig's factory, which still reads the Rig's members, so the Rig has to
        // outlive this card.
        later.makeDevice = rig.card.makeDevice;
        D3DTester tester(later, &rig.app);
        // Rig::Run is tied to the Rig's own card, so the limits are repeated here. They must equal
        // those of the first run, or the stored verdict would be rejected for that reason alone.
        tester.minVidMemory = 6;
        tester.recVidMemory = 14;
        tester.Evaluate();
        // A start either asks the driver or recalls the memo, never both, and the two counters
        // show which one happened.
        EXPECT_EQ(later.identifications, c.recalled ? 0 : 1);
        EXPECT_EQ(later.recalls, c.recalled ? 1 : 0);
        EXPECT_EQ(tester.description, c.recalled ? "NVIDIA Test Card" : "Other Card");
        // A recalled card keeps its verdict: no test device; another card is tested.
        EXPECT_EQ(later.devicesMade, c.recalled ? 0 : 1);
        EXPECT_EQ(tester.newVerdict, !c.recalled);
        // The later card was given neither a 3D flag nor a memory size, so these answers can only
        // have come from the settings.
        if (c.recalled) {
            EXPECT_TRUE(later.hardware3D);
            uint64_t memory = 0;
            EXPECT_TRUE(later.AvailableVideoMemory(memory));
            EXPECT_EQ(memory, uint64_t(64) << 20);
        }
        // What a card with a key answered is kept for the next start.
        EXPECT_EQ(rig.Value("CardDescription"), Sz(c.quickKey.empty() || c.recalled ? "NVIDIA Test Card" : "Other Card"));
    }
}

TEST(D3DTester, CardListsAndDriverAgeWarnButStillTest) {
    struct Case {
        const char* deny;  // null: no "vhwb.dat"
        const char* allow; // null: no "vhw.dat"
        const char* description;
        int driverYear;
        bool warned;
    };
    // A match in the deny list warns even if the allow list matches too. If an allow list exists,
    // it decides alone: a 1999 driver passes when listed, and a 2005 one warns when not. Without
    // it the driver year decides, 2002 passing and 2001 not, and with year 0 the vendor's name in
    // the description does. Matching ignores case and surrounding blanks, and blank lines must be
    // skipped, since an empty string is found in any description.
    const Case cases[] = {
        {"Other\r\n  RADEON 7000 \r\n", "ATI Radeon", "ATI Radeon 7000 Series", 2005, true},
        {"\n\n   \n", nullptr, "Acme Blitter", 2005, false},
        {nullptr, "acme\n", "Acme Blitter", 1999, false},
        {nullptr, "nvidia\n", "Acme Blitter", 2005, true},
        {nullptr, nullptr, "Acme Blitter", 2001, true},
        {nullptr, nullptr, "Acme Blitter", 2002, false},
        {nullptr, nullptr, "ATI Rage Pro", 0, false},
        {nullptr, nullptr, "Mesa nVidia GeForce", 0, false},
        {nullptr, nullptr, "Kyro Radeonish", 0, false},
        {nullptr, nullptr, "Generic Patio", 0, true}, // "ati" without the blank
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        Rig rig;
        testing_support::TempDir program;
        program.Write("readme.txt", "");
        // Written in capitals although the tester asks for the lower-case name, so the first case
        // also needs a file lookup that ignores case.
        if (c.deny)
            program.Write("VHWB.DAT", c.deny);
        if (c.allow)
            program.Write("vhw.dat", c.allow);
        // The file system is global, so every case opens it on its own folder after the lists are
        // written, and releases it again before the next case.
        Zestra::InitGroupFileSystem(program.Path());
        rig.card.identity.description = c.description;
        rig.card.identity.driver = "drv.so";
        rig.card.systemFolder = "/opt/gl";
        // The tester joins folder and driver name with a backslash on every platform, and the card
        // looks up the year under exactly that string.
        rig.card.fileYears["/opt/gl\\drv.so"] = c.driverYear;
        auto t = rig.Run();
        Zestra::ReleaseGroupFileSystem();
        EXPECT_EQ(t->driverYear, c.driverYear);
        EXPECT_EQ(t->warning, c.warned ? std::string("Unsupported video card: ") + c.description : "");
        // An unsupported card is a warning and not a failure: the drawing tests still run and can
        // pass.
        EXPECT_EQ(t->failureReason, "");
        EXPECT_EQ(rig.card.devicesMade, 1);
    }
    // A card that names no driver file has no driver date, whatever its system folder's.
    Rig rig;
    rig.card.identity.description = "Acme Blitter";
    rig.card.systemFolder = "/opt/gl";
    // The entry is a trap. A tester that joined the folder with an empty driver name would find
    // 2005 here and give no warning.
    rig.card.fileYears["/opt/gl\\"] = 2005;
    auto t = rig.Run();
    EXPECT_EQ(t->driverYear, 0);
    EXPECT_EQ(t->warning, "Unsupported video card: Acme Blitter");
}

TEST(D3DTester, ListLinesAreCutAtTheReadersLength) {
    testing_support::TempDir program;
    // The tail of a 4010-character line counts as a line of its own.
    program.Write("vhwb.dat", std::string(4000, 'z') + "Blitter\nnothing");
    Zestra::InitGroupFileSystem(program.Path());
    bool opened = false;
    // A list line matches when it occurs inside the description. The long line read as a whole
    // could not, so this succeeds only through the short tail left after the cut.
    EXPECT_TRUE(D3DTester::CardListContains("vhwb.dat", "Acme blitter", &opened));
    EXPECT_TRUE(opened);
    // The last line has no line break and still counts.
    EXPECT_TRUE(D3DTester::CardListContains("vhwb.dat", "does nothing", &opened));
    // Here the description occurs inside the list line, which is the wrong way round and must not
    // match.
    EXPECT_FALSE(D3DTester::CardListContains("vhwb.dat", "zz", &opened));
    EXPECT_FALSE(D3DTester::CardListContains("vhw.dat", "Acme", &opened));
    // Tells a list that does not exist from one that has no match; the call above returns false in
    // both situations.
    EXPECT_FALSE(opened);
    Zestra::ReleaseGroupFileSystem();
}

TEST(D3DTester, TextureFormatsOfTheDevice) {
    struct Case {
        uint32_t formats;
        const char* failure;
        const char* warning;
        int textureFormat;
    };
    // The 32-bit format is preferred and its absence only warns. The test fails when the 16-bit
    // format is missing as well, and then both texts are set.
    const Case cases[] = {
        {kTexA8R8G8B8 | kTexA4R4G4B4, "", "", kTexA8R8G8B8},
        {kTexA8R8G8B8, "", "", kTexA8R8G8B8},
        {kTexA4R4G4B4, "", "A8R8G8B8 texture format not supported.", kTexA4R4G4B4},
        {kTexR5G6B5, "A4R4G4B4 and A8R8G8B8 texture formats not supported.", "A8R8G8B8 texture format not supported.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formats);
        Rig rig;
        rig.formats = c.formats;
        auto t = rig.Run();
        EXPECT_EQ(t->failureReason, c.failure);
        EXPECT_EQ(t->warning, c.warning);
        // The global follows what the device offers, even in the case that fails.
        EXPECT_EQ(Zestra::gTestTexturesA8R8G8B8, (c.formats & kTexA8R8G8B8) != 0);
        if (c.textureFormat)
            EXPECT_EQ(rig.textureFormats, std::vector<int>(2, c.textureFormat));
        else
            EXPECT_TRUE(rig.textureFormats.empty());
    }
}

TEST(D3DTester, ReadBackJudgesEachBlend) {
    // The card's alpha blend of red over blue comes out as 0x80007F.
    auto alphaResultBecomes = [](uint32_t rgb) {
        // The colour is captured by value because the returned function is called long after this
        // one has ended. The comparison masks out the alpha byte.
        return [rgb](std::vector<uint32_t>& p) {
            for (uint32_t& v : p)
                if ((v & 0xFFFFFF) == 0x80007F)
                    v = 0xFF000000u | rgb;
        };
    };
    struct Case {
        const char* what;
        std::function<void(CardDevice&)> prepare;
        const char* failure;
        const char* warning;
    };
    // A fault has to hit one test and spare the others, so each function first recognises the
    // picture by its pixels: flat 0x808080 for the additive test, black beside white for the
    // stripes. Index 505 is row 5, column 5, and adding 0x10000 raises its red by one, enough to
    // break uniformity but not the colour match. The clip fault moves the stripes by one pixel.
    const Case cases[] = {
        {"exact", nullptr, "", ""},
        // Squared distances from 0x7F007F: 256 passes, 784 fails.
        {"red 16 off", [&](CardDevice& d) { d.misdraw = alphaResultBecomes(0x8F007F); }, "", ""},
        {"red 28 off", [&](CardDevice& d) { d.misdraw = alphaResultBecomes(0x9B007F); }, "Alpha blend Not Supported", ""},
        // The modulated test draws the same picture, and its warning comes last.
        {"one pixel 1 off",
         [](CardDevice& d) { d.misdraw = [](std::vector<uint32_t>& p) { if ((p[505] & 0xFFFFFF) == 0x80007F) p[505] += 0x10000; }; },
         "", "AlphaModulated blend test not uniform."},
        {"no additive mode",
         [](CardDevice& d) { d.misdraw = [](std::vector<uint32_t>& p) { if ((p[0] & 0xFFFFFF) == 0x808080 && p[1] == 0xFF808080u) std::fill(p.begin(), p.end(), 0xFF404040u); }; },
         "Additive blend not supported.", ""},
        {"stripes shifted",
         [](CardDevice& d) { d.misdraw = [](std::vector<uint32_t>& p) { if (p[0] == 0xFF000000u && p[1] == 0xFFFFFFFFu) std::rotate(p.begin(), p.begin() + 1, p.end()); }; },
         "", "Clip problem detected."},
        {"16-bit target", [](CardDevice& d) { d.layout = PixelFormat::Rgb565(); }, "", ""},
        {"24-bit target", [](CardDevice& d) { d.layout.bitsPerPixel = 24; }, "Can't test 24-bit mode.", ""},
        {"8-bit target", [](CardDevice& d) { d.layout.bitsPerPixel = 8; }, "Invalid Color Depth", ""},
        {"draw refused", [](CardDevice& d) { d.failDraws = 1; }, "DXError - DrawPrimitive: DSERR_GENERIC", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        // Must be set before Run, since the factory applies it to the device as it is made.
        rig.prepare = c.prepare;
        auto t = rig.Run();
        EXPECT_EQ(t->failureReason, c.failure);
        EXPECT_EQ(t->warning, c.warning);
        // The settings have to hold the same texts as the tester, because a later start reads them
        // from there.
        EXPECT_EQ(rig.Value("FailureReason"), Sz(c.failure));
        EXPECT_EQ(rig.Value("Warning"), Sz(c.warning));
    }
}

TEST(D3DTester, WithoutASettingsKeyNothingIsCached) {
    Rig rig;
    // With no key there is nowhere to keep the verdict, so both runs count as new and each makes
    // its own device.
    rig.app.mConfig.regKey.clear();
    EXPECT_EQ(rig.Run()->failureReason, "");
    EXPECT_TRUE(rig.Run()->newVerdict);
    EXPECT_EQ(rig.card.devicesMade, 2);
    EXPECT_EQ(rig.Value("Version"), "<none>");
}

// The real card: SDL's software renderer draws all five tests right.
TEST(D3DTester, SdlSoftwareRendererPassesEveryBlendTest) {
    TestApp app;
    std::unique_ptr<GraphicsCard> card = CreateSystemGraphicsCard(app.Headless());
    // The tester is given the card by reference, so the card is declared first and destroyed last.
    D3DTester tester(*card, &app);
    tester.Evaluate();
    EXPECT_EQ(tester.failureReason, "");
    EXPECT_FALSE(tester.description.empty());
    // No card lists, no driver file and no known vendor in the renderer's name.
    EXPECT_EQ(tester.warning, "Unsupported video card: " + tester.description);
    // Evaluate leaves a picture in testImage, and here it must hold the stripes without a single
    // wrong pixel.
    EXPECT_EQ(tester.testImage.CountStripeErrors(), 0);
}

// The real card again with the verdict of an earlier start: it holds, and no test device
// is made for it (the test picture stays empty).
TEST(D3DTester, TheRealCardsCachedVerdictHoldsWithoutATestDevice) {
    TestApp app;
    std::unique_ptr<GraphicsCard> first = CreateSystemGraphicsCard(app.Headless());
    D3DTester tested(*first, &app);
    tested.Evaluate();
    EXPECT_TRUE(tested.newVerdict);
    // A width of 100 shows that the tests really drew, which gives the zero further down its
    // meaning.
    EXPECT_EQ(tested.testImage.width, 100);
    // A new start asks a new card.
    std::unique_ptr<GraphicsCard> second = CreateSystemGraphicsCard(app.Headless());
    // Both testers use the same application and therefore the same settings; that is the only link
    // between the two starts.
    D3DTester cached(*second, &app);
    cached.Evaluate();
    EXPECT_FALSE(cached.newVerdict);
    EXPECT_EQ(cached.testImage.width, 0);
    // Failure, warning and description must reach the second tester even though it drew nothing.
    EXPECT_EQ(cached.failureReason, tested.failureReason);
    EXPECT_EQ(cached.warning, tested.warning);
    EXPECT_EQ(cached.description, tested.description);
}

} // namespace d3d_tester_test
