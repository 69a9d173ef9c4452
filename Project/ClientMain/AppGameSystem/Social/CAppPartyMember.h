// CAppPartyMember: one other member of the local player's party: a copy of the 68-byte member record the server
// sent (id, offline flag, UTF-16 name, class, face, ready flag) and the member's live state: map, position,
// aboard flag, land and sea levels, HP and MP rates, ship appearance, buffs and party-battle readiness. It also
// holds what the member's mini view shows: which bars are visible (HP and MP on land; MP and ship durability on a
// sea map or aboard, where the HP rate fills the durability bar), the level text of the shown slot and the buff
// icons (at most ten, one per buff group: a newer buff of a group replaces the older one and goes last).
//
// The mini view is a panel cloned from the party's template form (AttachPanel): its children "Name", "Level",
// "HPRate", "MPRate", "DurRate", "CharFace", "ShipFace", "BossImage", "PartyBattleOk", "BUF", "DEBUF" and
// "PartyMenu" follow the state above; the panel sits in UI layer 4 until the member is deleted. A panel without
// some child simply leaves that part out.
//
// Owned by the party system's member map. Map types, buff records and face pictures come through
// CAppPartyMemberServices (SetServices; without it every map counts as land, no buff has an icon and no face is
// shown). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "NiRefPtr.h"

class CAppIconListData;
class CAppPartyMemberServices;
class UIForm;

class CAppPartyMember
{
public:
    static constexpr std::uint32_t RECORD_SIZE = 68;
    static constexpr std::uint32_t MAX_BUFF_ICONS = 10;
    static constexpr std::int32_t SEA_MAP_TYPE = 3;
    static constexpr std::uint32_t APPEARANCE_CODES = 13;
    // The UI layer the panels stand in.
    static constexpr std::int32_t PANEL_LAYER = 4;

    struct Buff
    {
        std::uint8_t m_ucActType = 0;
        std::uint16_t m_usIndex = 0;
    };

    // The record is copied whole (RECORD_SIZE bytes).
    explicit CAppPartyMember(const std::uint8_t* pucRecord);
    // The panel leaves UI layer 4.
    ~CAppPartyMember();
    CAppPartyMember(const CAppPartyMember&) = delete;
    CAppPartyMember& operator=(const CAppPartyMember&) = delete;

    static void SetServices(CAppPartyMemberServices* pkServices);
    static CAppPartyMemberServices* GetServices();

    std::uint32_t GetMemberID() const;
    // The faces' "CID_SETTARGET" links take the new id.
    void SetMemberID(std::uint32_t uiID);
    bool IsOffline() const { return m_aucRecord[4] != 0; }
    // The name as multi-byte text.
    const std::string& GetName() const { return m_kName; }
    void SetName(const std::string& kName);
    std::uint8_t GetClass() const { return m_aucRecord[63]; }
    std::uint8_t GetFace() const { return m_aucRecord[64]; }
    const std::uint8_t* GetRecord() const { return m_aucRecord; }
    // The class and face the mini view's face picture is chosen by; the picture is loaded when its file exists.
    void UpdateFaces(std::uint8_t ucClass, std::uint8_t ucFace);

    void SetMap(const std::string& kMapCode);
    const std::string& GetMapCode() const { return m_kMapCode; }
    void SetPosition(float fX, float fY, float fZ);
    const float* GetPosition() const { return m_afPosition; }
    void SetAboard(bool bAboard);
    bool IsAboard() const { return m_bAboard; }
    void SetHPRate(float fRate);
    float GetHPRate() const { return m_fHPRate; }
    void SetMPRate(float fRate);
    float GetMPRate() const { return m_fMPRate; }
    void SetLevel(std::uint32_t uiSlot, std::uint8_t ucLevel);
    std::uint8_t GetLevel(std::uint32_t uiSlot) const { return uiSlot < 2 ? m_aucLevels[uiSlot] : 0; }
    void ShowLevel(std::uint32_t uiSlot);
    void SetAppearance(const std::uint16_t* pusCodes);
    const std::uint16_t* GetAppearance() const { return m_ausAppearance; }
    void SetBattleReady(std::uint8_t ucReady);
    bool IsBattleReady() const { return m_ucReady != 0; }
    // Log-on and log-off: the offline flag; the ready mark is hidden while logged off.
    void SetOnline(bool bOnline);
    void SetLeaderMark(bool bShow);
    bool IsLeaderMarkShown() const { return m_bLeaderMark; }

    void AddBuff(const Buff& kBuff);
    void RemoveBuff(const Buff& kBuff);
    // Every buff record deleted; the icons are left as they are (the callers empty or refill them).
    void DeleteAllBuffs() { m_kBuffs.clear(); }
    const std::vector<Buff>& GetBuffs() const { return m_kBuffs; }

    // What the mini view shows.
    bool IsHPBarShown() const { return m_bHPBar; }
    bool IsMPBarShown() const { return m_bMPBar; }
    bool IsDurabilityBarShown() const { return m_bDurBar; }
    // The bars' values (0 to 1.0 ranges of the server's rates as they came).
    float GetHPBarValue() const { return m_fHPBar; }
    float GetDurabilityBarValue() const { return m_fDurBar; }
    const std::string& GetLevelText() const { return m_kLevelText; }
    // The icon sets of the buff icons, in slot order.
    const std::vector<std::string>& GetBuffIcons() const { return m_kBuffIcons; }
    bool IsReadyMarkShown() const { return m_bReadyMark; }

    // The mini view. The panel (a clone of the template) gets the member's name, faces with "CID_SETTARGET" and
    // the member id, ready state, bars and icon lists, is shown and added to UI layer 4.
    void AttachPanel(UIForm* pkPanel);
    UIForm* GetPanel() const { return m_spPanel; }
    // Shown: also back into UI layer 4 when a clearing of that layer took it out.
    void ShowPanel(bool bShow);
    // The panel moved to (x, y) on the screen.
    void SetPanelPosition(std::int16_t sX, std::int16_t sY);
    // Whether the screen point lies in the rectangle of "CharFace" or "PartyMenu".
    bool HitTest(std::int16_t sX, std::int16_t sY) const;
    // The face picture file last loaded into "CharFace" (empty: none).
    const std::string& GetFaceFile() const { return m_kFaceFile; }

private:
    bool AtSea() const;
    void RebuildIcons();
    // The panel's children follow the state (nothing without a panel).
    void SyncPanel();
    // The buff icon list follows the icon sets; the debuff list empties with an empty buff list.
    void SyncIcons();
    void LoadFace();
    void LinkFaces();

    std::uint8_t m_aucRecord[RECORD_SIZE] = {};
    std::string m_kName;
    std::string m_kMapCode;
    float m_afPosition[3] = {};
    bool m_bAboard = false;
    std::uint8_t m_aucLevels[2] = {};
    float m_fHPRate = 0.0f;
    float m_fMPRate = 0.0f;
    std::uint16_t m_ausAppearance[APPEARANCE_CODES];
    std::vector<Buff> m_kBuffs;
    std::uint8_t m_ucReady = 0;
    bool m_bLeaderMark = false;
    bool m_bReadyMark = true;
    bool m_bHPBar = true;
    bool m_bMPBar = true;
    bool m_bDurBar = false;
    float m_fHPBar = 0.0f;
    float m_fDurBar = 0.0f;
    std::string m_kLevelText;
    std::vector<std::string> m_kBuffIcons;
    std::string m_kFaceFile;
    NiRefPtr<UIForm> m_spPanel;
    std::unique_ptr<CAppIconListData> m_pkBuffList;
    std::unique_ptr<CAppIconListData> m_pkDebuffList;
};
