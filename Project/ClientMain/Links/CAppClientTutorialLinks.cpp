/*
 * Gives the tutorial system its access to the rest of the client: network, options, texts, images,
 * sounds, quest marks and UI controls. Install registers one static service object with
 * CAppTutorialSystem, whose calls then look up the needed manager or control afresh each time, so
 * no pointer to them is kept between calls. A missing manager or control yields a default answer
 * or no action. BindWindows is a separate step that builds the measuring texts from the help
 * controls, so it has to run once those controls and the default font exist.
 */
#include "CAppClientTutorialLinks.h"

#include <string>

#include "AppItemKind.h"
#include "CAppActMsgProtocolManager.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppEventSound.h"
#include "CAppFontManager.h"
#include "CAppGameOptions.h"
#include "CAppNetworkManager.h"
#include "CAppPathManager.h"
#include "CAppQuestSystem.h"
#include "CAppSoundManager.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "CAppTutorialServices.h"
#include "CAppTutorialSystem.h"
#include "CAppUIManager.h"
#include "NiEngineFile.h"
#include "NiMBCString2D.h"
#include "NiRefString.h"
#include "UIAnimationImage.h"
#include "UIObjectBase.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"

namespace
{
// Shared lookup of the control methods; a null id or a missing UI manager gives null, just as a
// failed search can, so callers need one test only.
UIObjectBase* TutorialControl(const char* pcUID)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI && pcUID ? pkUI->FindObject(pcUID) : nullptr;
}

class TutorialLinks : public CAppTutorialServices
{
public:
    bool SendTutorialState(std::uint8_t ucPair, std::uint32_t uiFirst, std::uint32_t uiSecond) override
    {
        CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
        // The static_cast is unchecked: it relies on the manager registered under FAMILY really
        // being a CAppActMsgProtocolManager. With no network or no such manager the method returns
        // false and nothing is sent.
        auto* pkAct = pkNetwork ? static_cast<CAppActMsgProtocolManager*>(
                                      pkNetwork->GetProtocolManager(CAppActMsgProtocolManager::FAMILY))
                                : nullptr;
        return pkAct && pkAct->SendTutorialAct(ucPair, uiFirst, uiSecond);
    }
    bool IsShowTutorialOn() override
    {
        const CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
        return pkOptions && pkOptions->IsTutorialShown();
    }
    bool IsShowDocumentOn() override
    {
        const CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
        return pkOptions && pkOptions->IsDocumentShown();
    }
    std::string GetString(const char* pcKey) override
    {
        CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
        const char* pcText = pkTable && pcKey ? pkTable->GetString(pcKey) : nullptr;
        // A key without a text is returned as itself, so the gap shows on screen as the key; a
        // null key gives an empty string, because building a std::string from null is undefined.
        return pcText ? pcText : (pcKey ? pcKey : "");
    }
    std::string LocalizeImageName(const char* pcName) override
    {
        if (!g_pkAppPathManager || !pcName)
            return std::string();
        const NiRefString kName = g_pkAppPathManager->GetTutorialFileName(pcName);
        // The text is copied into the returned std::string before kName goes out of scope, so the
        // result does not depend on the NiRefString.
        return kName.GetText() ? kName.GetText() : "";
    }
    bool TutorialImageExists(const char* pcName) override
    {
        return pcName && NiEngineFile::Exists(GetTutorialImagePath(pcName).c_str());
    }
    std::int32_t GetWorldType() override
    {
        const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
        return pkStages ? pkStages->GetWorldType() : 0;
    }
    // A null code returns false with both outputs untouched. An unknown category also returns
    // false, but by then iKind and iCategory have been overwritten, so callers should use them
    // only after true.
    bool GetItemKind(const char* pcItemCode, std::int32_t& iKind, std::int32_t& iCategory) override
    {
        if (!pcItemCode)
            return false;
        iKind = GetItemKindByCode(pcItemCode);
        iCategory = GetItemCategoryOfKind(iKind);
        return iCategory >= 0;
    }
    std::int32_t GetNpcQuestMark(const char* pcTableCode) override
    {
        const CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer();
        if (!pkQuests || !pcTableCode)
            return -1;
        const auto& kMarks = pkQuests->GetNpcMarkMap();
        // Searches with find, which adds no entry to the quest system's map; a code without a mark
        // gives -1, the same answer as having no quest system.
        const auto kFound = kMarks.find(pcTableCode);
        return kFound == kMarks.end() ? -1 : kFound->second;
    }
    std::int32_t GetOriginClassType() override
    {
        const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
        return pkStatus ? pkStatus->GetOriginClassType() : -1;
    }
    void PlayEventSound(const char* pcName) override
    {
        if (CAppEventSound* pkSound = CAppEventSound::GetInstancePointer())
            pkSound->Play(pcName);
    }
    void PlaySound(const char* pcFile) override
    {
        if (CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer())
            pkSound->PlaySound(pcFile);
    }
    bool HasControl(const char* pcUID) override { return TutorialControl(pcUID) != nullptr; }
    bool IsControlShown(const char* pcUID) override
    {
        const UIObjectBase* pkControl = TutorialControl(pcUID);
        return pkControl && pkControl->IsShow();
    }
    void ShowControl(const char* pcUID, bool bShow) override
    {
        if (UIObjectBase* pkControl = TutorialControl(pcUID))
            pkControl->SetShow(bShow);
    }
    void EnableControl(const char* pcUID, bool bEnable) override
    {
        // The control stores the opposite sense, so bEnable true becomes SetDisable(false).
        if (UIObjectBase* pkControl = TutorialControl(pcUID))
            pkControl->SetDisable(!bEnable);
    }
    void SetControlText(const char* pcUID, const char* pcText) override
    {
        // The cast limits this to UIStaticText controls; a control of another type is left alone.
        if (auto* pkText = NiCastTo<UIStaticText>(TutorialControl(pcUID)))
            pkText->SetText(pcText, false);
    }
    void PlayAnimation(const char* pcUID) override
    {
        if (auto* pkAnimation = NiCastTo<UIAnimationImage>(TutorialControl(pcUID)))
            pkAnimation->Play(0);
    }
    void SetImageFile(const char* pcUID, const char* pcPath) override
    {
        auto* pkImage = NiCastTo<UIStaticImage>(TutorialControl(pcUID));
        if (!pkImage || !pcPath)
            return;
        // The image area is taken from the control's present size, starting at 0, 0: a 64 by 48
        // control asks for a 64 by 48 area of the new file. The control must therefore have its
        // final size before the image is set.
        const UIPoint kSize = pkImage->GetSize();
        pkImage->SetImageFile(pcPath, 0, 0, kSize.x, kSize.y);
    }
    std::string GetTutorialImagePath(const char* pcName) override
    {
        if (!g_pkAppPathManager || !pcName)
            return std::string();
        // Joins folder and name without adding a separator, so m_szTutorialPath has to end with
        // one. TutorialImageExists tests this same path.
        return std::string(g_pkAppPathManager->m_szTutorialPath) + pcName;
    }
    std::uint32_t GetVisibleRows(const char* pcUID) override
    {
        const UIObjectBase* pkControl = TutorialControl(pcUID);
        // Rows of the default line height (the lists' rows are 16 pixels high in the demo layouts).
        return pkControl ? std::uint32_t(pkControl->GetSize().y / 16) : 0;
    }
};

