// NiTextKeyExtraData: the text keys of an animation clip, named time marks ("start", "end", "morph:" keys and the
// game's event names) in file order; every lookup walks them in that order.
//
// The datum owns its key array; a clone copies it. Main thread.
#pragma once

#include "NiExtraData.h"
#include "NiInternedString.h"

#include <cstdint>

struct NiTextKey
{
    float m_fTime = 0.0f;
    NiInternedString m_kText;
};

class NiTextKeyExtraData : public NiExtraData
{
    NiDeclareTypeRecord(NiTextKeyExtraData, NiExtraData)

public:
    NiTextKeyExtraData() = default;
    ~NiTextKeyExtraData() override;

    std::uint32_t GetNumKeys() const { return m_uiNumKeys; }
    const NiTextKey* GetKeys() const { return m_pkKeys; }
    // Replaces the keys by a copy of uiCount keys.
    void SetKeys(const NiTextKey* pkKeys, std::uint32_t uiCount);

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    // Counts beyond the bytes left fail the load.
    void ReadFromStream(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    void FreeKeys();

    std::uint32_t m_uiNumKeys = 0;
    NiTextKey* m_pkKeys = nullptr;
};
