// NiStringPalette: the shared character buffer in which files of the middle versions store the target-id strings
// of controller sequences, each named by its offset into the buffer.
//
// Clones share the palette. TextAt never reads past the used length. Main thread.
#pragma once

#include "NiObject.h"

#include <cstdint>

class NiStringPalette : public NiObject
{
    NiDeclareTypeRecord(NiStringPalette, NiObject)

public:
    NiStringPalette() = default;
    ~NiStringPalette() override;

    // Appends a zero-terminated copy of the text (the buffer grows to exactly the used length) and answers its
    // offset; 0xFFFFFFFF without memory.
    std::uint32_t AddString(const char* pcText);
    // The text at the offset; null for an offset at or past the used length or a text that runs to the end of the
    // used bytes without a terminator.
    const char* TextAt(std::uint32_t uiOffset) const;
    std::uint32_t GetAllocatedSize() const { return m_uiAllocatedSize; }
    std::uint32_t GetUsedLength() const { return m_uiUsedLength; }

    // The palette is shared by its users: a clone is the palette itself.
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    // A used length past the buffer fails the load.
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    char* m_pcBuffer = nullptr;
    std::uint32_t m_uiAllocatedSize = 0;
    std::uint32_t m_uiUsedLength = 0;
};
