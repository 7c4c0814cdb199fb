#pragma once
// The framework's slider placed by layouts, with track and thumb pictures from the image
// cache. The pictures are fetched after the slider has drawn, so a drawing shows those
// of the drawing before. The value has no property and nothing is reported.
#include "engine/ui/hxWidgetEx.h"
#include "framework/widgets/Slider.h"

#include <memory>
#include <string>

namespace Zestra {
class MemoryImage;
}

class hxSlider : public hxWidgetEx<Zestra::Slider>, public Zestra::SliderListener {
public:
    static const hxPropertyDesc kProperties[];

    explicit hxSlider(const hxWidgetCreateInfo* info);

    void PaintContent(Zestra::Graphics* graphics) override;

    std::string trackImageName, thumbImageName, onClick;

private:
    std::shared_ptr<Zestra::MemoryImage> trackPicture, thumbPicture;
};
