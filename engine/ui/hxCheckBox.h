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
    static const hxPropertyDesc kProperties[];

    explicit hxCheckBox(const hxWidgetCreateInfo* info);

    // Replaces the engine painting: the tinted framework check box alone.
    void Paint(Zestra::Graphics& graphics) override;

    std::string checkedImageName, uncheckedImageName, onClick;

private:
    // Held while the framework box draws them.
    std::shared_ptr<Zestra::MemoryImage> checkedPicture, uncheckedPicture;
};
