/*
 * Fills and shows the window of found objects, then hands control back to the scene that opened
 * it. Show stores the scene's continuation, loads the layout and copies the pictures of the item
 * widgets into the slots. The layout's OK button reaches OnOk through its callback name; OnOk
 * unloads the layout and runs the stored continuation.
 */
#include "game/panels/HOFoundWindow.h"

#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/GameHost.h"
#include "game/gameplay/Inventory.h"
#include "game/menu/ShellDialog.h"
#include "game/panels/PanelWidgets.h"

#include <algorithm>

namespace {

const char* const kLayout = "screen\\SceneryObjectsFound\\layout.xml";
const char* const kOpening = "screen\\SceneryObjectsFound\\begin.xml";
const char* const kWho = "found window";
const int kSlots = 4;
const int kStep = 112;

} // namespace

THOFoundWindow::THOFoundWindow() {
    callbacks_.Add("SOF_OK", this, &THOFoundWindow::OnOk);
    callbacks_.Add("SOF_MouseEnter", this, &THOFoundWindow::OnMouseEnter);
    callbacks_.Add("SOF_MouseLeave", this, &THOFoundWindow::OnMouseLeave);
}

void THOFoundWindow::Show(ThxFunctorBase* continuation, const std::vector<std::string>& itemWidgets) {
    // A second Show while open would drop the waiting reward: it is granted now.
    if (std::unique_ptr<ThxFunctorBase> waiting = std::move(continuation_))
        waiting->Invoke(nullptr);
    // The member was emptied before the earlier continuation ran, so OnOk cannot run that one a
    // second time.
    continuation_.reset(continuation);
    if (g_pHxManager)
        g_pHxManager->LoadLayout(kLayout, true);
    PlayWorkingRange(kOpening, false, nullptr);

    const int count = std::min(int(itemWidgets.size()), kSlots);
    if (hxWidget* background = PanelWidget("sof_background", kWho)) {
        // Centres the row on the background: with Left 100, Width 800 and 3 items, x starts at 400
        // + 100 - 168 = 332 and the slots stand at 332, 444 and 556. A skipped slot still uses up
        // its 112 pixels.
        int x = background->GetIntByName("Width") / 2 + background->GetIntByName("Left") - count * kStep / 2;
        for (int i = 1; i <= count; ++i, x += kStep) {
            hxWidget* source = OptionalWidget(itemWidgets[size_t(i - 1)]);
            hxWidget* slot = source ? PanelWidget(("sof_item" + std::to_string(i)).c_str(), kWho) : nullptr;
            if (!slot)
                continue; // the slot stays as the layout has it
            std::string image;
            source->GetPropertyTextByName("Image", image);
            slot->SetPropertyByName("Visible", "1", 0);
            slot->SetPropertyByName("Image", image.c_str(), 0);
            slot->SetPropertyByName("Left", std::to_string(x).c_str(), 0);
        }
    }
    for (int i = count + 1; i <= kSlots; ++i)
        if (hxWidget* slot = PanelWidget(("sof_item" + std::to_string(i)).c_str(), kWho))
            slot->SetPropertyByName("Visible", "0", 0);
    open_ = true;
}

void THOFoundWindow::OnOk(void*) {
    open_ = false;
    PlayClickSound();
    UnloadDialogLayout(kLayout, kOpening); // an opening cut short stops with its widgets
    // Moved out before the call, so the continuation may call Show again: the new one lands in an
    // empty member and waits for the next OK.
    if (std::unique_ptr<ThxFunctorBase> continuation = std::move(continuation_))
        continuation->Invoke(nullptr);
    if (gGameHost)
        gGameHost->Inventory().RaiseHud(false);
}

void THOFoundWindow::OnMouseEnter(void*) { SetLabelHovered("sof_oktext", true); }
void THOFoundWindow::OnMouseLeave(void*) { SetLabelHovered("sof_oktext", false); }
