#pragma once
// The framework's check box placed by layouts: its two pictures come from the image
// cache by name and are looked up on every drawing, so a new name or file shows at once.
// It reports nothing: a click only flips "IsChecked".
#include "engine/ui/hxWidgetEx.h"
#include "framework/widgets/Checkbox.h"

#include <memory>
#include <string>

namespace Zestra {
class MemoryImage;
}

class hxCheckBox : public hxWidgetEx<Zestra::Checkbox>, public Zestra::CheckboxListener {
public:
    enum : int {
        kTop, kLeft, kWidth, kHeight, kZOrder, kOnClick, kVisible, kCheckedImage, kUnCheckedImage, kIsChecked,
        kLayer, kColor, kId, kCount
    };
    static const hxPropertyDesc kProperties[];

    explicit hxCheckBox(const hxWidgetCreateInfo* info);

    void GetPropertyText(int index, std::string& out) override;
    void SetPropertyText(int index, const char* text, int setFlags) override;
    // Replaces the engine painting: the tinted framework check box alone.
    void Paint(Zestra::Graphics& graphics) override;

    std::string checkedImageName, uncheckedImageName, onClick;

private:
    // Held while the framework box draws them.
    std::shared_ptr<Zestra::MemoryImage> checkedPicture, uncheckedPicture;
};
