// NiFloatController: the older controller form that owns float keys (an NiFloatData) instead of an interpolator.
// Abstract; its subclasses evaluate the keys in their own update. Files of that form are converted after loading
// where a current form exists. Main thread.
#pragma once

#include "NiFloatData.h"
#include "NiTimeController.h"

class NiFloatController : public NiTimeController
{
    NiDeclareTypeRecord(NiFloatController, NiTimeController)

public:
    NiFloatData* GetFloatData() const { return m_spFloatKeys; }
    void SetFloatData(NiFloatData* pkData)
    {
        m_spFloatKeys = pkData;
        m_uiKeyHint = 0;
    }
    // The key array of the data (null and 0 without data).
    NiTimedKey* GetKeys(std::uint32_t& uiCount, std::uint32_t& uiKind, std::uint8_t& ucSize) const;

    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    NiFloatController() = default;
    void CopyFloatMembers(NiFloatController* pkClone, NiCloningProcess& kCloning);

    std::uint32_t m_uiKeyHint = 0;
    NiRefPtr<NiFloatData> m_spFloatKeys;
};
