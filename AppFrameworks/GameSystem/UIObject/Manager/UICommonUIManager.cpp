/*
 * Builds a set of shared pictures, animations and forms once and answers later requests with
 * copies. The constructor installs the emoticon hook and then runs LoadAll, which cuts picture
 * sheets into pieces and reads the balloon and head layouts. BindCoolTimeControls is a separate
 * step, because its two controls come from layouts that the UI manager must already hold. The
 * picture, animation and form getters go through CloneOf, which turns a missing template into an
 * empty result, so one failed file does not disturb the others. Text controls reach the emoticons
 * through the installed hook instead of calling the manager.
 */
#include "UICommonUIManager.h"

#include <cstring>
#include <string>

#include "CAppPathManager.h"
#include "CAppUIManager.h"
#include "NiRefString.h"
#include "NiSourceTexture.h"
#include "UIEmoticonSource.h"
#include "UIExplainWindow.h"
#include "UIForm.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"
#include "UIStream.h"

namespace
{
// The hook that was active before the constructor installed ours, kept so the destructor can put
// it back.
UIEmoticonCloner s_pfnPreviousEmoticons = nullptr;

// The hook given to text controls. It clears the output first, so the caller gets an empty pointer
// when no manager exists or the number has no picture. It asks for the existing instance only, so
// a lookup cannot start a full load.
void CloneCommonEmoticon(std::int32_t iNumber, NiRefPtr<UIObjectBase>& spOut)
{
    spOut = nullptr;
    if (const UICommonUIManager* pkCommon = UICommonUIManager::GetInstancePointer())
        spOut = pkCommon->CloneEmoticon(iNumber).Get();
}

// A picture file named without a folder, as the language's variant when there is one.
std::string LocalizedImage(const char* pcFile)
{
    if (g_pkAppPathManager == nullptr)
        return pcFile;
    NiRefString kPath;
    g_pkAppPathManager->GetLocalizedImagePath(pcFile, kPath);
    // Falls back to the plain name when the lookup leaves no text. The characters are copied into
    // the returned string before kPath is destroyed.
    return kPath.GetText() != nullptr ? kPath.GetText() : pcFile;
}

std::string XmlPath(const char* pcFile)
{
    // Without a path manager the bare file name is used, with no folder in front.
    return std::string(g_pkAppPathManager != nullptr ? g_pkAppPathManager->m_szUIXmlPath : "") + pcFile;
}
} // namespace

UICommonUIManager* UICommonUIManager::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new UICommonUIManager;
    return ms_pkInstance;
}

UICommonUIManager::UICommonUIManager()
{
    // The setter returns the hook it replaces, and that value is what the destructor needs later.
    s_pfnPreviousEmoticons = UISetEmoticonCloner(&CloneCommonEmoticon);
    // The instance pointer is set by GetInstance after construction; loading needs no instance.
    LoadAll();
}

UICommonUIManager::~UICommonUIManager()
{
    // Another source installed since stays; ours gives way to the one it replaced.
    const UIEmoticonCloner pfnCurrent = UISetEmoticonCloner(s_pfnPreviousEmoticons);
    // The setter is the means used to learn which hook is current, so the old one is installed
    // first and the result checked. Example: A was active, then ours, then B. The first call
    // installs A and returns B; B is not ours, so this call puts B back.
    if (pfnCurrent != &CloneCommonEmoticon)
        UISetEmoticonCloner(pfnCurrent);
    // The balloon windows are plain pointers and need an explicit delete; the other templates are
    // released by their reference pointers.
    delete m_pkNpcBalloon;
    delete m_pkChatBalloon;
    m_kEmoticons.clear();
}

// Makes an animation without frames, with local and screen rectangles both at (0, 0). The caller
// must add the state rectangles before it selects a state.
NiRefPtr<UIAniStateImage> UICommonUIManager::LoadAnimation(const char* pcFile, std::int16_t sWidth,
                                                           std::int16_t sHeight)
{
    NiRefPtr<UIAniStateImage> spAnimation = new UIAniStateImage;
    UIRect kRect;
    kRect.Set(0, 0, sWidth, sHeight);
    spAnimation->SetRect(kRect);
    spAnimation->SetScreenRect(kRect);
    spAnimation->SetImageFile(LocalizedImage(pcFile).c_str());
    return spAnimation;
}

