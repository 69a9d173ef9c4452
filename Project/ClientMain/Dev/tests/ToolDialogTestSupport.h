// Shared pieces of the tool dialog tests: recording answers of the two tool services, the main actor's animation
// list, message boxes caught, and a click or choice sent the way a control tells its dialog.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CAppDataRegistry.h"
#include "CAppScalarData.h"
#include "CAppSequenceEvent.h"
#include "CAppStructData.h"
#include "CAppToolAvatarServices.h"
#include "CAppToolEffectServices.h"
#include "NiTestPicture.h"
#include "Win32Detail.h"
#include "windows.h"

struct ToolBox
{
    std::string m_kText;
    std::string m_kCaption;
};

// The static inside an inline function gives all translation units the same list. It lives as long
// as the program, so boxes from an earlier test remain until someone clears it.
inline std::vector<ToolBox>& ToolBoxes()
{
    static std::vector<ToolBox> s_kBoxes;
    return s_kBoxes;
}

// Has the parameters of MessageBoxA and answers IDOK at once, so the code under test goes on as if
// OK had been pressed. A null text or caption is stored as empty, because a std::string can't be
// built from null.
inline int RecordToolBox(HWND, const char* pcText, const char* pcCaption, UINT)
{
    ToolBoxes().push_back({pcText ? pcText : "", pcCaption ? pcCaption : ""});
    return IDOK;
}

// Queries are answered from the public fields, which a test sets beforehand; commands are appended
// to lists or stored, for the test to read afterwards.
class RecordingToolAvatar : public CAppToolAvatarServices
{
public:
    bool HasAvatar() override { return m_bAvatar; }
    // The table stays owned by this object, so the pointer is good only while the object lives.
    CAppSequenceEventTable* GetAvatarEventTable() override { return m_bAvatar ? m_spTable.get() : nullptr; }
    int32_t GetAvatarSequenceId(int32_t iPosition) override
    {
        // By default position 0 gives 40 and 1 gives 41; anything outside the list, negatives
        // included, gives -1.
        return iPosition >= 0 && size_t(iPosition) < m_kIds.size() ? m_kIds[size_t(iPosition)] : -1;
    }
    float GetAvatarSequenceLength(int32_t) override { return 2.0f; }
    void PlayAvatarSequence(int32_t iSequenceId) override { m_kPlayed.push_back(iSequenceId); }
    void RegisterAvatarTextKey(int32_t, const char* pcKeyName) override { m_kRegistered.push_back(pcKeyName); }
    void SetAvatarActionFlag(bool bFlag) override { m_bActionFlag = bFlag; }
    int32_t GetTargetId() override { return m_iTarget; }
    void QueueCombatResult(int32_t iTargetId, uint8_t ucFlag) override
    {
        // Both lists grow together, so the same index in each belongs to one call.
        m_kCombat.push_back(iTargetId);
        m_kCombatFlags.push_back(ucFlag);
    }
    int32_t GetAvatarCurrentSequence() override { return m_iCurrentSequence; }
    bool GetAvatarResourceRecord(int32_t& iType, uint16_t& usRecord) override
    {
        // The outputs are filled even when the result is false for want of an avatar.
        iType = m_iResourceType;
        usRecord = m_usResourceRecord;
        return m_bAvatar;
    }

    bool m_bAvatar = true;
    std::unique_ptr<CAppSequenceEventTable> m_spTable = std::make_unique<CAppSequenceEventTable>();
    std::vector<int32_t> m_kIds = {40, 41};
    std::vector<int32_t> m_kPlayed;
    std::vector<std::string> m_kRegistered;
    // Starts as true, so a call with false is the one that leaves a trace.
    bool m_bActionFlag = true;
    int32_t m_iTarget = -1;
    std::vector<int32_t> m_kCombat;
    std::vector<uint8_t> m_kCombatFlags;
    int32_t m_iCurrentSequence = -1;
    int32_t m_iResourceType = 0;
    uint16_t m_usResourceRecord = 0;
};

