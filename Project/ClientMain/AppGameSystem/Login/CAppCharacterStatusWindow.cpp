/*
 * Holds the player's own character values and mirrors them into named data items, from which the
 * character window's texts, gauges and bars can be fed. A setter stores the number in a member,
 * then writes the matching item; the eight base statistics and the detail pages wait in one
 * statistics array until RefreshStats or a page change draws them. Requests to the server and game
 * messages leave through an exchangeable services object. Controls are found by name only once the
 * form exists, so BindControls must run after the form is loaded and then applies the point and
 * reset state already held.
 */
#include "CAppCharacterStatusWindow.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AppCharacterTables.h"
#include "AppItemKind.h"
#include "AppItemRules.h"
#include "AppLogOnce.h"
#include "AppObjectDefine.h"
#include "CAppDataItem.h"
#include "CAppDataTable.h"
#include "CAppDataTableManager.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppScalarData.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "UINode.h"
#include "UIObjectBase.h"
#include "UIStateImage.h"

namespace
{
// Before the client installs its services (a library's own test, a tool): the first call says so in the debug log.
class NotInstalledStatusServices final : public CAppStatusWindowServices
{
public:
    void ShowGameMessage(const char*, const char*) override { Missing(); }
    bool IsShowExpOn() override
    {
        Missing();
        return false;
    }
    void OnLevelChanged(int32_t, const char*) override { Missing(); }
    bool SendStatReset() override
    {
        Missing();
        return false;
    }
    bool SendStatPoint(uint8_t) override
    {
        Missing();
        return false;
    }
    // The neutral answer 0 counts as the land world in SetExperienceBars, so without services a
    // land penalty can still show but a sea penalty cannot.
    int32_t GetWorldType() override
    {
        Missing();
        return 0;
    }

private:
    void Missing()
    {
        WriteLogOnce(m_bReported,
                     "status window services are not installed: the character window's requests reach no server");
    }

    bool m_bReported = false;
};

NotInstalledStatusServices s_kNeutralStatusServices;
// Not null at any time: it starts at the neutral object and SetServices puts that back for null,
// so callers use it without a check.
CAppStatusWindowServices* s_pkStatusServices = &s_kNeutralStatusServices;

// One row per data item; m_pcText is the starting text of a string item and null for the numeric
// types.
struct AvatarItem
{
    const char* m_pcName;
    nsDataType m_eType;
    const char* m_pcText;
};

// The setters below find these items by the same name strings, so a renamed or removed row must be
// changed there too. The numbered combo rows are not listed here; CreateDataItems builds their
// names.
const AvatarItem s_akAvatarItems[] = {
    {"DID_AVATAR_IDENTITY", eUINT, nullptr},
    {"DID_AVATAR_NAME", eSTRING, ""},
    {"DID_AVATAR_FEATURE", eUINT, nullptr},
    {"DID_AVATAR_EQUIP", eUINT, nullptr},
    {"DID_AVATAR_RACETYPE", eUINT, nullptr},
    {"DID_AVATAR_ORIGINCLASSTYPE", eUINT, nullptr},
    {"DID_AVATAR_CLASSTYPE", eUINT, nullptr},
    {"DID_AVATAR_SEXTYPE", eUINT, nullptr},
    {"DID_AVATAR_RACETYPESTRING", eSTRING, ""},
    {"DID_AVATAR_CLASSTYPESTRING", eSTRING, ""},
    {"DID_AVATAR_SEXTYPESTRING", eSTRING, ""},
    {"DID_AVATAR_COMBATLEVEL", eUINT, nullptr},
    {"DID_AVATAR_NAVALCOMBATLEVEL", eUINT, nullptr},
    {"DID_AVATAR_COMBATEXP", eUINT, nullptr},
    {"DID_AVATAR_NAVALCOMBATEXP", eUINT, nullptr},
    {"DID_AVATAR_COMBATEXPPERCENT", eFLOAT, nullptr},
    {"DID_AVATAR_NAVALCOMBATEXPPERCENT", eFLOAT, nullptr},
    {"DID_AVATAR_COMBATEXPSTRING", eSTRING, "00.00%"},
    {"DID_AVATAR_NAVALCOMBATEXPSTRING", eSTRING, "00.00%"},
    {"DID_AVATAR_LANDFAMOUS", eUINT, nullptr},
    {"DID_AVATAR_SEAFAMOUS", eUINT, nullptr},
    {"DID_AVATAR_CLASSSTRINGCODE", eSTRING, ""},
    {"DID_AVATAR_LEFTCOMBOTEXT", eSTRING, ""},
    {"DID_AVATAR_RIGHTCOMBOTEXT", eSTRING, ""},
    {"DID_GUILDNAMETEXT", eSTRING, "-"},
    {"DID_AVATAR_STR", eUINT, nullptr},
    {"DID_AVATAR_DEX", eUINT, nullptr},
    {"DID_AVATAR_CON", eUINT, nullptr},
    {"DID_AVATAR_INT", eUINT, nullptr},
    {"DID_AVATAR_WIS", eUINT, nullptr},
    {"DID_AVATAR_VOL", eUINT, nullptr},
    {"DID_AVATAR_LUC", eUINT, nullptr},
    {"DID_AVATAR_BAL", eUINT, nullptr},
    {"DID_AVATAR_REGELEMENTAL", eUINT, nullptr},
    {"DID_AVATAR_REGILLUSION", eUINT, nullptr},
    {"DID_AVATAR_REGHOLY", eUINT, nullptr},
    {"DID_AVATAR_REGDARK", eUINT, nullptr},
    {"DID_AVATAR_STATUSPOINT", eUINT, nullptr},
    {"DID_AVATAR_INITSTATUSPOINT", eUINT, nullptr},
    {"DID_AVATAR_MAXHP", eUINT, nullptr},
    {"DID_AVATAR_MAXACT", eUINT, nullptr},
    {"DID_AVATAR_HP", eUINT, nullptr},
    {"DID_AVATAR_ACT", eUINT, nullptr},
    {"DID_AVATAR_SP", eUINT, nullptr},
    {"DID_AVATAR_HPGAUGESTRING", eSTRING, "0 / 0"},
    {"DID_AVATAR_ACTGAUGESTRING", eSTRING, "0 / 0"},
    {"DID_AVATAR_UITABINDEX", eUINT, nullptr},
};

// The order is fixed: entry i shows m_aiStat[i], and IsResetEnabled compares the class record's
// values in the same order.
const char* const s_apcStatItems[8] = {"DID_AVATAR_STR", "DID_AVATAR_DEX", "DID_AVATAR_CON", "DID_AVATAR_INT",
                                       "DID_AVATAR_WIS", "DID_AVATAR_VOL", "DID_AVATAR_LUC", "DID_AVATAR_BAL"};
// Entry i shows m_aiStat[31 + i], so these four take statistics 31 to 34.
const char* const s_apcResistItems[4] = {"DID_AVATAR_REGELEMENTAL", "DID_AVATAR_REGILLUSION", "DID_AVATAR_REGHOLY",
                                         "DID_AVATAR_REGDARK"};

// Falls back to the key itself when the string table or the entry is absent, so a lost text shows
// up as its key instead of an empty label. The result is null only for a null key.
const char* TextOf(const char* pcKey)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcText = pkTable ? pkTable->GetString(pcKey) : nullptr;
    return pcText ? pcText : pcKey;
}

