#pragma once
// What a scene asks of the hint button: the hint maker it is, hints pointed at points or
// widgets (a first and a second one), sparkles and the found effect, the recharge.
#include <string>

class THintMakerInterface;
class hxWidget;

class THintInterface {
public:
    virtual void SetHintMaker(THintMakerInterface* maker) = 0;
    // Binds the hint window's widgets; every scene's entry.
    virtual void Init() = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    virtual void HintAtName(const std::string& widgetName) = 0;
    // The widget's centre; null does nothing.
    virtual void HintAtWidget(hxWidget* widget) = 0;
    // The first hint particle flies to the screen point.
    virtual void HintAt(int x, int y, int layer) = 0;
    virtual void HintSecondAtName(const std::string& widgetName) = 0;
    virtual void HintSecondAtWidget(hxWidget* widget) = 0;
    virtual void HintSecondAt(int x, int y, int layer) = 0;
    virtual void SparkleAtName(const std::string& widgetName) = 0;
    virtual void SparkleAtWidget(hxWidget* widget) = 0;
    virtual void SparkleAt(int x, int y, int layer) = 0;
    virtual void FoundEffectAt(int x, int y, int layer) = 0;
    virtual void Update() = 0;
    // Leaves skip mode and starts the hint's recharge now.
    virtual void RestartRecharge() = 0;
    // Both hint particles stop.
    virtual void ClearTargets() = 0;

protected:
    ~THintInterface() = default;
};