// The effects count as a set of live file names: successful creation adds one, removal takes names
// out, and a test compares what is left. Reloads and similar commands are only counted.
class RecordingToolEffects : public CAppToolEffectServices
{
public:
    bool CreateAvatarDummyEffect(const char* pcFile, int32_t iDummy, bool) override
    {
        // With the default of 59, position 58 creates an effect and 59 fails without recording
        // anything.
        if (iDummy >= m_iAvatarNodes)
            return false;
        m_kLive.push_back(pcFile);
        return true;
    }
    bool HasAvatarShip() override { return m_bShip; }
    bool CreateShipDummyEffect(const char* pcFile, const char* pcDummy, bool) override
    {
        for (const std::string& kNode : m_kShipNodes)
            if (kNode == pcDummy)
            {
                m_kLive.push_back(pcFile);
                return true;
            }
        return false;
    }
    // Packs both flags into one number, enemy in bit 0 and miss in bit 1: an enemy miss is 1 | 2 =
    // 3, a miss that is not the enemy's is 2.
    void CreateFontEffect(bool bEnemy, bool bMiss) override { m_kFonts.push_back(int(bEnemy) | int(bMiss) << 1); }
    void CreateDamageNumber(const char* pcText) override { m_kDamage.push_back(pcText); }
    bool ShowAtAvatarNode(const char* pcNode, const char* pcEffect, const char* pcSound) override
    {
        for (const std::string& kNode : m_kAvatarNodeNames)
            if (kNode == pcNode)
            {
                m_kShown.push_back(std::string(pcNode) + ":" + pcEffect + ":" + pcSound);
                return true;
            }
        return false;
    }
    void RemoveEffectsByName(const char* pcFile) override
    {
        // Drops every live copy of the file, not just the newest one.
        std::erase_if(m_kLive, [&](const std::string& kLive) { return kLive == pcFile; });
    }
    void RemoveAllEffects() override { m_kLive.clear(); }
    void OpenEffectDataTable() override { ++m_iOpened; }
    void ReloadEffectDataTable() override { ++m_iReloaded; }
    void ClearSoundCache() override { ++m_iSoundCleared; }

    int32_t m_iAvatarNodes = 59;
    bool m_bShip = true;
    std::vector<std::string> m_kShipNodes = {"center", "lcannon01"};
    std::vector<std::string> m_kLive;
    std::vector<std::string> m_kAvatarNodeNames = {"center"};
    std::vector<std::string> m_kShown;
    std::vector<int> m_kFonts;
    std::vector<std::string> m_kDamage;
    int m_iOpened = 0;
    int m_iReloaded = 0;
    int m_iSoundCleared = 0;
};

// The main actor's animation list with the given sequence names (positions 0..n-1, ids 40..).
inline CAppStructListData* SetMainActorAnimations(const std::vector<const char*>& kNames)
{
    auto* pkList = static_cast<CAppStructListData*>(
        CAppDataRegistry::GetInstance()->GetOrCreate("DID_MAINACTORANILIST", eSTRUCTLIST));
    // The registry hands back the same list on later calls, so the layout is set only once. The
    // order of the members fixes the indices used below: 0 position, 1 name, 2 sequence id.
    if (!pkList->GetLayout())
    {
        auto* pkLayout = new CAppStructLayout;
        pkLayout->AddMember(eUINT);
        pkLayout->AddMember(eSTRING);
        pkLayout->AddMember(eUINT);
        pkList->SetLayout(pkLayout);
    }
    pkList->RemoveAll();
    for (uint32_t i = 0; i < kNames.size(); ++i)
    {
        CAppStructData* pkRow = pkList->AddStruct();
        pkRow->SetUInt(0, i);
        pkRow->SetString(1, kNames[i]);
        // Matches the default m_kIds of RecordingToolAvatar for the first two rows, 40 and 41; a
        // test with more names has to extend that list itself.
        pkRow->SetUInt(2, 40 + i);
    }
    // Sent after the last row, so whoever reacts finds the complete list.
    pkList->Notify(0, 0, nullptr);
    return pkList;
}

