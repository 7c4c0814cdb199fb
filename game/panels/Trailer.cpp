/*
 * Plays a story sequence as a small state machine driven by index_: below the phrase count it
 * names the next phrase, at the count the closing is due, and above it the closing has begun.
 * Start loads the layout, music and phrases and plays the opening, whose end leads to the first
 * phrase. Clicks then advance one phrase at a time, and a skip jumps to the closing. A windowed
 * trailer ends by unloading its layout and running the end callback; a full-screen one ends by
 * changing the game state.
 */
#include "game/panels/Trailer.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/loc/hxLocalization.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "engine/ui/hxWidgetCore.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/sound/SoundEngine.h"
#include "framework/sound/SoundFiles.h"
#include "framework/sound/SoundStream.h"
#include "game/GameHost.h"
#include "game/media/Cursor.h"
#include "game/media/SoundBank.h"
#include "game/panels/PanelWidgets.h"
#include "platform/DebugOutput.h"

namespace {

const char* const kSceneFadeOut = "screen\\fadeinfadeout\\fadeout_animation.xml";
const char* const kHero = "HeroImg";
const char* const kHeroColour = "0xffe2ac81";
const char* const kSpeakerColour = "0xfff6eba3";
// A non-positional stereo stream.
const uint32_t kMusicFlags = Zestra::SOUND_NON_POSITIONAL | Zestra::SOUND_STREAM | Zestra::SOUND_STEREO_STREAM;
const uint8_t kAmbienceCategory = 3;

void SetVisible(const std::string& widget, bool visible) {
    SetOptionalProperty(widget, "Visible", visible ? "1" : "0");
}

// The click callback the widget has, or whether it can have one at all.
bool HasNoClickCallback(hxWidget* widget) {
    // A widget that is no hxWidgetCore or lacks the property answers false, so Start leaves it
    // alone.
    auto* core = dynamic_cast<hxWidgetCore*>(widget);
    if (!core || core->FindPropertyIndex("OnClickCallback") < 0)
        return false;
    std::string callback;
    widget->GetPropertyTextByName("OnClickCallback", callback);
    return callback.empty();
}

std::string WithoutTrailingBlanks(std::string text) {
    // For a text of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole text
    // is erased.
    text.erase(text.find_last_not_of(" \t") + 1);
    return text;
}

} // namespace

TTrailer::TTrailer(int nextState, int id, const std::string& folder, bool fullScreen)
    : folder_(folder), nextState_(nextState), id_(id), fullScreen_(fullScreen) {
    // The id in the names keeps the buttons of several trailers apart: id 4 listens to
    // "TrailerSkipBtn4" and "TrailerClick4".
    callbacks_.Add("TrailerSkipBtn" + std::to_string(id), this, &TTrailer::OnSkip);
    callbacks_.Add("TrailerClick" + std::to_string(id), this, &TTrailer::OnClick);
}

TTrailer::~TTrailer() {
    // Sounds are held by number and do not end with the members, so they are released by hand,
    // while musicData_ still exists.
    ReleaseVoice();
    ReleaseMusic();
}

std::vector<TTrailerPhrase> TTrailer::ReadPhrases(const std::string& file) {
    std::vector<TTrailerPhrase> phrases;
    if (Zestra::FindFileIndex(file) < 0)
        return phrases; // no phrases: the trailer goes from its opening to its end
    Zestra::GroupFile in = Zestra::OpenGroupFile(file);
    while (in && !Zestra::IsGroupFileEof(in)) {
        // Each line of a record must be there before its read; the last one is ignored.
        std::string lines[3];
        int read = 0;
        for (; read < 3 && !Zestra::IsGroupFileEof(in); ++read)
            lines[read] = Zestra::ReadGroupFileLine(in);
        if (read < 3) {
            platform::OutputDebugString(file + ": the last phrase lacks " + std::to_string(3 - read) +
                                        " of its lines; left out\n");
            break;
        }
        // The fourth line is read just to move to the next record; at the end of the file its
        // absence does no harm.
        Zestra::ReadGroupFileLine(in);
        // The file order differs from the struct order: the lines "HeroImg", "Hello ", "a.ogg"
        // become text "Hello", speaker "HeroImg", voice "a.ogg". The text is trimmed because it is
        // later the key passed to Loc.Get.
        phrases.push_back({WithoutTrailingBlanks(lines[1]), lines[0], lines[2]});
    }
    return phrases;
}

