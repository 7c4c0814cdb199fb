#pragma once
// The first location's tutorial overlay.
class TiXmlElement;

class TTutorialWindow {
public:
    void Update() {}
    // The element "TutorialWindow" under the save document's root.
    void SaveState(TiXmlElement* /*root*/) {}
    void LoadState(TiXmlElement* /*root*/) {}

    bool m_bOpened = false;
    bool m_bDisabled = false;
};
