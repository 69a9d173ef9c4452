/*
 * Supplies what the property kinds share: the change counters, running the controllers, the legacy
 * flags word and the text of enumeration values.
 */
#include "NiProperty.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"
#include "NiTimeController.h"

std::uint32_t NiProperty::ms_uiGlobalRevision = 0;
std::uint32_t NiProperty::ms_uiEpoch = 0;

NiProperty::NiProperty() = default;

NiProperty::~NiProperty() = default;

void NiProperty::Update(float fTime)
{
    // Each controller is held while it runs: an update may take it out of the chain.
    for (NiRefPtr<NiTimeController> spControl = GetControllers(); spControl; spControl = spControl->GetNext())
        spControl->Update(fTime);
}

void NiProperty::ReadFromStream(NiObjectStream& kStream)
{
    NiObjectNET::ReadFromStream(kStream);
    // Old files hold this word between the named-object part and the kind's own data. It stays on
    // the stream for the derived ReadFromStream, which must use it before another property's read
    // replaces it.
    if (kStream.GetFileVersion() <= LEGACY_FLAGS_LAST_VERSION)
        kStream.ReadValue(kStream.m_usPropertyLegacyFlags);
}

void NiProperty::WriteToStream(NiObjectStream& kStream)
{
    NiObjectNET::WriteToStream(kStream);
}

void NiProperty::AddEnumLine(NiTArray<char*>* pkStrings, const char* pcLabel, unsigned int uiValue,
                             const char* const* ppcTexts, unsigned int uiCount)
{
    // The bound check keeps a stray flag value from indexing past the texts.
    pkStrings->Add(NiDebugTextLine(pcLabel, uiValue < uiCount ? ppcTexts[uiValue] : "UNKNOWN!!!"));
}
