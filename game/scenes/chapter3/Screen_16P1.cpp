/*
 * Runs a mini-game in which crystals are laid down and then exchanged two at a time until each
 * stands on the place of its number. Presses arrive in OnTargetObjectClick, which sends them to
 * Lay before the puzzle starts and to ClickPlace once it runs. Both ask the ritual's rule
 * functions for a verdict and turn it into flags, codes and animations. The seven codes are the
 * truth about the board, and LayoutCrystals moves the widgets after them, using positions that
 * RegisterObjects must have read beforehand. m_iCurState goes from 0 (laying) through 1
 * (exchanging) to 2 (won) and decides what entering the scene does.
 */
#include "game/scenes/chapter3/Screen_16P1.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/MissingData.h"
#include "game/app/GameApp.h"
#include "game/scenes/chapter2/Screen_08.h"

namespace {

const int kRiver = 23, kClearing = 37, kRitual = 39;
const char* const kLoop = "screen\\Screen_16_p1\\loop1_after_start.xml";
const char* const kUseCrystalShard = "screen\\Screen_16_p1\\use_crystal_shard.xml";
const char* const kUseFakeCrystal = "screen\\Screen_16_p1\\use_fake_crystal.xml";
const char* const kStartGame = "screen\\Screen_16_p1\\startgame.xml";
const char* const kWinGame = "screen\\Screen_16_p1\\wingame.xml";
const char* const kShards[] = {"inventrory_crystal_shard_cnt1", "inventrory_crystal_shard_cnt2",
                               "inventrory_crystal_shard_cnt3", "inventrory_crystal_shard_cnt4",
                               "inventrory_crystal_shard_cnt5"};
const char* const kFakeCrystal = "inventrory_fake_crystal";
const char* const kRules =
    "Exchange crystals so that each of them stands on the corresponding place. Note the glowing numbers near crystal "
    "shards and on the menhirs. You may only exchange crystals connected with glowing lines.";

std::string Numbered(int k, const char* suffix) { return std::to_string(k) + suffix; }
std::string GlowFile(int place, const char* kind) {
    return "screen\\Screen_16_p1\\" + std::to_string(place) + "_" + kind + ".xml";
}

hxWidget* Widget(const std::string& name) { return g_pHxManager ? g_pHxManager->FindWidget(name) : nullptr; }

// One missing shard is enough for false: with four of the five carried the rules are told that the
// shards are not all there.
bool AllShardsCarried() {
    for (const char* shard : kShards)
        if (!TScene::Carries(shard))
            return false;
    return true;
}

// Two places are connected when their pair's animation can be loaded: a missing one is
// an answer, not missing data.
bool PairLoads(int lo, int hi) {
    // Without a registry no two places count as connected, so clicks exchange nothing.
    if (!g_pHxAnimationRegistry)
        return false;
    // Named, so that it lives until the lookup in the return statement is done; an unnamed
    // temporary would be gone before it.
    Zestra::QuietLookups quiet;
    return g_pHxAnimationRegistry->GetAnimation(RitualPairFile(lo, hi)) != nullptr;
}

} // namespace

TScreen_16P1::TScreen_16P1() : TMiniGameScene(StoryScene(kRitual), "screen\\Screen_16_p1\\layout.xml", kClearing) {
    HoldProgressIn(0, 2);
    RefuseBackWhileHeld();
    KeepSkipModeAfterSkip();
}

// The array counts from 0 and the places from 1: the crystal on place p is codes[p - 1].
TRitualCodes TScreen_16P1::Codes() const {
    return {m_iCode1, m_iCode2, m_iCode3, m_iCode4, m_iCode5, m_iCode6, m_iCode7};
}

void TScreen_16P1::SetCodes(const TRitualCodes& codes) {
    m_iCode1 = codes[0];
    m_iCode2 = codes[1];
    m_iCode3 = codes[2];
    m_iCode4 = codes[3];
    m_iCode5 = codes[4];
    m_iCode6 = codes[5];
    m_iCode7 = codes[6];
}

// Gathers afresh, at each call, what the laying rules need to know. If the river scene cannot be
// found, the fake crystal counts as not taken.
TRitualPlace TScreen_16P1::Place() const {
    TRitualPlace place;
    place.crystalsSet = m_bCrystalsSet;
    place.fakeCrystalSet = m_bFakeCrystalSet;
    place.allShardsCarried = AllShardsCarried();
    const TScreen_08* river = SceneAt<TScreen_08>(kRiver);
    place.fakeCrystalTaken = river && river->m_bFakeCrystalTaken;
    return place;
}