// WM_COMMAND carries the control id in the low word and the notification code in the high word.
// SendMessage returns only after the dialog has handled it, so results can be checked right away.
inline void ClickTool(HWND hDlg, int iControl, WORD uiCode = BN_CLICKED)
{
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(iControl, uiCode), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, iControl)));
}

// Setting a selection by message doesn't make the control notify its parent, so the change notice
// is sent by hand afterwards. The first letter of the class name, L for ListBox, decides which
// message family applies.
inline void ChooseTool(HWND hDlg, int iControl, int iEntry)
{
    char acClass[16] = {};
    GetClassNameA(GetDlgItem(hDlg, iControl), acClass, sizeof(acClass));
    const bool bList = acClass[0] == 'L';
    SendDlgItemMessageA(hDlg, iControl, bList ? LB_SETCURSEL : CB_SETCURSEL, WPARAM(iEntry), 0);
    ClickTool(hDlg, iControl, 1); // CBN_SELCHANGE / LBN_SELCHANGE
}

inline std::string ToolText(HWND hDlg, int iControl)
{
    char acText[260] = {};
    GetDlgItemTextA(hDlg, iControl, acText, sizeof(acText));
    return acText;
}

// The text messages carry no buffer size, so entries must be shorter than 260 bytes. An error
// count of -1 skips the loop and gives an empty list.
inline std::vector<std::string> ToolEntries(HWND hDlg, int iControl)
{
    char acClass[16] = {};
    GetClassNameA(GetDlgItem(hDlg, iControl), acClass, sizeof(acClass));
    const bool bList = acClass[0] == 'L';
    std::vector<std::string> kEntries;
    const LRESULT lCount = SendDlgItemMessageA(hDlg, iControl, bList ? LB_GETCOUNT : CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < lCount; ++i)
    {
        char acText[260] = {};
        SendDlgItemMessageA(hDlg, iControl, bList ? LB_GETTEXT : CB_GETLBTEXT, WPARAM(i),
                            reinterpret_cast<LPARAM>(acText));
        kEntries.push_back(acText);
    }
    return kEntries;
}

// The dialog's client area as the dialog layer draws it, once its pending messages ran (shown first).
inline NiTestPicture CaptureToolDialog(HWND hDlg)
{
    ShowWindow(hDlg, SW_SHOW);
    MSG kMsg;
    // The inner loop empties the queue for all windows of this thread; further passes pick up
    // messages that arrive after it ran dry.
    for (int i = 0; i < 8; ++i)
        while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&kMsg);
    RECT kClient = {};
    HDC hDc = GetClientRect(hDlg, &kClient) ? GetDC(hDlg) : nullptr;
    // Covers both a failed GetClientRect and a failed GetDC; the caller gets a default picture.
    if (!hDc)
        return NiTestPicture();
    // A client rectangle starts at 0,0, so right and bottom are the width and height.
    NiTestPicture kPicture(uint32_t(kClient.right), uint32_t(kClient.bottom));
    for (int32_t iY = 0; iY < kClient.bottom; ++iY)
        for (int32_t iX = 0; iX < kClient.right; ++iX)
        {
            const COLORREF uiPixel = GetPixel(hDc, iX, iY);
            // COLORREF keeps red in its lowest byte, while the picture gets red on top: pure red
            // turns from 0x0000FF into 0xFF0000.
            kPicture.Set(uint32_t(iX), uint32_t(iY),
                         (uint32_t(GetRValue(uiPixel)) << 16) | (uint32_t(GetGValue(uiPixel)) << 8) |
                             GetBValue(uiPixel));
        }
    ReleaseDC(hDlg, hDc);
    return kPicture;
}
