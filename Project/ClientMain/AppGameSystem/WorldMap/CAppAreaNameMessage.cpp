/*
 * Turns an area entry into two centred lines of text and keeps them on screen for a given time.
 * OnAreaEntered queues entries until the stage is ready; after that it calls Show to fill the text
 * controls, Register to enter this object in the time-limit registry, and the music function.
 * FlushPending sends the queued entries through Show and Register. Update compares the elapsed
 * time with the duration stored by Register, and its result says whether the message is still due.
 */
#include "CAppAreaNameMessage.h"

#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppScreenTextFont.h"
#include "CAppStringTable.h"
#include "CAppTimeLimitObjectManager.h"
#include "UIStaticText.h"

namespace
{
void PlayAreaMusic(const char* pcAreaCode)
{
    if (CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer())
        pkMaps->PlayAreaBgm(pcAreaCode);
}

// Never null: SetMusicFunction replaces a null with the default, so OnAreaEntered calls it without
// a check.
CAppAreaNameMessage::MusicFunction s_pfnAreaMusic = &PlayAreaMusic;

// Without a string table the key itself is returned and shown as the text.
const char* FormatAreaLine(const char* pcKey, const char* pcDisplayName)
{
    CAppStringTable* pkStrings = CAppStringTable::Get();
    return pkStrings ? pkStrings->FormatString(pcKey, pcDisplayName) : pcKey;
}
} // namespace

CAppAreaNameMessage* CAppAreaNameMessage::GetInstance()
{
    // The constructor stores the new object in ms_pkInstance, so later calls return the same one.
    return ms_pkInstance ? ms_pkInstance : new CAppAreaNameMessage;
}

CAppAreaNameMessage::CAppAreaNameMessage()
{
    ms_pkInstance = this;
}

CAppAreaNameMessage::~CAppAreaNameMessage()
{
    ClearFlags();
    // The registry only drops this object: make sure it no longer holds it.
    if (CAppTimeLimitObjectManager* pkManager = CAppTimeLimitObjectManager::GetInstancePointer())
        if (pkManager->FindByName(REGISTRY_NAME) == this)
            pkManager->RemoveByName(REGISTRY_NAME);
}

void CAppAreaNameMessage::SetMusicFunction(MusicFunction pfnMusic)
{
    s_pfnAreaMusic = pfnMusic ? pfnMusic : &PlayAreaMusic;
}

UIStaticText* CAppAreaNameMessage::GetNameControl() const
{
    return m_spName;
}

UIStaticText* CAppAreaNameMessage::GetSecondLineControl() const
{
    return m_spSecondLine;
}

// The duration is kept here and not given to the registry, because Update decides when the time is
// over. The replace policy lets a new message take the place of one still registered under the
// name.
void CAppAreaNameMessage::Register(float fDuration)
{
    m_fDuration = fDuration;
    CAppTimeLimitObjectManager::GetInstance()->Add(this, REGISTRY_NAME, CAppTimeLimitObjectManager::POLICY_REPLACE,
                                                   false);
}

void CAppAreaNameMessage::OnAreaEntered(const Entry& kEntry, float fDuration)
{
    if (!m_bReady)
    {
        // The entry is copied with its duration, so the caller's message need not outlive this
        // call.
        m_kPending.push_back({kEntry, fDuration});
        return;
    }
    Show(kEntry.m_acCode, kEntry.m_ucDiscovery, kEntry.m_ucType);
    Register(fDuration);
    s_pfnAreaMusic(kEntry.m_acCode);
}

// All queued entries write to the same two controls, so the last known area is the one left
// visible. Unlike SetReady, this makes the object ready without setting m_bEntered.
void CAppAreaNameMessage::FlushPending()
{
    std::deque<Pending> kPending;
    // Taking the queue out first leaves m_kPending empty while the messages are shown.
    kPending.swap(m_kPending);
    for (const Pending& kMessage : kPending)
    {
        Show(kMessage.m_kEntry.m_acCode, kMessage.m_kEntry.m_ucDiscovery, kMessage.m_kEntry.m_ucType);
        Register(kMessage.m_fDuration);
    }
    m_bReady = true;
}