// Text beyond 63 characters is cut off by snprintf, not written past the buffer.
std::string Format(const char* pcFormat, double dValue)
{
    char acText[64];
    std::snprintf(acText, sizeof acText, pcFormat, dValue);
    return acText;
}

// The experience at which a level ends in the kind's level table; -1 past the table.
double LevelEnd(int32_t iKind, int32_t iLevel)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppDataTable* pkTable = pkTables ? pkTables->GetExpTable(iKind) : nullptr;
    // The level is used directly as the row number, so row 0 holds the end of level 0. The check
    // also keeps the narrowing to uint16_t below from turning a negative level into a valid row.
    if (!pkTable || iLevel < 0 || iLevel >= pkTable->GetRecordCount())
        return -1.0;
    const auto* pkRecord = reinterpret_cast<const CAppExpRecord*>(pkTable->GetRecord(static_cast<uint16_t>(iLevel)));
    return pkRecord ? static_cast<double>(pkRecord->m_iNextLevelExp) : -1.0;
}
} // namespace

// A level change stops the gauge animations.
class CAppCharacterStatusWindow::LevelObserver : public CAppDataObserver
{
public:
    explicit LevelObserver(CAppCharacterStatusWindow& kWindow) : m_kWindow(kWindow) {}
    // The arguments are ignored because both level items have the same effect: the land and the
    // sea gauges are stopped together.
    void OnNotify(int32_t, uint32_t, void*) override { m_kWindow.StopGaugeAnimations(); }

private:
    CAppCharacterStatusWindow& m_kWindow;
};

CAppCharacterStatusWindow::CAppCharacterStatusWindow()
{
    // Registered before anything else, so a GetInstance call made while the items are being
    // created finds this object instead of constructing a second one.
    ms_pkInstance = this;
    // The items must exist before the loop below looks up the two level items; otherwise Find
    // would have nothing to attach the observer to.
    CreateDataItems();
    m_pkLevelObserver = std::make_unique<LevelObserver>(*this);
    for (const char* pcLevel : {"DID_AVATAR_COMBATLEVEL", "DID_AVATAR_NAVALCOMBATLEVEL"})
    {
        if (CAppDataItem* pkItem = m_kItems.Find(pcLevel))
            pkItem->AddObserver(m_pkLevelObserver.get());
    }
}

CAppCharacterStatusWindow::~CAppCharacterStatusWindow()
{
    // The observer is attached to two of the window's items and refers back to the window, so it
    // goes here, in the destructor body, while all members still exist.
    m_pkLevelObserver.reset();
}

CAppCharacterStatusWindow* CAppCharacterStatusWindow::GetInstance()
{
    if (!ms_pkInstance)
        new CAppCharacterStatusWindow();
    return ms_pkInstance;
}

// The object is borrowed, not owned: it must outlive its use here, or be replaced first by passing
// null, which brings the neutral services back.
void CAppCharacterStatusWindow::SetServices(CAppStatusWindowServices* pkServices)
{
    s_pkStatusServices = pkServices ? pkServices : &s_kNeutralStatusServices;
}

void CAppCharacterStatusWindow::CreateDataItems()
{
    for (const AvatarItem& kItem : s_akAvatarItems)
        m_kItems.Add(kItem.m_pcName, kItem.m_eType, kItem.m_pcText);
    // Adds 28 string items: a label (COMBOTEXT) and a value (COMBODB) for rows 1 to 7 of each
    // side, such as DID_AVATAR_COMBODBL1. DrawPage composes the same names, so both places must
    // change together.
    for (const char* pcSide : {"L", "R"})
    {
        for (int32_t i = 1; i <= 7; ++i)
        {
            m_kItems.Add(("DID_AVATAR_COMBODB" + std::string(pcSide) + std::to_string(i)).c_str(), eSTRING, "");
            m_kItems.Add(("DID_AVATAR_COMBOTEXT" + std::string(pcSide) + std::to_string(i)).c_str(), eSTRING, "");
        }
    }
}

// --- Identity ---

