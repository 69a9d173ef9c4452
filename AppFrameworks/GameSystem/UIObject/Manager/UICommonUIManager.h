// UICommonUIManager: the small pictures and windows many controls share, loaded once as templates and handed out
// as clones: the icons' cool-down, toggle, second cool-down and pre-order animations, the use flash and loading
// animation of the game layouts (bound after those are loaded), the icon masks, corner mark and outline, the NPC
// and chat balloon windows with their marks, the head displays of actors and the 56 emoticons of 18 x 18 pixels.
// While it exists it is the emoticon source of text controls.
//
// Ownership: the manager holds every template; callers own the clones they receive (the balloon windows as plain
// objects to delete). A template that could not be loaded stays empty and its getter answers empty, which users
// treat as the absence of that overlay. Created on first use (the constructor loads everything); deleted by the
// client's shut-down of the UI managers. Main thread only.
#pragma once

#include <cstdint>
#include <map>

#include "AppSingletonBase.h"
#include "NiRefPtr.h"

class UIAniStateImage;
class UIExplainWindow;
class UIForm;
class UIObjectBase;
class UIStaticImage;

class UICommonUIManager : public AppSingletonBase<UICommonUIManager>
{
public:
    enum AnimationKind
    {
        ANI_COOLTIME = 0,
        ANI_USE_FLASH = 1,
        ANI_LOADING = 2,
        ANI_SECOND_COOLTIME = 3,
        ANI_PRE_ORDER = 5,
        ANI_TOGGLE = 6
    };
    static constexpr std::int32_t EMOTICON_COUNT = 56;
    static constexpr std::int16_t EMOTICON_SIZE = 18;

    // The manager, created (and loaded) on first use.
    static UICommonUIManager* GetInstance();

    UICommonUIManager();
    ~UICommonUIManager() override;

    // Loads the images, windows and forms, then the emoticons.
    void LoadAll();
    void LoadEmoticons();
    // Binds "UID_USECOOLTIME" and "UID_LOADANI" of the loaded game layouts (once, after they are loaded).
    void BindCoolTimeControls();

    // A new clone of the animation of the kind; empty for another kind or a template that is not loaded.
    NiRefPtr<UIAniStateImage> CloneAnimation(std::int32_t iKind) const;
    NiRefPtr<UIStaticImage> CloneIconMask() const;
    NiRefPtr<UIStaticImage> CloneIconMaskSecond() const;
    NiRefPtr<UIStaticImage> CloneIconMask2() const;
    NiRefPtr<UIStaticImage> CloneIconMask3() const;
    NiRefPtr<UIStaticImage> CloneIconMask4() const;
    NiRefPtr<UIStaticImage> CloneIconMask5() const;
    NiRefPtr<UIStaticImage> CloneCornerMark() const;
    NiRefPtr<UIStaticImage> CloneIconOutline() const;
    NiRefPtr<UIStaticImage> CloneBalloonMark() const;
    NiRefPtr<UIStaticImage> CloneSecondBalloonMark() const;
    NiRefPtr<UIForm> CloneOneBarHead() const;
    NiRefPtr<UIForm> CloneTwoBarHead() const;
    NiRefPtr<UIForm> CloneHeadBoard() const;
    NiRefPtr<UIForm> CloneHeadBoardIcon() const;
    // Empty for an index without a picture.
    NiRefPtr<UIStaticImage> CloneEmoticon(std::int32_t iIndex) const;
    // New windows the caller owns; null without a loaded balloon.
    UIExplainWindow* CloneNpcBalloon() const;
    UIExplainWindow* CloneChatBalloon() const;

    // Read-back of the templates.
    UIAniStateImage* GetAnimationTemplate(std::int32_t iKind) const;
    std::uint32_t GetEmoticonCount() const { return static_cast<std::uint32_t>(m_kEmoticons.size()); }

private:
    template <class T> static NiRefPtr<T> CloneOf(UIObjectBase* pkObject);
    static NiRefPtr<UIAniStateImage> LoadAnimation(const char* pcFile, std::int16_t sWidth, std::int16_t sHeight);
    static NiRefPtr<UIStaticImage> LoadImage(const char* pcFile, std::int16_t sLeft, std::int16_t sTop,
                                             std::int16_t sWidth, std::int16_t sHeight);
    // Objects 0 and 1 of the layout file, each stored only when it is exactly a UIForm of the expected name.
    static void LoadFormPair(const char* pcFile, const char* pcFirst, const char* pcSecond, NiRefPtr<UIForm>& spFirst,
                             NiRefPtr<UIForm>& spSecond);
    static UIExplainWindow* LoadBalloon(const char* pcFile);

    NiRefPtr<UIAniStateImage> m_spCoolTime;
    NiRefPtr<UIAniStateImage> m_spToggle;
    NiRefPtr<UIObjectBase> m_spUseFlash;
    NiRefPtr<UIObjectBase> m_spLoading;
    NiRefPtr<UIAniStateImage> m_spSecondCoolTime;
    NiRefPtr<UIAniStateImage> m_spPreOrder;
    NiRefPtr<UIStaticImage> m_spIconMask;
    NiRefPtr<UIStaticImage> m_spIconMaskSecond;
    NiRefPtr<UIStaticImage> m_spIconMask2;
    NiRefPtr<UIStaticImage> m_spIconMask3;
    NiRefPtr<UIStaticImage> m_spIconMask5;
    NiRefPtr<UIStaticImage> m_spIconMask4;
    NiRefPtr<UIStaticImage> m_spCornerMark;
    NiRefPtr<UIStaticImage> m_spIconOutline;
    UIExplainWindow* m_pkNpcBalloon = nullptr;
    UIExplainWindow* m_pkChatBalloon = nullptr;
    NiRefPtr<UIStaticImage> m_spBalloonMark;
    NiRefPtr<UIStaticImage> m_spSecondBalloonMark;
    NiRefPtr<UIForm> m_spOneBarHead;
    NiRefPtr<UIForm> m_spTwoBarHead;
    NiRefPtr<UIForm> m_spHeadBoard;
    NiRefPtr<UIForm> m_spHeadBoardIcon;
    std::map<std::int32_t, NiRefPtr<UIStaticImage>> m_kEmoticons;
};