AnimationContainer* TTrailer::OptionalAnimation(const char* leaf) const {
    const std::string path = File(leaf);
    // The file is checked first, so an animation the folder does not have is never asked of the
    // registry.
    if (!g_pHxAnimationRegistry || Zestra::FindFileIndex(path) < 0)
        return nullptr;
    return g_pHxAnimationRegistry->GetAnimation(path);
}

void TTrailer::Start(ThxFunctorBase* endCallback) {
    // Takes ownership and frees the callback of an earlier run.
    endCallback_.reset(endCallback);
    // Played again, the trailer starts over.
    ReleaseVoice();
    phrases_.clear();
    // Resetting both lets a finished trailer play again: index_ past the end would block
    // ShowNextPhrase, and a phraseTime_ left over would make Update show the continue hint during
    // the opening.
    index_ = 0;
    phraseTime_ = phraseStart_ = 0;
    if (fullScreen_ && g_pHxManager) {
        g_pHxManager->ClearLayouts();
        if (gGameHost)
            gGameHost->Cursor().Init();
    }
    const std::string layout = File("\\layout.xml");
    if (g_pHxManager)
        g_pHxManager->LoadLayout(layout, true);
    PutLayoutOnTop(layout);
    // The track is named after the last part of the folder: "screen\Trailer_08_1" gives
    // "Trailer_08_1". Without a backslash npos + 1 is 0 and the whole folder name is used.
    PlayMusic(folder_.substr(folder_.find_last_of('\\') + 1));

    // The phrases must be read before the hiding, which takes the widget names from them.
    phrases_ = ReadPhrases(File("\\text"));
    HidePhraseWidgets();

    if (AnimationContainer* opening = OptionalAnimation("\\start.xml")) {
        opening->PlayTotalRange(false, hxMakeFunctor(this, &TTrailer::OnStartDone));
        for (const TTrailerPhrase& phrase : phrases_)
            SetVisible(phrase.speaker, false);
        SetVisible("TrailerContinue", false);
        SetOptionalProperty("PhraseWindow", "Text", "");
        SetOptionalProperty("PhraseWindow", "Teletype", "0");
    } else {
        // Without an opening the first phrase appears within Start itself.
        OnStartDone(nullptr);
    }

    // A click anywhere on the trailer moves it on, but where a widget has its own use.
    const std::string click = "TrailerClick" + std::to_string(id_);
    // Done after the load, since the widgets do not exist before. Widgets with a callback of their
    // own, such as a skip button that has one, keep it.
    if (std::set<hxWidget*>* widgets = g_pHxManager ? g_pHxManager->GetLayoutWidgets(layout) : nullptr)
        for (hxWidget* widget : *widgets)
            if (HasNoClickCallback(widget))
                widget->SetPropertyByName("OnClickCallback", click.c_str(), 0);

    for (const char* loop : {"\\loop1.xml", "\\loop2.xml"})
        if (AnimationContainer* animation = OptionalAnimation(loop))
            animation->PlayTotalRange(true, nullptr);
}