void CAppCharacterStatusWindow::SetIdentity(uint32_t uiIdentity)
{
    m_kItems.SetUInt("DID_AVATAR_IDENTITY", uiIdentity);
}

void CAppCharacterStatusWindow::SetName(const char* pcName)
{
    m_kItems.SetText("DID_AVATAR_NAME", pcName ? pcName : "");
}

// The type is checked before the downcast, and a missing item or text gives "". The text belongs
// to the item, so a caller that needs it beyond the next SetName should copy it.
const char* CAppCharacterStatusWindow::GetName() const
{
    const CAppDataItem* pkItem = m_kItems.Find("DID_AVATAR_NAME");
    const char* pcName =
        pkItem && pkItem->IsDataType(eSTRING) ? static_cast<const CAppStringData*>(pkItem)->GetText() : nullptr;
    return pcName ? pcName : "";
}

void CAppCharacterStatusWindow::SetFeature(uint32_t uiFeature)
{
    m_uiFeature = uiFeature;
    m_kItems.SetUInt("DID_AVATAR_FEATURE", uiFeature);
}

void CAppCharacterStatusWindow::SetEquip(uint32_t uiEquip)
{
    m_kItems.SetUInt("DID_AVATAR_EQUIP", uiEquip);
}

void CAppCharacterStatusWindow::SetRaceType(uint32_t uiRace)
{
    // Only the low byte counts: 0x100 becomes 0 and reads as HUMAN, while 0x101 becomes 1 and
    // takes the other text.
    const uint32_t uiByte = uiRace & 0xFF;
    m_kItems.SetUInt("DID_AVATAR_RACETYPE", uiByte);
    m_kItems.SetText("DID_AVATAR_RACETYPESTRING", TextOf(uiByte ? "UNKNOWNE" : "HUMAN"));
}

// An index outside the class table is dropped and the previous class stays. The root class is
// stored as well because IsResetEnabled looks up the base statistics by the root's letter, not by
// the current class.
void CAppCharacterStatusWindow::SetClassType(int32_t iClass)
{
    if (iClass < 0 || iClass >= CLASS_COUNT)
        return;
    m_iClassType = iClass;
    m_iOriginClass = g_akClassInfo[iClass].m_iRoot;
    m_kItems.SetUInt("DID_AVATAR_ORIGINCLASSTYPE", static_cast<uint32_t>(m_iOriginClass));
    m_kItems.SetUInt("DID_AVATAR_CLASSTYPE", static_cast<uint32_t>(iClass));
    m_kItems.SetText("DID_AVATAR_CLASSTYPESTRING", TextOf(g_akClassInfo[iClass].m_pcNameKey));
}

void CAppCharacterStatusWindow::SetSexType(int32_t iSex)
{
    m_iSexType = iSex;
    m_kItems.SetUInt("DID_AVATAR_SEXTYPE", static_cast<uint32_t>(iSex));
    // Another value is stored and written to the number item, but the text keeps what it showed
    // before.
    if (iSex == 0 || iSex == 1)
        m_kItems.SetText("DID_AVATAR_SEXTYPESTRING", TextOf(iSex == 0 ? "MALE" : "FEMALE"));
}

// --- HP and ACT ---

void CAppCharacterStatusWindow::ShowHPGauge()
{
    // Two ints of at most 11 characters each, the separator and the end mark take 26 bytes, so the
    // text always fits.
    char acText[48];
    std::snprintf(acText, sizeof acText, "%d / %d", m_iHP, m_iMaxHP);
    m_kItems.SetText("DID_AVATAR_HPGAUGESTRING", acText);
}

void CAppCharacterStatusWindow::ShowACTGauge()
{
    char acText[48];
    std::snprintf(acText, sizeof acText, "%d / %d", m_iACT, m_iMaxACT);
    m_kItems.SetText("DID_AVATAR_ACTGAUGESTRING", acText);
}

// The shown HP is limited to 0 up to the maximum, while m_iLastHP keeps the number as given for
// SetMaxHP. With a maximum of 100, SetHP(150) shows "100 / 100"; a following SetMaxHP(200) shows
// "150 / 200". The second clamp comes last so that a negative maximum still ends at 0.
void CAppCharacterStatusWindow::SetHP(int32_t iHP)
{
    m_iLastHP = iHP;
    m_iHP = iHP > m_iMaxHP ? m_iMaxHP : iHP;
    m_iHP = m_iHP < 0 ? 0 : m_iHP;
    m_kItems.SetUInt("DID_AVATAR_HP", static_cast<uint32_t>(m_iHP));
    ShowHPGauge();
}

void CAppCharacterStatusWindow::SetMaxHP(int32_t iMax)
{
    // Kept in step with m_iMaxHP because RefreshStats passes m_aiStat[8] back into this method; a
    // stale entry would undo the new maximum there.
    m_aiStat[8] = iMax;
    m_iMaxHP = iMax;
    m_kItems.SetUInt("DID_AVATAR_MAXHP", static_cast<uint32_t>(iMax));
    // A negative maximum becomes 0 here, since the cast alone would turn -1 into a range of
    // 4294967295.
    m_kItems.SetRange("DID_AVATAR_HP", static_cast<uint32_t>(iMax < 0 ? 0 : iMax));
    // The last HP given comes back unclamped: a maximum raised after the HP shows the HP that was sent.
    m_iHP = m_iLastHP;
    m_kItems.SetUInt("DID_AVATAR_HP", static_cast<uint32_t>(m_iHP));
    ShowHPGauge();
}

// Unlike SetHP, the value is taken as given, without a limit to the maximum.
void CAppCharacterStatusWindow::SetACT(int32_t iACT)
{
    m_iACT = iACT;
    m_kItems.SetUInt("DID_AVATAR_ACT", static_cast<uint32_t>(iACT));
    ShowACTGauge();
}

