// CAppAreaNameMessage: the name of the area the player walks into, in large letters near the top of the screen,
// with a second line below it (a discovery text, a PvP warning, or nothing), shown for a fixed time through the
// time-limited object registry ("TimeLimitObjAreaName", replace, not owned), and the area's music. It keeps the
// type of the last area for the systems that tell PvP areas apart.
//
// While a stage loads (not ready) messages queue; FlushPending shows them once the stage is ready. The message
// mode is fixed by the first message: 0 (the second line is always the "DISCOVERYMSG1" text) when it carried
// the discovery flag, 1 (the line depends on the area type) when it came right after SetReady.
//
// An AppSingletonBase singleton, never deleted by the registry; main thread only. An unknown area code leaves
// the texts as they were.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "AppSingletonBase.h"
#include "CAppTimeLimitBaseObject.h"
#include "NiRefPtr.h"

class UIStaticText;

class CAppAreaNameMessage : public AppSingletonBase<CAppAreaNameMessage>, public CAppTimeLimitBaseObject
{
    NiDeclareTypeRecord(CAppAreaNameMessage, CAppTimeLimitBaseObject)

public:
    static constexpr const char* REGISTRY_NAME = "TimeLimitObjAreaName";
    static constexpr float SHOW_SECONDS = 5.0f;
    static constexpr std::uint32_t CODE_SIZE = 12;

    // The area-entry message as it arrives: discovery flag, area type, 12-byte area code.
    struct Entry
    {
        std::uint8_t m_ucDiscovery = 0;
        std::uint8_t m_ucType = 0;
        char m_acCode[CODE_SIZE + 1] = {};
    };

    // The music switch run when a message is shown at once (replaceable for tests; the default plays the area's
    // music through the map-information table).
    using MusicFunction = void (*)(const char* pcAreaCode);

    static CAppAreaNameMessage* GetInstance();
    CAppAreaNameMessage();
    ~CAppAreaNameMessage() override;

    // Shows the message now with its music when ready, else queues it.
    void OnAreaEntered(const Entry& kEntry, float fDuration);
    // False for an area the map table does not know (the texts stay).
    bool Show(const char* pcAreaCode, std::uint8_t ucDiscovery, std::int32_t iType);
    // Every queued message is shown (without music); then ready.
    void FlushPending();
    void SetReady()
    {
        m_bEntered = true;
        m_bReady = true;
    }
    void ClearFlags()
    {
        m_bEntered = false;
        m_bReady = false;
    }
    void SetNotReady() { m_bReady = false; }
    // Whether an area was shown since the stage became ready (it picks the second line's texts); a tutorial
    // position clears it.
    bool IsShown() const { return m_bEntered; }
    void ClearShown() { m_bEntered = false; }
    bool IsReady() const { return m_bReady; }

    std::int32_t GetAreaType() const { return m_iAreaType; }
    const char* GetAreaCodeText() const { return m_kAreaCode.c_str(); }
    std::int32_t GetMessageMode() const { return m_iMode; }
    // The texts last shown (empty before the first message).
    const std::string& GetNameText() const { return m_kName; }
    const std::string& GetSecondLineText() const { return m_kSecondLine; }
    std::size_t GetPendingCount() const { return m_kPending.size(); }
    UIStaticText* GetNameControl() const;
    UIStaticText* GetSecondLineControl() const;

    static void SetMusicFunction(MusicFunction pfnMusic);

    void Draw(NiRenderer* pkRenderer) override;
    bool Update(float fCurrentTime, float fElapsed) override;

private:
    struct Pending
    {
        Entry m_kEntry;
        float m_fDuration = 0.0f;
    };
    void Register(float fDuration);
    // The second line of mode 1 for the type (the previous type still stored).
    std::string SecondLine(std::int32_t iType, const char* pcDisplayName) const;

    float m_fDuration = 0.0f;
    bool m_bEntered = false;
    bool m_bReady = false;
    NiRefPtr<UIStaticText> m_spName;
    NiRefPtr<UIStaticText> m_spSecondLine;
    std::int32_t m_iMode = 0;
    std::int32_t m_iAreaType = 0;
    std::deque<Pending> m_kPending;
    std::string m_kAreaCode;
    std::string m_kName;
    std::string m_kSecondLine;
};