void TTrailer::PlayMusic(const std::string& name) {
    // The old sound must be gone before musicData_ is filled again, because it plays from that
    // buffer.
    ReleaseMusic();
    // A missing file leaves the stream silent.
    Zestra::ReadSoundFile("sounds\\trailer\\" + name + ".ogg", musicData_);
    Zestra::SetStreamFormat(44100, 16);
    musicId_ = Zestra::CreateSound("MUSIC TRACK", kMusicFlags);
    if (Zestra::SoundInstance* music = Zestra::FindSound(musicId_)) {
        music->priority = 20;
        Zestra::SetSoundCategory(music, kAmbienceCategory);
        music->gain = 1.0f;
        // An empty buffer is not queued. The data is handed over by pointer, so musicData_ must
        // stay unchanged until ReleaseMusic.
        if (!musicData_.empty())
            Zestra::QueueOggSegment(musicId_, musicData_.data(), musicData_.size());
        // A stream has no length of its own: started without the loop flag the engine would
        // end it at once. With it, its queue decides: the track plays through once.
        Zestra::StartSound(musicId_, Zestra::SOUND_LOOPING);
    }
}

void TTrailer::ReleaseMusic() {
    // The sound first: it plays from the data.
    if (musicId_)
        Zestra::ReleaseSound(musicId_);
    musicId_ = 0;
    musicData_.clear();
    // clear() alone would keep the capacity, and with it the memory of a whole track.
    musicData_.shrink_to_fit();
}

void TTrailer::ReleaseVoice() {
    if (voiceId_)
        Zestra::ReleaseSound(voiceId_);
    // Zero means no voice, which makes a repeated release harmless.
    voiceId_ = 0;
}

void TTrailer::HidePhraseWidgets() {
    for (const TTrailerPhrase& phrase : phrases_) {
        // Both name forms are hidden, the speaker and the speaker's label: for "HeroImg" also
        // "HeroImgPhrase". Names the layout lacks are passed over.
        SetVisible(phrase.speaker, false);
        SetVisible(phrase.speaker + "Phrase", false);
    }
}

void TTrailer::OnStartDone(void*) {
    // These loops wait for the end of the opening, unlike loop1 and loop2, which Start begins at
    // once.
    for (const char* loop : {"\\loop1_after_start.xml", "\\loop2_after_start.xml"})
        if (AnimationContainer* animation = OptionalAnimation(loop))
            animation->PlayTotalRange(true, nullptr);
    ShowNextPhrase();
}

void TTrailer::RunEndCallback() {
    // The callback stays owned after it has run, until the next Start or the destructor.
    if (endCallback_)
        endCallback_->Invoke(nullptr);
}

void TTrailer::ShowNextPhrase() {
    const int count = int(phrases_.size());
    // With no phrases the folder's own fade-out is not used: a full-screen trailer takes the
    // common scene fade, and a windowed one ends immediately.
    if (count == 0) {
        // Past the end at once: a skip or the opening's end coming later must not end the
        // trailer a second time.
        if (index_ > count)
            return;
        index_ = count + 1;
        if (fullScreen_) {
            if (g_pHxAnimationRegistry)
                g_pHxAnimationRegistry->PlayAnimationTotalRange(kSceneFadeOut, false,
                                                                hxMakeFunctor(this, &TTrailer::OnFinalFadeOutDone));
        } else {
            // The layout goes before the callback, so the callback already finds IsPlaying false.
            UnloadLayout();
            RunEndCallback();
        }
        return;
    }
    if (index_ > count)
        return;
    // With 3 phrases index_ is 3 after the last one was shown; the next call comes here, sets it
    // to 4, and later clicks return above.
    if (index_ == count) {
        ReleaseVoice();
        ThxFunctorBase* onEnd = fullScreen_ ? hxMakeFunctor(this, &TTrailer::OnFinalFadeOutDone)
                                            : hxMakeFunctor(this, &TTrailer::OnFadeOutDone);
        index_ = count + 1;
        if (g_pHxAnimationRegistry)
            g_pHxAnimationRegistry->PlayAnimationTotalRange(File("\\fadeout.xml"), false, onEnd);
        else
            delete onEnd;
        return;
    }

    const TTrailerPhrase& phrase = phrases_[size_t(index_)];
    // The phrase before must vanish and fall silent first, so two speakers never overlap.
    HidePhraseWidgets();
    ReleaseVoice();
    voiceId_ = phrase.voice.empty() ? 0 : Zestra::CreateSound(("voices\\LANG00\\" + phrase.voice).c_str(),
                                                               Zestra::SOUND_NON_POSITIONAL);
    const Zestra::SoundInstance* voice = Zestra::FindSound(voiceId_);
    // Read by the voice's end, else by a second for every 30 characters.
    const double reading = voice ? voice->duration : double(phrase.text.size() / 30);
    phraseTime_ = float(double(hxGetGameTime()) + reading + 0.5);
    if (voiceId_)
        Zestra::StartSound(voiceId_, 0);
    SetVisible("TrailerContinue", false);
    const std::string text = Loc.Get(phrase.text);
    // Full screen shares one text window and tells speakers apart by colour; a windowed trailer
    // has a label for each speaker.
    if (fullScreen_) {
        // A speaker the layout does not have leaves the colour as it is.
        if (OptionalWidget(phrase.speaker))
            SetOptionalProperty("PhraseWindow", "Color", phrase.speaker == kHero ? kHeroColour : kSpeakerColour);
        SetOptionalProperty("PhraseWindow", "Text", text);
        SetOptionalProperty("PhraseWindow", "Teletype", "0");
    } else {
        const std::string label = phrase.speaker + "Phrase";
        SetVisible(label, true);
        SetOptionalProperty(label, "Text", text);
        SetOptionalProperty(label, "Teletype", "1");
    }
    // Moved on only after the phrase is shown, so index_ names the next phrase, not the visible
    // one.
    ++index_;
    phraseStart_ = hxGetGameTime();
}