void CAppCharacterStatusWindow::SetMaxACT(int32_t iMax)
{
    m_aiStat[9] = iMax;
    m_iMaxACT = iMax;
    m_kItems.SetUInt("DID_AVATAR_MAXACT", static_cast<uint32_t>(iMax));
    m_kItems.SetRange("DID_AVATAR_ACT", static_cast<uint32_t>(iMax < 0 ? 0 : iMax));
    // Sends the unchanged ACT through its setter again so that the gauge text picks up the new
    // maximum.
    SetACT(m_iACT);
}

// --- Levels and experience ---

void CAppCharacterStatusWindow::SetLevel(int32_t iKind, uint8_t ucLevel)
{
    if (iKind != 0 && iKind != 1)
        return;
    // Stored before the item is written and the service is called, so code that runs from either
    // already reads the new level. The item write is also what the level observer listens to for
    // stopping the gauge animations.
    m_aucLevel[iKind] = ucLevel;
    m_kItems.SetUInt(iKind == 0 ? "DID_AVATAR_COMBATLEVEL" : "DID_AVATAR_NAVALCOMBATLEVEL", ucLevel);
    s_pkStatusServices->OnLevelChanged(iKind, iKind == 0 ? "levelup_com.nif" : "levelup_seacomland.nif");
}

// Amounts add up in one of two blocks, additive or multiplier, starting from 0 after Reset. An
// effect is taken back by adding its negative; an index outside the table is ignored.
void CAppCharacterStatusWindow::AddStatModifier(bool bMultiplier, int32_t iIndex, float fAmount)
{
    if (iIndex >= 0 && iIndex < STAT_MOD_COUNT)
        m_afStatModifier[bMultiplier ? 1 : 0][iIndex] += fAmount;
}

float CAppCharacterStatusWindow::GetStatModifier(bool bMultiplier, int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < STAT_MOD_COUNT ? m_afStatModifier[bMultiplier ? 1 : 0][iIndex] : 0.0f;
}

// Clears the values of one character so that the next starts from zero.
void CAppCharacterStatusWindow::Reset()
{
    SetName("");
    m_uiFeature = 0;
    for (int32_t iKind = 0; iKind < 2; ++iKind)
    {
        m_aucLevel[iKind] = 0;
        m_auiExperience[iKind] = 0;
    }
    // The level items are written directly and not through SetLevel, so OnLevelChanged is not
    // called and no level-up effect is requested for a reset.
    for (const char* pcItem :
         {"DID_AVATAR_COMBATLEVEL", "DID_AVATAR_NAVALCOMBATLEVEL", "DID_AVATAR_COMBATEXP", "DID_AVATAR_NAVALCOMBATEXP"})
        m_kItems.SetUInt(pcItem, 0);
    for (int32_t& iStat : m_aiStat)
        iStat = 0;
    for (float(&afBlock)[STAT_MOD_COUNT] : m_afStatModifier)
        for (float& fModifier : afBlock)
            fModifier = 0.0f;
    m_iClassType = 0;
    m_iOriginClass = 0;
    m_iSexType = 0;
    m_iLastHP = 0;
    m_iHP = 0;
    m_iMaxHP = 0;
    m_iACT = 0;
    m_iMaxACT = 0;
    m_uiInitStatusPoints = 0;
    // Goes through the setter because this also updates the item and hides the increase buttons.
    SetStatusPoint(0);
    m_fCombatTimer = 0.0f;
}

// 255 marks a kind other than 0 (combat) and 1 (naval); GetExperience answers -1 in the same case.
uint8_t CAppCharacterStatusWindow::GetLevel(int32_t iKind) const
{
    return iKind == 0 || iKind == 1 ? m_aucLevel[iKind] : 255;
}

double CAppCharacterStatusWindow::GetExperience(int32_t iKind) const
{
    return iKind == 0 || iKind == 1 ? static_cast<double>(m_auiExperience[iKind]) : -1.0;
}

// A level begins where the one before it ends, and level 0 begins at 0. For level 3 the bounds are
// therefore the ends stored in rows 2 and 3.
float CAppCharacterStatusWindow::Percent(double dExperience, int32_t iKind, uint8_t ucLevel)
{
    return Percent(dExperience, ucLevel == 0 ? 0.0 : LevelEnd(iKind, ucLevel - 1), LevelEnd(iKind, ucLevel));
}

float CAppCharacterStatusWindow::Percent(double dExperience, double dStart, double dEnd)
{
    // Zero experience counts as an empty bar at every level; without this, a level above 0 would
    // give a negative share.
    if (dExperience == 0.0)
        return 0.0f;
    // A level past the table, or one without width, has no share to show.
    if (dEnd < 0.0 || dStart < 0.0 || dEnd == dStart)
        return 0.0f;
    const float fSpan = static_cast<float>(dEnd - dStart);
    const float fEarned = static_cast<float>(dExperience - dStart);
    // With a level from 1000 to 3000 and 1500 experience, the span is 2000 and the earned part
    // 500, so 100 / (2000 / 500) gives 25. Experience of 500 gives -25, which SetExperience shows
    // in red. The zero test avoids dividing by an earned part of 0.
    return fEarned == 0.0f ? 0.0f : 100.0f / (fSpan / fEarned);
}