// Must run before Show stores the new type, since types 5 and 6 look at the area being left: going
// from type 6 to type 5 gives "DISCOVERYMSG3", from any other type "DISCOVERYMSG2". A type without
// a case gives an empty line.
std::string CAppAreaNameMessage::SecondLine(std::int32_t iType, const char* pcDisplayName) const
{
    const char* pcKey = nullptr;
    switch (iType)
    {
    case 1:
    case 2:
    case 3:
        // Types 1 to 3 get a line only while m_bEntered is set, which means for the first area
        // shown after SetReady.
        pcKey = m_bEntered ? "DISCOVERYMSG2" : nullptr;
        break;
    case 5:
        pcKey = m_iAreaType == 6 ? "DISCOVERYMSG3" : "DISCOVERYMSG2";
        break;
    case 6:
        pcKey = m_iAreaType == 7 ? "DISCOVERYMSG4" : "DISCOVERYMSG2";
        break;
    case 7:
        pcKey = "DISCOVERYMSG2";
        break;
    case 8:
    case 11:
        pcKey = "DISCOVERMSG_PK_SYSTEM_02";
        break;
    case 9:
        pcKey = "DISCOVERMSG_PK_SYSTEM_01";
        break;
    default:
        break;
    }
    return pcKey ? FormatAreaLine(pcKey, pcDisplayName) : "";
}

bool CAppAreaNameMessage::Show(const char* pcAreaCode, std::uint8_t ucDiscovery, std::int32_t iType)
{
    if (!m_spName)
    {
        m_spName = new UIStaticText;
        m_spSecondLine = new UIStaticText;
        m_spName->SetTextAlign(UIObjectBase::ALIGN_CENTER, UIObjectBase::ALIGN_CENTER);
        m_spSecondLine->SetTextAlign(UIObjectBase::ALIGN_CENTER, UIObjectBase::ALIGN_CENTER);
        // Runs only when the controls are first created, so the mode holds for the life of the
        // object. It becomes 1 only without the discovery flag and with m_bEntered set.
        m_iMode = ucDiscovery ? 0 : (m_bEntered ? 1 : 0);
    }
    // The fonts (and their sizes, which place the lines) are read for every message.
    const std::int32_t iNameSize = AppApplyScreenTextFont(*m_spName, "AREANAME_FONT", "FONT_NAME", "FONT_SIZE");
    const std::int32_t iLineSize =
        AppApplyScreenTextFont(*m_spSecondLine, "AREANAME_FONT", "ORBITFONT_NAME", "ORBITFONT_SIZE");

    CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    const CAppMapInfo* pkArea = pkMaps && pcAreaCode ? pkMaps->FindByCode(pcAreaCode) : nullptr;
    // Also covers a null code. The controls, their fonts and the mode are already set at this
    // point; texts, area type and m_bEntered stay as they were.
    if (!pkArea)
        return false;
    const char* pcDisplayName = pkArea->GetDisplayName();
    m_kName = pcDisplayName;
    if (m_iMode == 0)
        m_kSecondLine = FormatAreaLine("DISCOVERYMSG1", pcDisplayName);
    else
    {
        m_kSecondLine = SecondLine(iType, pcDisplayName);
        // Stored after SecondLine has used the previous value, and only in mode 1; in mode 0 it
        // stays 0.
        m_iAreaType = iType;
    }

    const std::int16_t sWidth = UIObjectBase::GetScreenWidth();
    UIRect kRect;
    kRect.Set(0, 0, sWidth, static_cast<std::int16_t>(iNameSize + 2));
    m_spName->SetRect(kRect);
    m_spName->SetAlign(UIObjectBase::ALIGN_CENTER, UIObjectBase::ALIGN_CENTER);
    m_spName->SetAlignOffsetY(-300);
    kRect.Set(0, 0, sWidth, static_cast<std::int16_t>(iLineSize + 2));
    m_spSecondLine->SetRect(kRect);
    m_spSecondLine->SetAlign(UIObjectBase::ALIGN_CENTER, UIObjectBase::ALIGN_CENTER);
    // Places the second line one name size lower than the name: with a size of 40 the offsets are
    // -300 and -260.
    m_spSecondLine->SetAlignOffsetY(static_cast<std::int16_t>(iNameSize - 300));
    m_spName->SetText(m_kName.c_str(), true);
    m_spSecondLine->SetText(m_kSecondLine.c_str(), true);
    m_spName->UpdateRect();
    m_spSecondLine->UpdateRect();

    // Cleared only after SecondLine has read it, so the next area counts as a later one.
    m_bEntered = false;
    m_kAreaCode = pcAreaCode;
    return true;
}

bool CAppAreaNameMessage::Update(float fCurrentTime, float fElapsed)
{
    if (!m_spName || !m_spSecondLine)
        return false;
    m_spName->Update(fCurrentTime, fElapsed);
    m_spSecondLine->Update(fCurrentTime, fElapsed);
    // A message started at 10 with a duration of 5 stays alive up to and including 15.
    return fCurrentTime - GetStartTime() <= m_fDuration;
}

void CAppAreaNameMessage::Draw(NiRenderer* pkRenderer)
{
    if (m_spName)
        m_spName->Draw(pkRenderer);
    if (m_spSecondLine)
        m_spSecondLine->Draw(pkRenderer);
}
