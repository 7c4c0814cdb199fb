#pragma once
// Fixtures of the font tests: an application that records its fatal popups, and a data
// folder of the group file system with small images and descriptors written in the test.
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "tests/framework/app/TestApp.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Channels within 2 of each other: blits round opaque colours to within a step or two.
inline ::testing::AssertionResult Close(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 32; shift += 8) {
        int d = int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF);
        if (d < -2 || d > 2)
            return ::testing::AssertionFailure() << std::hex << actual << " is not close to " << expected;
    }
    return ::testing::AssertionSuccess();
}

class FontTestApp : public TestApp {
public:
    void ShowFatalPopup(const std::string& text) override { popups.push_back(text); }
    std::vector<std::string> popups;
};

// A data folder that is the group file system's base while it lives.
class FontDataFolder {
public:
    FontDataFolder() { Zestra::InitGroupFileSystem(dir.Path()); }
    ~FontDataFolder() { Zestra::ReleaseGroupFileSystem(); }

    // relative: with '/' separators. Re-reads the table so the file can be opened.
    void Write(const std::string& relative, const std::string& content) {
        dir.Write(relative, content);
        Zestra::InitGroupFileSystem(dir.Path());
    }
    // An image of one colour.
    void WriteImage(const std::string& relative, int width, int height, uint32_t argb) {
        ImageLib::Image image;
        image.Allocate(width, height);
        for (size_t i = 0; i < image.PixelCount(); ++i)
            image.pixels[i] = argb;
        dir.Write(relative, "");
        ImageLib::SavePngImage(dir.Path() + relative, image);
        Zestra::InitGroupFileSystem(dir.Path());
    }
    void Rescan() { Zestra::InitGroupFileSystem(dir.Path()); }
    const std::string& Path() const { return dir.Path(); }

    testing_support::TempDir dir;
};