void CAppCharacterStatusWindow::SetExperience(int32_t iKind, double dExperience)
{
    if (iKind != 0 && iKind != 1)
        return;
    // The gain must be taken before the stored value is replaced. A loss or an unchanged value
    // gives no message.
    const double dGained = dExperience - static_cast<double>(m_auiExperience[iKind]);
    if (dGained > 0.0 && s_pkStatusServices->IsShowExpOn())
        s_pkStatusServices->ShowGameMessage(iKind == 0 ? "COMBATEXP_GET" : "NAVALCOMBATEXP_GET",
                                            std::to_string(static_cast<int64_t>(dGained)).c_str());
    // Converted by way of int64_t because a negative double cast straight to an unsigned type is
    // undefined; this way it wraps modulo 2^32.
    m_auiExperience[iKind] = static_cast<uint32_t>(static_cast<int64_t>(dExperience));
    m_kItems.SetUInt(iKind == 0 ? "DID_AVATAR_COMBATEXP" : "DID_AVATAR_NAVALCOMBATEXP", m_auiExperience[iKind]);
    // Uses the level held at this moment, so a new level should be set before its experience.
    // SetLevel does not recompute the share.
    const float fPercent = Percent(dExperience, iKind, m_aucLevel[iKind]);
    if (CAppDataItem* pkItem =
            m_kItems.Find(iKind == 0 ? "DID_AVATAR_COMBATEXPPERCENT" : "DID_AVATAR_NAVALCOMBATEXPPERCENT"))
    {
        uint32_t uiBits = 0;
        static_assert(sizeof uiBits == sizeof fPercent);
        // The float item is fed through an integer setter, so the bits are copied rather than the
        // number converted: 50.0f goes in as 0x42480000, not as 50.
        std::memcpy(&uiBits, &fPercent, sizeof uiBits);
        pkItem->SetIntValue(uiBits);
    }
    const float fRed = 1.0f;
    // A negative share drops green and blue to 0 and leaves red text; otherwise all three are 1
    // and the text is white.
    const float fOther = fPercent < 0.0f ? 0.0f : 1.0f;
    m_kItems.SetColoredText(iKind == 0 ? "DID_AVATAR_COMBATEXPSTRING" : "DID_AVATAR_NAVALCOMBATEXPSTRING",
                            Format("%.2f%%", fPercent).c_str(), fRed, fOther, fOther, 1.0f);
}

// --- Statistics ---

void CAppCharacterStatusWindow::SetStat(int32_t iIndex, int32_t iValue)
{
    // The server names the entry: anything outside the table is ignored.
    if (iIndex >= 0 && iIndex < STAT_COUNT)
        m_aiStat[iIndex] = iValue;
}

int32_t CAppCharacterStatusWindow::GetStat(int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < STAT_COUNT ? m_aiStat[iIndex] : 0;
}

void CAppCharacterStatusWindow::SetBaseStats(const uint16_t (&ausStats)[8])
{
    for (int32_t i = 0; i < 8; ++i)
        m_aiStat[i] = ausStats[i];
    RefreshStats();
}

// Run after changing m_aiStat. Entries 8 and 9 go through the maximum setters, which also redraw
// the gauges, and the reset button comes last because it depends on the base statistics.
void CAppCharacterStatusWindow::RefreshStats()
{
    for (int32_t i = 0; i < 8; ++i)
        m_kItems.SetUInt(s_apcStatItems[i], static_cast<uint32_t>(m_aiStat[i]));
    for (int32_t i = 0; i < 4; ++i)
        m_kItems.SetUInt(s_apcResistItems[i], static_cast<uint32_t>(m_aiStat[31 + i]));
    DrawPage(1);
    DrawPage(0);
    SetMaxHP(m_aiStat[8]);
    SetMaxACT(m_aiStat[9]);
    RefreshResetButton();
}

// Gathers the rows of the side's page and then writes them to its items. The side indexes m_aiPage
// unchecked, so callers pass only 0 (left) or 1 (right).
void CAppCharacterStatusWindow::DrawPage(int32_t iSide)
{
    struct Row
    {
        const char* m_pcLabel;
        std::string m_kValue;
    };
    const auto I = [this](int32_t i) { return std::to_string(m_aiStat[i]); };
    const auto Pair = [this](int32_t a, int32_t b)
    { return std::to_string(m_aiStat[a]) + "~" + std::to_string(m_aiStat[b]); };
    // The statistic is in thousandths of a second: 1500 gives "1.50sec". Metres below divides
    // hundredths in the same way, so 350 gives "3.5m".
    const auto Seconds = [this](int32_t i) { return Format("%0.2fsec", static_cast<float>(m_aiStat[i]) / 1000.0f); };
    const auto Metres = [this](int32_t i)
    { return Format("%.1fm", static_cast<float>(static_cast<uint32_t>(m_aiStat[i])) / 100.0f); };
    const char* pcTitle = nullptr;
    std::vector<Row> kRows;
    switch (m_aiPage[iSide])
    {
    case 0:
        pcTitle = "MELEE";
        kRows = {{"PHATTACK", Pair(10, 11)},
                 {"HIT2", I(12)},
                 {"ATTACKSPEED", Seconds(13)},
                 {"CRITICAL", I(15)},
                 {"RANGE", Metres(14)}};
        break;
    case 1:
        pcTitle = "DISTANCEWAY";
        kRows = {{"PHATTACK", Pair(16, 17)},
                 {"HIT2", I(18)},
                 {"ATTACKSPEED", Seconds(19)},
                 {"CRITICAL", I(21)},
                 {"RANGE", Metres(20)}};
        break;
    case 2:
        // The spell page shows the ranged range.
        pcTitle = "SPELL";
        kRows = {{"PHATTACK", Pair(22, 23)}, {"HIT2", I(24)}, {"CRITICAL", I(27)}, {"RANGE", Metres(20)}};
        break;
    case 3:
        pcTitle = "DEF";
        kRows = {{"PHDEFENCE", I(28)}, {"MDEFENSE", I(25)}, {"EVARATE", I(29)}};
        break;
    case 4:
    case 5:
    {
        pcTitle = m_aiPage[iSide] == 4 ? "ELEMENT" : "RESISTANCE";
        // Seven entries follow the first, so page 4 reads 39 to 45 and page 5 reads 47 to 53; the
        // statistics table must reach at least that far.
        const int32_t iFirst = m_aiPage[iSide] == 4 ? 39 : 47;
        const char* const apcLabels[7] = {"PHYSICAL", "POISON", "FIRE", "ICE", "LIGHTNING", "HOLY", "DARK"};
        for (int32_t i = 0; i < 7; ++i)
            kRows.push_back({apcLabels[i], I(iFirst + i)});
        break;
    }
    default:
        return;
    }
    const std::string kSide = iSide == 0 ? "L" : "R";
    m_kItems.SetText(iSide == 0 ? "DID_AVATAR_LEFTCOMBOTEXT" : "DID_AVATAR_RIGHTCOMBOTEXT", TextOf(pcTitle));
    // All seven rows are written, the unused ones with empty text. A change from MELEE with five
    // rows to DEF with three would otherwise leave two old rows standing.
    for (size_t i = 0; i < 7; ++i)
    {
        const bool bRow = i < kRows.size();
        m_kItems.SetText(("DID_AVATAR_COMBOTEXT" + kSide + std::to_string(i + 1)).c_str(),
                         bRow ? TextOf(kRows[i].m_pcLabel) : "");
        m_kItems.SetText(("DID_AVATAR_COMBODB" + kSide + std::to_string(i + 1)).c_str(),
                         bRow ? kRows[i].m_kValue.c_str() : "");
    }
}

