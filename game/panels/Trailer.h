#pragma once
// A trailer: a story sequence of a folder ("screen\Trailer_08_1") with its layout,
// pictures and animations, a music track and a list of phrases (a line of text with an
// optional voice) that the player clicks through. Scenes own windowed trailers shown over
// them and told over by an end callback; the game owns one full-screen trailer that clears
// the screen first and changes the game state at its end.
#include "engine/ui/hxRegisterCallback.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AnimationContainer;

struct TTrailerPhrase {
    std::string text;    // the English text, shown localised
    std::string speaker; // the widget of who speaks; "HeroImg" for the hero
    std::string voice;   // the sound below "voices\LANG00\"
};

class TTrailer {
public:
    TTrailer(int nextState, int id, const std::string& folder, bool fullScreen);
    virtual ~TTrailer();
    TTrailer(const TTrailer&) = delete;
    TTrailer& operator=(const TTrailer&) = delete;

    // Plays the trailer from its opening; the trailer keeps the end callback (null for
    // none). Starting again begins with the first phrase.
    virtual void Start(ThxFunctorBase* endCallback);
    // The game's start-up calls it; there is nothing to prepare.
    virtual void Init() {}
    // Every update while the trailer is on screen: the shown phrase is revealed whole and
    // the click-to-continue hint appears.
    void Update();
    // On screen: started, and its layout not unloaded yet by its end or by a change of
    // screen.
    bool IsPlaying() const;

    // "TrailerClick" + id: the next phrase. "TrailerSkipBtn" + id: the closing at once.
    void OnClick(void* sender);
    void OnSkip(void* sender);

    // The phrases of a phrase file: records of four lines (speaker, text, voice, a line
    // that is ignored) up to the end of the file; a record cut short is left out.
    static std::vector<TTrailerPhrase> ReadPhrases(const std::string& file);

    const std::vector<TTrailerPhrase>& Phrases() const { return phrases_; }
    // The next phrase to show.
    int PhraseIndex() const { return index_; }
    int VoiceSoundId() const { return voiceId_; }
    int MusicSoundId() const { return musicId_; }
    const std::string& Folder() const { return folder_; }
    // The layout its start loads.
    std::string LayoutFile() const { return File("\\layout.xml"); }

private:
    std::string File(const char* leaf) const { return folder_ + leaf; }
    // The folder's animation when its file exists (the optional ones), else null.
    AnimationContainer* OptionalAnimation(const char* leaf) const;
    void PlayMusic(const std::string& name);
    void ReleaseMusic();
    void ReleaseVoice();
    void HidePhraseWidgets();
    // The trailer's layout goes with the animations of its folder.
    void UnloadLayout();
    void StopAnimations();
    void ShowNextPhrase();
    void RunEndCallback();
    void OnStartDone(void* sender);
    void OnFadeOutDone(void* sender);
    void OnFinalFadeOutDone(void* sender);

    std::vector<TTrailerPhrase> phrases_;
    std::string folder_;
    std::unique_ptr<ThxFunctorBase> endCallback_;
    int voiceId_ = 0;
    int index_ = 0;
    float phraseTime_ = 0; // game time the shown phrase would be read by; 0: none shown yet
    float phraseStart_ = 0;
    int nextState_;
    int id_;
    int musicId_ = 0;
    std::vector<uint8_t> musicData_;
    bool fullScreen_;
    hxCallbackNames callbacks_; // last: its names reach the members above
};