void TTrailer::Update() {
    // Zero means that no phrase has been shown since Start, so the continue hint stays hidden
    // during the opening.
    if (phraseTime_ == 0)
        return;
    SetOptionalProperty("PhraseWindow", "Teletype", "1");
    SetVisible("TrailerContinue", true);
}

bool TTrailer::IsPlaying() const {
    return g_pHxManager && g_pHxManager->GetLayoutWidgets(File("\\layout.xml")) != nullptr;
}

void TTrailer::OnClick(void*) {
    AnimationContainer* opening = OptionalAnimation("\\start.xml");
    // Clicks during the opening are ignored; only a skip can cut it short.
    if (opening && opening->IsPlaying())
        return;
    if (fullScreen_) {
        if (phraseTime_ == 0)
            return; // the first click that counts comes after the first phrase
        if (gGameHost)
            gGameHost->SoundBank().Play(5, false);
    }
    ShowNextPhrase();
}

void TTrailer::OnSkip(void*) {
    // A second skip would otherwise set index_ back to the count and start the closing again.
    if (index_ > int(phrases_.size()))
        return; // the closing runs already
    if (gGameHost)
        gGameHost->SoundBank().Play(5, false);
    // Setting index_ to the count makes the call below take the closing branch, whatever phrase
    // was reached.
    index_ = int(phrases_.size());
    ShowNextPhrase();
}

void TTrailer::UnloadLayout() {
    // The animations stop first, so that none is still running when its widgets are unloaded.
    StopAnimations();
    if (g_pHxManager)
        g_pHxManager->UnloadLayout(File("\\layout.xml"));
}

void TTrailer::StopAnimations() {
    // Their end callbacks are dropped unrun: an opening cut short never shows a phrase.
    for (const char* leaf : {"\\start.xml", "\\loop1.xml", "\\loop2.xml", "\\loop1_after_start.xml",
                             "\\loop2_after_start.xml"})
        if (AnimationContainer* animation = OptionalAnimation(leaf))
            animation->Stop();
}

void TTrailer::OnFadeOutDone(void*) {
    // Windowed ending: as the layout is already unloaded, the owner's callback may put something
    // else on screen.
    UnloadLayout();
    RunEndCallback();
}

void TTrailer::OnFinalFadeOutDone(void*) {
    ReleaseMusic();
    // Full-screen ending: the new state takes the place of the end callback, which is not run
    // here.
    if (gGameHost)
        gGameHost->SetState(nextState_);
    StopAnimations();
}
