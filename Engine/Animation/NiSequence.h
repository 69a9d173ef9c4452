// NiSequence and NiSequenceStreamHelper: the two older forms of an animation clip, read from old animation files
// only to be turned into controller sequences.
//
// An NiSequence pairs object names with the controllers that animate those objects and holds the clip's text keys.
// The oldest files (before 4.1.0.3) have no NiSequence: their root is an NiSequenceStreamHelper whose extra data
// (the text keys, then one object name per controller) and controller chain carry the clip; LegacySequenceFromHelper
// turns such a root into an NiSequence. The Legacy* functions answer null when there is no sequence. Main thread.
#pragma once

#include "NiObject.h"
#include "NiObjectNET.h"
#include "NiRefPtr.h"
#include "NiTArray.h"
#include "NiTextKeyExtraData.h"
#include "NiTimeController.h"

#include <cstdint>

class NiObjectStream;

class NiSequence : public NiObject
{
    NiDeclareTypeRecord(NiSequence, NiObject)

public:
    explicit NiSequence(const char* pcName = nullptr, std::uint16_t usSize = 12, std::uint16_t usGrowBy = 12);
    ~NiSequence() override;

    const char* GetName() const { return m_pcName; }
    // Frees the old name and keeps a copy of the text (null leaves no name).
    void SetLegacyName(const char* pcName);
    NiTextKeyExtraData* GetTextKeys() const { return m_spTextKeys; }
    void SetLegacyTextKeys(NiTextKeyExtraData* pkTextKeys) { m_spTextKeys = pkTextKeys; }
    std::uint32_t GetLegacyValue() const { return m_uiLegacyValue; }
    void SetLegacyValue(std::uint32_t uiValue) { m_uiLegacyValue = uiValue; }

    // Appends a copy of the name and a reference to the controller; answers the count before the append, or
    // 0xFFFFFFFF when the arrays are full (65535 pairs).
    std::uint32_t AddNamedController(const char* pcObjectName, NiTimeController* pkController);
    std::uint32_t GetCount() const { return m_kNames.GetSize(); }
    const char* GetObjectNameAt(std::uint32_t uiIndex) const;
    NiTimeController* GetControllerAt(std::uint32_t uiIndex) const;

    // Name, the kept u32, the text-key link, then (object name, controller link) pairs; counts beyond the bytes
    // left fail the load. Saving writes the same layout.
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const override;
    void DropHeldLinks() override;

private:
    char* m_pcName = nullptr;
    NiTArray<char*> m_kNames;
    NiTArray<NiRefPtr<NiTimeController>> m_kControllers;
    NiRefPtr<NiTextKeyExtraData> m_spTextKeys;
    std::uint32_t m_uiLegacyValue = 0;
    // Pairs read but not yet linked.
    std::uint32_t m_uiPendingLinks = 0;
};

// The root object of the oldest animation files; adds nothing to NiObjectNET.
class NiSequenceStreamHelper : public NiObjectNET
{
    NiDeclareTypeRecord(NiSequenceStreamHelper, NiObjectNET)

public:
    NiSequenceStreamHelper() = default;
};

// Files before 4.1.0.3: the top-level NiSequenceStreamHelper at uiIndex made into a sequence (the stream refuses
// files older than 4.2.1.0, so a loaded stream gives null).
NiRefPtr<NiSequence> LegacySequenceFromHelper(NiObjectStream& kStream, std::uint32_t uiIndex, const char* pcName);
// The helper made into a sequence named pcName (or the helper's name): the first text keys of its extra data in
// file order, then each further datum's object name paired with the controller at the same place in its chain
// (a transform controller, taken from the chain; any other pairs with none); the helper loses all its extra data.
NiRefPtr<NiSequence> LegacySequenceFromHelperObject(NiSequenceStreamHelper* pkHelper, const char* pcName);
// Files from 4.1.0.3: the top-level NiSequence at uiIndex (renamed to pcName when given); older files through
// LegacySequenceFromHelper.
NiRefPtr<NiSequence> LegacySequenceFromStream(NiObjectStream& kStream, std::uint32_t uiIndex, const char* pcName);
// The same from a file loaded by a stream of its own; null when the file does not load.
NiRefPtr<NiSequence> LegacySequenceFromFile(const char* pcPath, std::uint32_t uiIndex, const char* pcName);