TutorialLinks s_kTutorialLinks;

// A measuring text of the default font at a list's size (none without the list or a font).
NiMBCString2D* TutorialMeasure(const char* pcListUID)
{
    const UIObjectBase* pkList = TutorialControl(pcListUID);
    CAppFontManager* pkFonts = CAppFontManager::GetInstancePointer();
    NiMBCFont* pkFont = pkFonts ? pkFonts->GetDefaultFont() : nullptr;
    if (!pkList || !pkFont)
        return nullptr;
    // Returned as a raw new object that nobody owns yet; the caller must put it in an
    // NiMBCString2DPtr at once, as BindWindows does.
    NiMBCString2D* pkMeasure = new NiMBCString2D(pkFont, 0, 0);
    pkMeasure->SetMarkupEnabled(true);
    // The list's size is read once and narrowed to 16 bits; a list resized later needs BindWindows
    // again for the measure to follow.
    pkMeasure->SetMaxExtent(std::uint16_t(pkList->GetSize().x), std::uint16_t(pkList->GetSize().y));
    return pkMeasure;
}
} // namespace

void CAppClientTutorialLinks::Install()
{
    CAppTutorialSystem::SetServices(&s_kTutorialLinks);
}

void CAppClientTutorialLinks::Uninstall()
{
    // Unregisters only if this object is still the one in use, so a later replacement survives.
    if (CAppTutorialSystem::GetServices() == &s_kTutorialLinks)
        CAppTutorialSystem::SetServices(nullptr);
}

void CAppClientTutorialLinks::BindWindows()
{
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
    {
        // Either pointer may be null when its list or the default font is missing, and it is
        // passed on as null. The smart pointers hold the texts through the call and release their
        // references at the end of the block.
        NiMBCString2DPtr spText = TutorialMeasure("UID_SYSTEM_HELP_TEXT");
        NiMBCString2DPtr spImageText = TutorialMeasure("UID_SYSTEM_HELP_TEXTIMG");
        pkTutorial->BindWindows(spText, spImageText);
        // Asks the static object directly, so the option is read even if Install has not run;
        // without game options the icon is told to hide.
        pkTutorial->ShowHelpIcon(s_kTutorialLinks.IsShowDocumentOn());
    }
}
