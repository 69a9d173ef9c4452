// NiBinaryExtraData: extra data holding a block of raw bytes (NiEngineAlloc, owned), null and 0 by default.
//
// Also what an old scene file's plain NiExtraData with a payload loads as. Two data of this class compare by
// size and bytes only (their names take no part). Main thread.
#pragma once

#include "NiExtraData.h"

#include <cstdint>

class NiBinaryExtraData : public NiExtraData
{
    NiDeclareTypeRecord(NiBinaryExtraData, NiExtraData)

public:
    NiBinaryExtraData();
    // Takes ownership of the bytes (from NiEngineAlloc; null when the size is 0).
    NiBinaryExtraData(std::uint32_t uiSize, std::uint8_t* pucData);
    ~NiBinaryExtraData() override;

    std::uint32_t GetSize() const { return m_uiSize; }
    const std::uint8_t* GetValue() const { return m_pucBinaryData; }
    // The held bytes for rewriting in place (GetSize of them); null when empty.
    std::uint8_t* GetWritableValue() { return m_pucBinaryData; }
    // Copies uiSize bytes; false (the datum left empty) without memory.
    bool SetValue(std::uint32_t uiSize, const std::uint8_t* pucData);

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    void FreeData();

    std::uint8_t* m_pucBinaryData;
    std::uint32_t m_uiSize;
};