void CAppCharacterStatusWindow::CyclePage(int32_t iSide)
{
    if (iSide != 0 && iSide != 1)
        return;
    int32_t iPage = m_aiPage[iSide] + 1;
    // Page 4 is passed over and the end wraps round: 3 goes to 5, and 5 goes to 0. Page 4 can
    // still be chosen through SetPage.
    iPage = iPage > 5 ? 0 : (iPage == 4 ? 5 : iPage);
    m_aiPage[iSide] = iPage;
    DrawPage(iSide);
}

int32_t CAppCharacterStatusWindow::GetPage(int32_t iSide) const
{
    return iSide == 0 || iSide == 1 ? m_aiPage[iSide] : -1;
}

void CAppCharacterStatusWindow::SetPage(int32_t iSide, int32_t iPage)
{
    if ((iSide != 0 && iSide != 1) || iPage < 0 || iPage > 5)
        return;
    m_aiPage[iSide] = iPage;
    DrawPage(iSide);
}

// --- Stat points and resets ---

void CAppCharacterStatusWindow::SetStatusPoint(uint32_t uiPoints)
{
    // Kept in a member as well, so that BindControls can show or hide buttons that did not exist
    // when the points arrived.
    m_uiStatusPoints = uiPoints;
    m_kItems.SetUInt("DID_AVATAR_STATUSPOINT", uiPoints);
    ShowStatButtons(uiPoints != 0);
}

void CAppCharacterStatusWindow::BindControls()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    UINode* pkForm = pkUI ? NiCastTo<UINode>(pkUI->FindObject("UID_CHARINFOACTIONFAMEVIEW")) : nullptr;
    if (!pkForm)
        return;
    struct Button
    {
        const char* m_pcName;
        int32_t m_iExplainType;
    };
    // The order matches the first six statistics, STR to VOL; there is no increase button for LUC
    // and BAL.
    static const Button s_akButtons[6] = {{"UID_STR_INCREASE_BT", 2}, {"UID_DEX_INCREASE_BT", 4},
                                          {"UID_CON_INCREASE_BT", 6}, {"UID_INT_INCREASE_BT", 3},
                                          {"UID_WIS_INCREASE_BT", 5}, {"UID_VOL_INCREASE_BT", 7}};
    for (int32_t i = 0; i < 6; ++i)
    {
        // A button absent from the form leaves an empty pointer, which ShowStatButtons skips.
        m_aspStatButtons[i] = pkForm->FindChildByUID(s_akButtons[i].m_pcName);
        if (m_aspStatButtons[i])
            m_aspStatButtons[i]->SetExplainType(s_akButtons[i].m_iExplainType);
    }
    m_spResetButton = pkForm->FindChildByUID("UID_STATEINITIALIZE_BT");
    ShowStatButtons(m_uiStatusPoints != 0);
    RefreshResetButton();
    // The experience bars that fit the screen show, without a penalty.
    SetExperienceBars(false, UIObjectBase::GetScreenWidth(), true);
}

void CAppCharacterStatusWindow::ShowStatButtons(bool bShow)
{
    m_bStatButtonsShown = bShow;
    for (const NiRefPtr<UIObjectBase>& spButton : m_aspStatButtons)
    {
        if (spButton)
            spButton->SetShow(bShow);
    }
}

void CAppCharacterStatusWindow::RefreshResetButton()
{
    if (m_spResetButton)
        m_spResetButton->SetDisable(!IsResetEnabled());
}

void CAppCharacterStatusWindow::SetInitStatusPoint(uint32_t uiCount)
{
    m_uiInitStatusPoints = uiCount;
    m_kItems.SetUInt("DID_AVATAR_INITSTATUSPOINT", uiCount);
    RefreshResetButton();
}

void CAppCharacterStatusWindow::SetInitStatusPointValue(uint32_t uiCount)
{
    // Only the low 16 bits are kept, so 0x10002 becomes 2; SetInitStatusPoint takes the full
    // number.
    m_uiInitStatusPoints = uiCount & 0xFFFF;
    m_kItems.SetUInt("DID_AVATAR_INITSTATUSPOINT", m_uiInitStatusPoints);
    RefreshResetButton();
}