// ---- entering ----

void TScreen_16P1::RegisterObjects() {
    // The first place of a pair is not kept from an earlier visit.
    selected_ = 0;
    AddTargetObject("Target_Back", 5);
    AddTargetObject("Target_use_crystals", 2);
    // Before a saved state moves the crystals.
    ReadPlacePositions();
}

// Takes the widgets' current positions as those of the layout, so it must run before
// LayoutCrystals moves anything. A widget that is not found leaves its entry unchanged, which is
// 0, 0 at first.
void TScreen_16P1::ReadPlacePositions() {
    for (int k = 1; k <= 7; ++k) {
        if (hxWidget* crystal = Widget(Numbered(k, "_n")))
            places_[size_t(k - 1)] = {crystal->GetFloatByName("Left"), crystal->GetFloatByName("Top")};
        if (hxWidget* label = Widget(Numbered(k, "_n_l")))
            labels_[size_t(k - 1)] = {label->GetFloatByName("Left"), label->GetFloatByName("Top")};
    }
}

// The base class loads first, because LayoutCrystals needs the loaded codes. With stateOnly no
// widget is moved.
void TScreen_16P1::LoadState(bool stateOnly) {
    TMiniGameScene::LoadState(stateOnly);
    if (!stateOnly)
        LayoutCrystals();
}

void TScreen_16P1::SetUp() {
    for (const char* shard : kShards)
        GrantTesterItem("Crystal Shard", shard);
    GrantTesterItem("Fake Crystal", kFakeCrystal);
    if (!gGameApp)
        return;
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(1);
    // A ritual already won has nothing left to play and goes on to the clearing by itself.
    if (m_iCurState == 2)
        LeaveAfter(2.0f, kClearing);
    else if (m_iCurState == 1)
        StartPuzzle(kRules);
    else
        gGameApp->mInGameMenu.SetFinalAction(std::string());
    PlayLooping(kLoop);
}

void TScreen_16P1::OnFadeInDone() {
    TMiniGameScene::OnFadeInDone();
    if (m_iCurState == 0)
        ShowMessage("What's there behind the shrubs?");
}

// ---- the board ----

void TScreen_16P1::LayoutCrystals() {
    RefreshObjectWidgets();
    const TRitualCodes codes = Codes();
    for (int k = 1; k <= 7; ++k) {
        int place = 0;
        // Looks up the place that holds crystal k. With the starting codes 7, 6, 5, 4, 3, 2, 1,
        // crystal 7 is found at i = 1 and moves to places_[0].
        for (int i = 1; i <= 7 && !place; ++i)
            if (codes[size_t(i - 1)] == k)
                place = i;
        if (!place)
            continue;
        const Point& at = places_[size_t(place - 1)];
        const Point& own = places_[size_t(k - 1)];
        const Point& label = labels_[size_t(k - 1)];
        if (hxWidget* crystal = Widget(Numbered(k, "_n"))) {
            crystal->SetFloatByName("Left", at.left, 0);
            crystal->SetFloatByName("Top", at.top, 0);
        }
        // The label keeps its layout offset to its crystal.
        if (hxWidget* number = Widget(Numbered(k, "_n_l"))) {
            // With a crystal at 300 and its label at 290 in the layout, the offset is 10; on a
            // place at 100 the label goes to 90.
            number->SetFloatByName("Left", at.left - (own.left - label.left), 0);
            number->SetFloatByName("Top", at.top - (own.top - label.top), 0);
        }
    }
}

// ---- the player's presses ----

void TScreen_16P1::OnTargetObjectClick(const std::string& target) {
    if (target == "Target_use_crystals") {
        Lay();
    } else if (const int place = RitualPlaceOf(target)) {
        ClickPlace(place);
    } else {
        TMiniGameScene::OnTargetObjectClick(target);
    }
}

// Lays what the rules allow for the held item. A refusal with a message returns before anything
// changes, and the start is checked only after something was laid, so either order of laying can
// start the ritual.
void TScreen_16P1::Lay() {
    const TLaying laying = LayingAt(Place(), RitualHeld(HeldItemName()));
    if (const char* message = LayingMessage(laying)) {
        ShowMessage(message);
        return;
    }
    if (laying == TLaying::kLayShards) {
        m_bCrystalsSet = true;
        PlayOnce(kUseCrystalShard);
        for (const char* shard : kShards)
            UseUp(shard);
    } else if (laying == TLaying::kLayFakeCrystal) {
        m_bFakeCrystalSet = true;
        PlayOnce(kUseFakeCrystal);
        UseUp(kFakeCrystal);
    } else {
        return;
    }
    if (RitualStarts(m_bCrystalsSet, m_bFakeCrystalSet))
        StartRitual();
}