// The four numbers choose the piece of the picture to show, so several templates can share one
// sheet, as the marks from button.png do.
NiRefPtr<UIStaticImage> UICommonUIManager::LoadImage(const char* pcFile, std::int16_t sLeft, std::int16_t sTop,
                                                     std::int16_t sWidth, std::int16_t sHeight)
{
    NiRefPtr<UIStaticImage> spImage = new UIStaticImage;
    spImage->SetImageFile(LocalizedImage(pcFile).c_str(), sLeft, sTop, sWidth, sHeight);
    return spImage;
}

// Both outputs keep their old value when the file cannot be loaded. The two objects are checked
// separately, so a wrong first form does not stop the second from being stored.
void UICommonUIManager::LoadFormPair(const char* pcFile, const char* pcFirst, const char* pcSecond,
                                     NiRefPtr<UIForm>& spFirst, NiRefPtr<UIForm>& spSecond)
{
    UIStream kStream;
    if (!kStream.Load(XmlPath(pcFile).c_str()))
        return;
    const auto Take = [&kStream](std::uint32_t uiIndex, const char* pcName, NiRefPtr<UIForm>& spOut)
    {
        NiRefPtr<UIObjectBase> spObject = kStream.GetObjectAt(uiIndex);
        // Exactly a form (not a class derived from it) of the expected name.
        if (!spObject || spObject->GetTypeRecord() != &UIForm::ms_kTypeRecord)
            return;
        const char* pcObjectName = spObject->GetName().GetText();
        if (pcObjectName == nullptr || std::strcmp(pcObjectName, pcName) != 0)
            return;
        // The exact type check above makes this static_cast valid. The output takes its own
        // reference, so the form outlives the local stream.
        spOut = static_cast<UIForm*>(spObject.Get());
    };
    Take(0, pcFirst, spFirst);
    Take(1, pcSecond, spSecond);
}

UIExplainWindow* UICommonUIManager::LoadBalloon(const char* pcFile)
{
    UIExplainWindow* pkWindow = new UIExplainWindow;
    pkWindow->Load(pcFile);
    return pkWindow;
}

void UICommonUIManager::LoadAll()
{
    m_spCoolTime = LoadAnimation("cooltime.png", 32, 32);
    // 73 frames of 32 x 32 in rows of 16. Frame 17 is column 1, row 1 and starts at (32, 32); the
    // last one, 72, is column 8, row 4 and starts at (256, 128).
    for (std::int16_t n = 0; n < 73; n++)
    {
        const std::int16_t sX = static_cast<std::int16_t>(32 * (n % 16));
        const std::int16_t sY = static_cast<std::int16_t>(32 * (n / 16));
        m_spCoolTime->AddStateRect(sX, sY, static_cast<std::int16_t>(sX + 32), static_cast<std::int16_t>(sY + 32));
    }
    m_spCoolTime->SetState(0);

    m_spToggle = LoadAnimation("SkillToggle.png", 34, 34);
    for (std::int16_t n = 0; n < 16; n++)
        m_spToggle->AddStateRect(static_cast<std::int16_t>(34 * n), 0, static_cast<std::int16_t>(34 * n + 34), 34);
    m_spToggle->SetState(0);
    // The frames are 34 pixels wide and high, so a shift of -1 on both axes leaves a border of one
    // pixel around a 32 x 32 icon.
    m_spToggle->SetPos(-1, -1);

    m_spSecondCoolTime = LoadAnimation("iconanitype.png", 32, 32);
    // One strip of 32 frames between y 160 and 192; frame 31 covers x 992 to 1024.
    for (std::int16_t n = 0; n < 32; n++)
        m_spSecondCoolTime->AddStateRect(static_cast<std::int16_t>(32 * n), 160, static_cast<std::int16_t>(32 * n + 32),
                                         192);
    m_spSecondCoolTime->AddStateRect(992, 190, 1024, 222);
    m_spSecondCoolTime->SetState(0);

    m_spPreOrder = LoadAnimation("skill_pre_order.png", 32, 32);
    for (std::int16_t n = 0; n < 8; n++)
        m_spPreOrder->AddStateRect(static_cast<std::int16_t>(32 * n), 0, static_cast<std::int16_t>(32 * n + 32), 32);
    m_spPreOrder->SetState(0);
    // The only animation here whose loop type is set; the others keep the default of
    // UIAniStateImage.
    m_spPreOrder->SetLoopType(UIAniStateImage::LOOP_REPEAT);

    m_spIconMask = LoadImage("IconMask.png", 0, 0, 16, 16);
    m_spIconMaskSecond = LoadImage("IconMask.png", 0, 0, 16, 16);
    m_spIconMask2 = LoadImage("IconMask2.png", 0, 0, 16, 16);
    m_spIconMask3 = LoadImage("IconMask3.png", 0, 0, 32, 32);
    m_spIconMask5 = LoadImage("IconMask5.png", 0, 0, 32, 32);
    m_spIconMask4 = LoadImage("IconMask4.png", 0, 0, 32, 32);
    m_spCornerMark = LoadImage("button.png", 111, 101, 11, 11);
    m_spIconOutline = LoadImage("icon_outline.png", 0, 0, 32, 32);
    m_pkNpcBalloon = LoadBalloon("NPCBalloonForm.xml");
    m_pkChatBalloon = LoadBalloon("ChatBalloonForm.xml");
    m_spBalloonMark = LoadImage("button.png", 69, 357, 12, 10);
    m_spSecondBalloonMark = LoadImage("button.png", 169, 357, 12, 10);
    // The names must follow the object order in the file: the first is compared with object 0, the
    // second with object 1.
    LoadFormPair("HeadProgressbar.xml", "ONE_PROGRESS", "TWO_PROGRESS", m_spOneBarHead, m_spTwoBarHead);
    LoadFormPair("HeadBoard.xml", "HEADBOARD", "HEADBOARDICON", m_spHeadBoard, m_spHeadBoardIcon);
    LoadEmoticons();
}