// A reset needs at least one reset point and a statistic that differs from the root class's base.
// With base STR 10, a STR of 11 enables it; when all eight are equal there is nothing to give
// back. Without a class record the comparison is impossible and the points alone decide.
bool CAppCharacterStatusWindow::IsResetEnabled() const
{
    if (m_uiInitStatusPoints == 0)
        return false;
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const char acCode[2] = {GetClassLetter(m_iOriginClass), '\0'};
    const CAppClassRecord* pkRecord = pkTables ? pkTables->FindClassRecord(acCode) : nullptr;
    if (!pkRecord)
        return true;
    const int32_t aiBase[8] = {pkRecord->m_iSTR, pkRecord->m_iDEX, pkRecord->m_iCON, pkRecord->m_iINT,
                               pkRecord->m_iWIS, pkRecord->m_iVOL, pkRecord->m_iLUC, pkRecord->m_iBAL};
    for (int32_t i = 0; i < 8; ++i)
    {
        if (m_aiStat[i] != aiBase[i])
            return true;
    }
    return false;
}

void CAppCharacterStatusWindow::RequestStatusReset()
{
    // Tests only the reset points, not whether a statistic differs from its base as the button's
    // state does.
    if (m_uiInitStatusPoints != 0)
        s_pkStatusServices->SendStatReset();
    else
        s_pkStatusServices->ShowGameMessage("STATERESETPOINT_NOTHING", nullptr);
}

bool CAppCharacterStatusWindow::RequestStatPoint(int32_t iStat)
{
    // Six statistics can be raised, as many as there are increase buttons. The points are not
    // lowered here; they change when SetStatusPoint is called.
    if (iStat < 0 || iStat > 5)
        return false;
    return s_pkStatusServices->SendStatPoint(static_cast<uint8_t>(iStat));
}

void CAppCharacterStatusWindow::UpdateCombatTimer(float fDelta)
{
    // Exactly 0 means the timer is not running. The end is set to exactly 0 for this test: 0.5
    // less a frame of 0.6 becomes 0, not -0.1.
    if (m_fCombatTimer == 0.0f)
        return;
    m_fCombatTimer -= fDelta;
    if (m_fCombatTimer <= 0.0f)
        m_fCombatTimer = 0.0f;
}

// An unknown code, or missing tables, answers false, while a known item of a category without its
// own rule answers true. The lookup also fills iKind, which decides how the record must be read.
bool CAppCharacterStatusWindow::CanUseItemCode(const char* pcCode) const
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkTables || !pcCode)
        return false;
    int32_t iKind = ITEM_TBL_CNT;
    const CAppTableRecordHead* pkRecord = pkTables->FindItemRecordByCode(pcCode, iKind);
    if (!pkRecord)
        return false;
    const int32_t iCombat = m_aucLevel[0];
    const int32_t iNaval = m_aucLevel[1];
    switch (GetItemCategoryOfKind(iKind))
    {
    case item_cat_equip:
    {
        if (!CanClassUseItem(iKind, pkRecord, m_iClassType))
            return false;
        if (iCombat < GetItemRequiredLevel(iKind, pkRecord) || iNaval < GetItemRequiredSeaLevel(iKind, pkRecord))
            return false;
        const int32_t iGender = GetItemGender(iKind, pkRecord);
        // Only genders 0 and 1 restrict the item to the matching sex; another value fits everyone.
        return (iGender != 0 && iGender != 1) || iGender == m_iSexType;
    }
    case item_cat_ship:
        return iNaval >= GetItemRequiredSeaLevel(iKind, pkRecord);
    case item_cat_accessory:
        return CanClassUseItem(iKind, pkRecord, m_iClassType) && iCombat >= GetItemRequiredLevel(iKind, pkRecord);
    case item_cat_ammo:
        if (iKind == item_tbl_bullet)
            return GetItemLandLevelLimit(iKind, pkRecord) <= iCombat;
        if (iKind == item_tbl_shell)
            return GetItemLandLevelLimit(iKind, pkRecord) <= iNaval;
        return true;
    case item_cat_randombox:
        if (iKind == item_tbl_randombox)
            return GetItemLandLevelLimit(iKind, pkRecord) <= iCombat &&
                   GetItemRequiredSeaLevel(iKind, pkRecord) <= iNaval;
        return true;
    default:
        return true;
    }
}

void CAppCharacterStatusWindow::SetSavePoint(int32_t iPoint, const char* pcCode, const char* pcMapKey)
{
    if (iPoint != 0 && iPoint != 1)
        return;
    // The texts are copied and null becomes "", so the getters can hand out c_str() directly. Such
    // a pointer holds only until the same point is set again.
    m_akSaveCode[iPoint] = pcCode ? pcCode : "";
    m_akSaveMapKey[iPoint] = pcMapKey ? pcMapKey : "";
}

const char* CAppCharacterStatusWindow::GetSavePointCode(int32_t iPoint) const
{
    return iPoint == 0 || iPoint == 1 ? m_akSaveCode[iPoint].c_str() : "";
}

const char* CAppCharacterStatusWindow::GetSavePointMapKey(int32_t iPoint) const
{
    return iPoint == 0 || iPoint == 1 ? m_akSaveMapKey[iPoint].c_str() : "";
}

std::string CAppCharacterStatusWindow::GetSavePointMapName(int32_t iPoint) const
{
    const char* pcKey = GetSavePointMapKey(iPoint);
    const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    const CAppMapInfo* pkMap = nullptr;
    if (pkMaps && pcKey && *pcKey)
    {
        // The key may be a map's name or its code; the name is tried first. When neither matches,
        // or the key is empty, the SAVEPOINT_MSG3 text stands in, and failing that its key.
        pkMap = pkMaps->FindByName(pcKey);
        if (!pkMap)
            pkMap = pkMaps->FindByCode(pcKey);
    }
    if (pkMap)
        return pkMap->GetDisplayName();
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const char* pcText = pkStrings ? pkStrings->GetString("SAVEPOINT_MSG3") : nullptr;
    return pcText ? pcText : "SAVEPOINT_MSG3";
}

