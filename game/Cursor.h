#pragma once
// The game's own cursor: its kind (0-14) over the widget under the pointer and the item
// it carries. Scenes hold it through TCursorInterface.
class TiXmlElement;
class hxWidget;

class TCursorInterface {
public:
    virtual void SetKind(int kind) = 0;
    virtual int GetKind() = 0;
    // The item the pointer carries, or null.
    virtual hxWidget* GetAttachedWidget() = 0;

protected:
    ~TCursorInterface() = default;
};

class TGameCursor : public TCursorInterface {
public:
    void SetKind(int kind) override { kind_ = kind; }
    int GetKind() override { return kind_; }
    hxWidget* GetAttachedWidget() override { return nullptr; }
    // Every screen's entry reloads the cursor's layout.
    void Init() {}
    // Once the game has loaded.
    void Install() {}
    void Update() {}
    // Every press outside the logos.
    void NoteMouseDown() {}
    // The element "Cursor" under the save document's root.
    void SaveState(TiXmlElement* /*root*/) {}
    void LoadState(TiXmlElement* /*root*/) {}

private:
    int kind_ = 1;
};