// The old pictures are dropped before the sheet is loaded, so after a failed load the map is empty
// and CloneEmoticon answers empty for each index.
void UICommonUIManager::LoadEmoticons()
{
    m_kEmoticons.clear();
    const std::string kPath =
        std::string(g_pkAppPathManager != nullptr ? g_pkAppPathManager->m_szIconPath : "") + "emoticonlist.png";
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::PL_DEFAULT;
    kPrefs.m_eAlphaFormat = NiTexture::AF_DEFAULT;
    kPrefs.m_eMipMapped = NiTexture::MM_NO;
    // All emoticon images share this one texture and differ only in the rectangle they show.
    NiRefPtr<NiSourceTexture> spSheet = NiSourceTexture::Create(kPath.c_str(), kPrefs, false, false);
    if (!spSheet)
        return;
    // Indexes run row by row, index = row * 8 + column. Index 10 is row 1, column 2, so its piece
    // starts at (36, 18).
    std::int32_t iIndex = 0;
    for (std::int16_t sRow = 0; sRow < 7; sRow++)
        for (std::int16_t sColumn = 0; sColumn < 8; sColumn++)
        {
            NiRefPtr<UIStaticImage> spImage = new UIStaticImage;
            spImage->SetImage(spSheet, static_cast<std::int16_t>(EMOTICON_SIZE * sColumn),
                              static_cast<std::int16_t>(EMOTICON_SIZE * sRow), EMOTICON_SIZE, EMOTICON_SIZE);
            m_kEmoticons[iIndex++] = spImage;
        }
}

// The templates bound here are the live controls of the layouts, not copies. Their rectangles are
// moved in place, so a second call would shift them again by the same amounts.
void UICommonUIManager::BindCoolTimeControls()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    const auto Bind = [pkUI](const char* pcName, std::int16_t sMove, NiRefPtr<UIObjectBase>& spOut)
    {
        UIObjectBase* pkObject = pkUI->FindObject(pcName);
        if (pkObject == nullptr)
            return false;
        spOut = pkObject;
        UIRect kRect = pkObject->GetRect();
        kRect.Offset(sMove, sMove);
        pkObject->SetRect(kRect);
        pkObject->SetScreenRect(kRect);
        // A control of another type is still bound, but its state is left alone.
        if (UIStateImage* pkStates = NiCastTo<UIStateImage>(pkObject))
            pkStates->SetState(0);
        return true;
    };
    // The loading animation is bound only once the use flash is.
    if (Bind("UID_USECOOLTIME", -27, m_spUseFlash))
        Bind("UID_LOADANI", -1, m_spLoading);
}

// The cast checks the type, so a clone that is not a T gives an empty result. The returned pointer
// takes its reference before spClone lets go, which keeps the new object alive.
template <class T> NiRefPtr<T> UICommonUIManager::CloneOf(UIObjectBase* pkObject)
{
    if (pkObject == nullptr)
        return nullptr;
    NiRefPtr<UIObjectBase> spClone;
    pkObject->Clone(spClone);
    return NiCastTo<T>(spClone.Get());
}