// --- Window state ---

void CAppCharacterStatusWindow::SaveOrRestoreWindowState(bool bRestore)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    UIObjectBase* pkForm = pkUI ? pkUI->FindObject("UID_CHARINFOACTIONFAMEVIEW") : nullptr;
    if (!pkForm)
        return;
    CAppDataItem* pkTab = m_kItems.Find("DID_AVATAR_UITABINDEX");
    if (!bRestore)
    {
        m_kSavedWindow.m_sX = pkForm->GetScreenRect().m_sLeft;
        m_kSavedWindow.m_sY = pkForm->GetScreenRect().m_sTop;
        m_kSavedWindow.m_ucShown = pkForm->IsShow() ? 1 : 0;
        // The cast relies on the tab item being listed as eUINT in s_akAvatarItems; a change of
        // type there must be followed here.
        m_kSavedWindow.m_iTabIndex = pkTab ? static_cast<int32_t>(static_cast<CAppUIntData*>(pkTab)->GetUInt()) : 0;
        return;
    }
    pkForm->SetPos(m_kSavedWindow.m_sX, m_kSavedWindow.m_sY);
    if (pkForm->IsShow() != (m_kSavedWindow.m_ucShown != 0))
        pkForm->SetShow(true);
    if (pkTab)
        pkTab->SetIntValue(static_cast<uint32_t>(m_kSavedWindow.m_iTabIndex));
}

// --- Gauges and experience bars ---

void CAppCharacterStatusWindow::StopGaugeAnimations()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (!pkUI)
        return;
    static const char* const s_apcPairs[2][2] = {{"UID_LAND_GAGEBARANIMATION_HP", "UID_LAND_GAGEBARANIMATION_MP"},
                                                 {"UID_SEA_GAGEBARANIMATION_HP", "UID_SEA_GAGEBARANIMATION_MP"}};
    for (const auto& apcPair : s_apcPairs)
    {
        UIAniStateImage* pkHP = NiCastTo<UIAniStateImage>(pkUI->FindObject(apcPair[0]));
        UIAniStateImage* pkMP = NiCastTo<UIAniStateImage>(pkUI->FindObject(apcPair[1]));
        // A pair is handled only when both gauges are found with the right type; otherwise it is
        // left alone and the other pair is still processed.
        if (!pkHP || !pkMP)
            continue;
        for (UIAniStateImage* pkGauge : {pkHP, pkMP})
        {
            pkGauge->Stop();
            pkGauge->SetShow(false);
        }
    }
}

void CAppCharacterStatusWindow::SetExperienceBars(bool bPenalty, int32_t iScreenWidth, bool bForLand)
{
    if (!CAppUIManager::GetInstancePointer())
        return;
    const int32_t iWorld = s_pkStatusServices->GetWorldType();
    // A penalty shows only where the call's side and the world agree: type 0 for land, type 2 for
    // sea. A land penalty reported in world 2 therefore leaves both sides on their normal bars.
    const bool abPenalty[2] = {bPenalty && iWorld == 0 && bForLand, bPenalty && iWorld == 2 && !bForLand};
    struct Bars
    {
        const char* m_apcWide[2];
        const char* m_apcMiddle[2];
        const char* m_apcPlain[2];
        const char* m_apcLevel[2];
    };
    // Land, then sea; each pair is the normal bar and the penalty bar.
    static const Bars s_akBars[2] = {{{"UID_LANDEXP_1600_PROGRESSBAR", "UID_LANDEXP_PENALTY_1600_PROGRESSBAR"},
                                      {"UID_LANDEXP_1280_PROGRESSBAR", "UID_LANDEXP_PENALTY_1280_PROGRESSBAR"},
                                      {"UID_LANDEXP_PROGRESSBAR", "UID_LANDEXP_PENALTY_PROGRESSBAR"},
                                      {"UID_COMBATEXP_BAR", "UID_COMBATEXP_PENALTY_BAR"}},
                                     {{"UID_SEAEXP_1600_PROGRESSBAR", "UID_SEAEXP_PENALTY_1600_PROGRESSBAR"},
                                      {"UID_SEAEXP_1280_PROGRESSBAR", "UID_SEAEXP_PENALTY_1280_PROGRESSBAR"},
                                      {"UID_SEAEXP_PROGRESSBAR", "UID_SEADEXP_PENALTY_PROGRESSBAR"},
                                      {"UID_NAVALCOMBATEXP_BAR", "UID_NAVALCOMBATEXP_PENALTY_BAR"}}};
    for (int32_t iSide = 0; iSide < 2; ++iSide)
    {
        const Bars& kBars = s_akBars[iSide];
        // The widest set that fits is taken: 1366 selects the 1280 bars. Below 1024 there is no
        // screen bar and only the level bars are switched. Bars of the other widths are not
        // touched.
        const char* const* ppcPair = iScreenWidth >= 1600   ? kBars.m_apcWide
                                     : iScreenWidth >= 1280 ? kBars.m_apcMiddle
                                     : iScreenWidth >= 1024 ? kBars.m_apcPlain
                                                            : nullptr;
        // The cast turns the array into the same pointer type as ppcPair; a braced list in a range
        // loop needs one common element type.
        for (const char* const* ppcBars : {ppcPair, static_cast<const char* const*>(kBars.m_apcLevel)})
        {
            if (!ppcBars)
                continue;
            ShowUIByName(ppcBars[0], !abPenalty[iSide]);
            ShowUIByName(ppcBars[1], abPenalty[iSide]);
        }
    }
}
