// NiStringsExtraData: extra data holding an array of texts, each its own NiEngineAlloc block (entries may be
// null); empty by default.
//
// Files store the count and each text as a u32 length and its characters (length 0: a null entry). Two data of
// this class compare by count and entry by entry only (their names take no part); a clone copies every text.
// The static helpers serve NiSwitchStringExtraData as well. Main thread.
#pragma once

#include "NiExtraData.h"

#include <cstdint>

class NiStringsExtraData : public NiExtraData
{
    NiDeclareTypeRecord(NiStringsExtraData, NiExtraData)

public:
    NiStringsExtraData();
    ~NiStringsExtraData() override;

    std::uint32_t GetSize() const { return m_uiSize; }
    // The entries (null without any); an entry may be null.
    char* const* GetValue() const { return m_ppcValue; }
    // Copies the count's texts (null entries stay null); false (the datum left empty) without memory.
    bool SetArray(std::uint32_t uiSize, const char* const* ppcValues);

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // --- Owned text arrays ---
    // A copy of uiSize texts in new blocks (null for a count of 0, or without memory: then false).
    static bool CopyTexts(std::uint32_t uiSize, const char* const* ppcSource, char**& ppcCopy);
    // Frees every text, then the array.
    static void FreeTexts(std::uint32_t uiSize, char** ppcTexts);
    // Reads a u32 count and that many texts; on a malformed count nothing is kept.
    static void ReadTexts(NiObjectStream& kStream, std::uint32_t& uiSize, char**& ppcTexts);
    static void WriteTexts(NiObjectStream& kStream, std::uint32_t uiSize, const char* const* ppcTexts);
    // Same count and, entry by entry, both null or equal texts.
    static bool TextsEqual(std::uint32_t uiSize, const char* const* ppcA, std::uint32_t uiOtherSize,
                           const char* const* ppcB);
    // "m_uiSize" and one "m_ppcValue[i]" line per entry.
    static void AddTextLines(NiTArray<char*>* pkStrings, std::uint32_t uiSize, const char* const* ppcTexts);

private:
    std::uint32_t m_uiSize;
    char** m_ppcValue;
};