// Answers the shared template itself, so a change made through this pointer shows up in later
// clones. The use flash and loading controls are held as plain UI objects and give null when they
// are not animations. Value 4 has no case and gives null.
UIAniStateImage* UICommonUIManager::GetAnimationTemplate(std::int32_t iKind) const
{
    switch (iKind)
    {
    case ANI_COOLTIME:
        return m_spCoolTime;
    case ANI_USE_FLASH:
        return NiCastTo<UIAniStateImage>(m_spUseFlash.Get());
    case ANI_LOADING:
        return NiCastTo<UIAniStateImage>(m_spLoading.Get());
    case ANI_SECOND_COOLTIME:
        return m_spSecondCoolTime;
    case ANI_PRE_ORDER:
        return m_spPreOrder;
    case ANI_TOGGLE:
        return m_spToggle;
    default:
        return nullptr;
    }
}

NiRefPtr<UIAniStateImage> UICommonUIManager::CloneAnimation(std::int32_t iKind) const
{
    return CloneOf<UIAniStateImage>(GetAnimationTemplate(iKind));
}

NiRefPtr<UIStaticImage> UICommonUIManager::CloneIconMask() const
{
    return CloneOf<UIStaticImage>(m_spIconMask);
}

NiRefPtr<UIStaticImage> UICommonUIManager::CloneIconMaskSecond() const
{
    return CloneOf<UIStaticImage>(m_spIconMaskSecond);
}

NiRefPtr<UIStaticImage> UICommonUIManager::CloneIconMask2() const
{
    return CloneOf<UIStaticImage>(m_spIconMask2);
}

NiRefPtr<UIStaticImage> UICommonUIManager::CloneIconMask3() const
{
    return CloneOf<UIStaticImage>(m_spIconMask3);
}

NiRefPtr<UIStaticImage> UICommonUIManager::CloneIconMask4() const
{
    return CloneOf<UIStaticImage>(m_spIconMask4);
}

NiRefPtr<UIStaticImage> UICommonUIManager::CloneIconMask5() const
{
    return CloneOf<UIStaticImage>(m_spIconMask5);
}

NiRefPtr<UIStaticImage> UICommonUIManager::CloneCornerMark() const
{
    return CloneOf<UIStaticImage>(m_spCornerMark);
}

NiRefPtr<UIStaticImage> UICommonUIManager::CloneIconOutline() const
{
    return CloneOf<UIStaticImage>(m_spIconOutline);
}

NiRefPtr<UIStaticImage> UICommonUIManager::CloneBalloonMark() const
{
    return CloneOf<UIStaticImage>(m_spBalloonMark);
}

NiRefPtr<UIStaticImage> UICommonUIManager::CloneSecondBalloonMark() const
{
    return CloneOf<UIStaticImage>(m_spSecondBalloonMark);
}

// Empty when LoadFormPair did not accept the form; the same holds for the next three getters.
NiRefPtr<UIForm> UICommonUIManager::CloneOneBarHead() const
{
    return CloneOf<UIForm>(m_spOneBarHead);
}

NiRefPtr<UIForm> UICommonUIManager::CloneTwoBarHead() const
{
    return CloneOf<UIForm>(m_spTwoBarHead);
}

NiRefPtr<UIForm> UICommonUIManager::CloneHeadBoard() const
{
    return CloneOf<UIForm>(m_spHeadBoard);
}

NiRefPtr<UIForm> UICommonUIManager::CloneHeadBoardIcon() const
{
    return CloneOf<UIForm>(m_spHeadBoardIcon);
}

NiRefPtr<UIStaticImage> UICommonUIManager::CloneEmoticon(std::int32_t iIndex) const
{
    // Uses find, because a lookup must not add an empty entry for an unknown index.
    const auto kIt = m_kEmoticons.find(iIndex);
    return kIt != m_kEmoticons.end() ? CloneOf<UIStaticImage>(kIt->second) : nullptr;
}

// Balloon windows are copied by their own Clone and not by CloneOf, so the result is a plain
// pointer without reference counting.
UIExplainWindow* UICommonUIManager::CloneNpcBalloon() const
{
    return m_pkNpcBalloon != nullptr ? m_pkNpcBalloon->Clone() : nullptr;
}

UIExplainWindow* UICommonUIManager::CloneChatBalloon() const
{
    return m_pkChatBalloon != nullptr ? m_pkChatBalloon->Clone() : nullptr;
}