// The places c1 to c7 become targets only here, so no crystal can be exchanged while the laying is
// unfinished.
void TScreen_16P1::StartRitual() {
    RemoveTargetObject("Target_use_crystals");
    m_iCurState = 1;
    PlayOnce(kStartGame);
    StartPuzzle(kRules);
    for (int i = 1; i <= 7; ++i)
        AddTargetObject("c" + std::to_string(i), 2);
    LayoutCrystals();
}

// The rules work on a copy of the codes, which goes back into the members only after an exchange.
// The pair's animation is named by the lower and the higher place, whichever was clicked first.
void TScreen_16P1::ClickPlace(int place) {
    TRitualCodes codes = Codes();
    const TRitualClick click = ClickRitualPlace(codes, selected_, place, PairLoads);
    if (click.exchanged) {
        PlayOnce(RitualPairFile(click.lo, click.hi).c_str());
        SetCodes(codes);
    }
    if (click.second) {
        // The second click of a pair renews the glow of all seven places. One kind is started and
        // the other stopped, so a place does not glow right and wrong at once.
        for (int i = 1; i <= 7; ++i) {
            const bool right = click.right[size_t(i - 1)];
            PlayLooping(GlowFile(i, right ? "right" : "wrong").c_str());
            StopAnimation(GlowFile(i, right ? "wrong" : "right"));
        }
        if (click.won)
            WinRitual();
    }
    LayoutCrystals();
}

void TScreen_16P1::WinRitual() {
    // A second skip, with the skip button still on, would play the win again.
    if (m_iCurState == 2)
        return;
    for (int i = 1; i <= 7; ++i)
        RemoveTargetObject("c" + std::to_string(i));
    // Set before the animation starts, so that the check above already holds while it plays.
    m_iCurState = 2;
    PlayOnce(kWinGame, this, &TScreen_16P1::OnWinAnimationEnd);
    LayoutCrystals();
}

void TScreen_16P1::OnWinAnimationEnd(void*) { LeaveAfter(1.0f, kClearing); }

// ---- hints ----

bool TScreen_16P1::MakeHint() {
    if (HintPickableObject())
        return true;
    // Only the laying stage has a hint of its own; otherwise the way back is pointed out.
    if (m_iCurState == 0 && SomethingToLay(Place(), Carries(kFakeCrystal))) {
        ShowMessage("The fake crysals should be set here...");
        HintAtWidget("Target_use_crystals");
        return true;
    }
    HintAtWidget("Target_Back");
    return false;
}

// While laying, the task is open only if something can be laid now. Once the ritual has started it
// stays open, also after the win.
bool TScreen_16P1::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    if (m_iCurState == 0)
        return SomethingToLay(Place(), Carries(kFakeCrystal));
    return m_iCurState > 0;
}

// ---- the saved state ----

void TScreen_16P1::Describe(TSceneSave& save) {
    TMiniGameScene::Describe(save);
    save.Bool("m_bCrystalsSet", m_bCrystalsSet);
    save.Bool("m_bFakeCrystalSet", m_bFakeCrystalSet);
    // Pointers let one loop describe seven separate members, each under its own key from m_iCode1
    // to m_iCode7.
    int* const codes[] = {&m_iCode1, &m_iCode2, &m_iCode3, &m_iCode4, &m_iCode5, &m_iCode6, &m_iCode7};
    for (int i = 0; i < 7; ++i)
        save.Int(("m_iCode" + std::to_string(i + 1)).c_str(), *codes[i], 0, 7);
    // Codes that are no arrangement of the seven crystals (a missing one reads 0) would
    // leave a crystal without a place: the start instead.
    if (save.GetPass() == TSceneSave::Pass::ReadMembers)
        SetCodes(HeldRitualCodes(Codes()));
    save.PlayState("use_crystal_shard", kUseCrystalShard);
    save.PlayState("use_fake_crystal", kUseFakeCrystal);
    save.PlayState("startgame", kStartGame);
    // The handler is given here as well as in WinRitual, because the way back to the clearing
    // hangs on the end of this animation.
    save.PlayState("wingame", kWinGame, this, &TScreen_16P1::OnWinAnimationEnd);
}
