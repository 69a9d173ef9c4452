// Fuzzes the tutorial tables: the first byte chooses the full table (even) or the basic table (odd), the rest is
// the file ("Tutorial_<region>.dat"). Whatever loaded then meets a fixed run of events of every class, a level
// and map rebuild, reading every new document, paging the tutorial view and the help tree of both tabs; the
// read and new sets must stay within their eight words (ASan) and every message carries a pair 0-3.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CAppTutorialServices.h"
#include "CAppTutorialSystem.h"

namespace
{
class FuzzTutorialServices : public CAppTutorialServices
{
public:
    bool SendTutorialState(std::uint8_t ucPair, std::uint32_t, std::uint32_t) override
    {
        if (ucPair > 3)
            __builtin_trap();
        return true;
    }
    bool IsShowTutorialOn() override { return true; }
    bool IsShowDocumentOn() override { return m_bDocuments; }
    std::string GetString(const char* pcKey) override { return pcKey; }
    std::string LocalizeImageName(const char* pcName) override { return pcName; }
    bool TutorialImageExists(const char* pcName) override { return pcName[0] == 't'; }
    std::int32_t GetWorldType() override { return 0; }
    bool GetItemKind(const char*, std::int32_t& iKind, std::int32_t& iCategory) override
    {
        iKind = 26;
        iCategory = 3;
        return true;
    }
    std::int32_t GetNpcQuestMark(const char*) override { return 0; }
    std::int32_t GetOriginClassType() override { return 1; }
    void PlayEventSound(const char*) override {}
    void PlaySound(const char*) override {}
    bool HasControl(const char*) override { return true; }
    bool IsControlShown(const char*) override { return false; }
    void ShowControl(const char*, bool) override {}
    void EnableControl(const char*, bool) override {}
    void SetControlText(const char*, const char*) override {}
    void PlayAnimation(const char*) override {}
    void SetImageFile(const char*, const char*) override {}
    std::string GetTutorialImagePath(const char* pcName) override { return pcName; }
    std::uint32_t GetVisibleRows(const char*) override { return 4; }

    bool m_bDocuments = true;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    if (uiSize < 1)
        return 0;
    FuzzTutorialServices kServices;
    kServices.m_bDocuments = (pucData[0] & 2) == 0;
    CAppTutorialSystem::SetServices(&kServices);
    CAppTutorialSystem* pkSystem = CAppTutorialSystem::GetInstance();
    pkSystem->LoadFromMemory(pucData + 1, uiSize - 1, (pucData[0] & 1) != 0);
    pkSystem->BindWindows(nullptr, nullptr);
    for (std::uint8_t ucLevel : {1, 5, 99})
    {
        pkSystem->RebuildEligible(ucLevel, std::uint8_t(ucLevel / 2));
        pkSystem->SetPortalUsed();
        pkSystem->OnMapEntered(ucLevel % 3, "map_001", true);
        pkSystem->OnLevelEvent(ucLevel, 0);
        pkSystem->OnTargetEvent(2, "me001");
        for (std::int32_t iSub = -1; iSub < 12; ++iSub)
        {
            pkSystem->OnCommunityEvent(iSub);
            pkSystem->OnBattleEvent(iSub);
            pkSystem->OnQuestEvent(iSub);
            pkSystem->OnShipEvent(iSub);
            pkSystem->OnSkillEvent(iSub);
            pkSystem->OnUIEvent(iSub, "UID_CHARINVENVIEW");
            pkSystem->OnItemEvent(iSub, "sb0001");
            pkSystem->OnParameterEvent(iSub, iSub * 10);
        }
    }
    while (!pkSystem->GetNewDocuments().empty())
        pkSystem->ReadFirstNewDocument();
    for (std::int32_t iTab = 0; iTab < 2; ++iTab)
    {
        pkSystem->FillHelpTree(iTab);
        for (std::int32_t iRow = -1; iRow < 6; ++iRow)
            pkSystem->SelectTreeRow(iRow);
    }
    pkSystem->ToggleTutorialView();
    for (int i = 0; i < 4; ++i)
        pkSystem->ShowNextPage();
    pkSystem->ShowPrevPage();
    while (pkSystem->IsTutorialViewShown())
        pkSystem->CloseTutorialView();
    pkSystem->SendClearAll();
    pkSystem->ReleaseWindows();
    CAppTutorialSystem::DestroyInstance();
    CAppTutorialSystem::SetServices(nullptr);
    return 0;
}
