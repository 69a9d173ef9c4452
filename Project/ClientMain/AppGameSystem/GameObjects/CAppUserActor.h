// CAppUserActor: another player on land: its class information, class record, sex and appearance switches.
// CAppAvatarActor (the local player) derives from it. Main thread, or a loader thread under the global lock.
#pragma once

#include "CAppCallbackActor.h"

struct CAppClassRecord;

struct CAppCharClassInfo
{
    int32_t m_iClass = 0;
    int32_t m_iRootClass = 0;
};

class CAppUserActor : public CAppCallbackActor
{
    NiDeclareTypeRecord(CAppUserActor, CAppCallbackActor)

public:
    static constexpr int32_t APPEARANCE_PARTS = 19;

    explicit CAppUserActor(AppObjectID uiObjectID) : CAppCallbackActor(uiObjectID, obj_tbl_player) {}

    CAppCharClassInfo& GetClassInfo() { return m_kClassInfo; }
    const CAppCharClassInfo& GetClassInfo() const { return m_kClassInfo; }
    void SetClassRecord(const CAppClassRecord* pkRecord) { m_pkClassRecord = pkRecord; }
    const CAppClassRecord* GetClassRecord() const { return m_pkClassRecord; }
    int32_t GetSex() const { return m_iSex; }
    void SetSex(int32_t iSex) { m_iSex = iSex; }

    // Appearance switch of a part 0-18; other indexes are ignored (read as false).
    void SetAppearanceSwitch(int32_t iPart, bool bOn)
    {
        if (iPart >= 0 && iPart < APPEARANCE_PARTS)
            m_abAppearance[iPart] = bOn;
    }
    bool GetAppearanceSwitch(int32_t iPart) const
    {
        return iPart >= 0 && iPart < APPEARANCE_PARTS && m_abAppearance[iPart];
    }
    // Hides or shows the appearance parts 7 to 12 (the weapon parts).
    void HideWeaponParts(bool bHide) { m_bWeaponPartsHidden = bHide; }
    bool AreWeaponPartsHidden() const { return m_bWeaponPartsHidden; }

private:
    CAppCharClassInfo m_kClassInfo;
    const CAppClassRecord* m_pkClassRecord = nullptr;
    int32_t m_iSex = 0;
    bool m_abAppearance[APPEARANCE_PARTS] = {};
    bool m_bWeaponPartsHidden = false;
};
