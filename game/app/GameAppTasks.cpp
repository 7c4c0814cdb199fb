/*
 * Keeps the player's task list and two inventory rules. The list holds names without duplicates,
 * and a placeholder stands in it until the first real task arrives. The crystal rule feeds the
 * list through AddTask, while the combining rule only answers and shows a message.
 */
#include "game/app/GameApp.h"

#include "engine/loc/hxLocalization.h"

#include <algorithm>

namespace {

const char* const kPlaceholder = "task_empty";

} // namespace

void GameApp::ResetTasks() {
    mTasks.clear();
    mTasks.push_back(kPlaceholder);
}

bool GameApp::HasTask(const std::string& name) const {
    return std::find(mTasks.begin(), mTasks.end(), name) != mTasks.end();
}

void GameApp::AddTask(std::string name) {
    if (HasTask(name))
        return;
    if (name != kPlaceholder) {
        auto placeholder = std::find(mTasks.begin(), mTasks.end(), kPlaceholder);
        // The last entry fills the placeholder's place. When the placeholder is alone it is itself
        // the last, so the list empties and the new name becomes its only entry.
        if (placeholder != mTasks.end()) {
            *placeholder = mTasks.back();
            mTasks.pop_back();
        }
        mInGameMenu.FlashJournal(); // the journal button flashes
    }
    mTasks.push_back(std::move(name));
}

// Either order of the pair works. An unrelated first item fails silently; a cross or water with a
// wrong partner also shows the message.
bool CanCombineInventoryItems(const std::string& first, const std::string& second) {
    static const char* const kCross = "inventory_cross";
    static const char* const kWater = "inventory_retort_water";
    if (first != kCross && first != kWater)
        return false;
    if (second == (first == kCross ? kWater : kCross))
        return true;
    if (gGameApp)
        gGameApp->mHintManager.ShowMessage(Loc.GetC("It doesn't work."));
    return false;
}

void GameApp::ApplyCrystalShardRule() {
    if (!mInventory.HasItem("inventrory_crystal_shard_cnt1"))
        return;
    for (const char* item : {"inventrory_crystal_shard_cnt2", "inventrory_crystal_shard_cnt3",
                             "inventrory_crystal_shard_cnt4", "inventrory_crystal_shard_cnt5", "inventrory_fake_crystal"})
        if (!mInventory.HasItem(item))
            return;
    // AddTask ignores a name already listed, so the rule can run again with the set complete.
    AddTask("task_loc_00_ready_for_ritual");
}
