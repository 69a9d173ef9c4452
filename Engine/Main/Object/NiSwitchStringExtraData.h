// NiSwitchStringExtraData: extra data holding an array of texts (as NiStringsExtraData) and the index of the
// current one (-1 for none).
//
// Streams the texts, then the index. Two data of this class compare by their texts and index only (their names
// take no part); a clone keeps the index only when it names an entry, else its index is -1. Main thread.
#pragma once

#include "NiExtraData.h"

#include <cstdint>

class NiSwitchStringExtraData : public NiExtraData
{
    NiDeclareTypeRecord(NiSwitchStringExtraData, NiExtraData)

public:
    NiSwitchStringExtraData();
    ~NiSwitchStringExtraData() override;

    std::uint32_t GetSize() const { return m_uiSize; }
    char* const* GetValue() const { return m_ppcValue; }
    // Copies the count's texts (null entries stay null); false (the datum left empty) without memory.
    bool SetArray(std::uint32_t uiSize, const char* const* ppcValues);
    std::int32_t GetIndex() const { return m_iIndex; }
    void SetIndex(std::int32_t iIndex) { m_iIndex = iIndex; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    std::uint32_t m_uiSize;
    char** m_ppcValue;
    std::int32_t m_iIndex;
};
