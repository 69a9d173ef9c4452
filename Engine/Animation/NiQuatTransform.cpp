#include "NiQuatTransform.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

void NiQuatTransform::ReadFromStream(NiObjectStream& kStream)
{
    kStream.ReadValue(m_kTranslate.x);
    kStream.ReadValue(m_kTranslate.y);
    kStream.ReadValue(m_kTranslate.z);
    kStream.ReadValue(m_kRotate.w);
    kStream.ReadValue(m_kRotate.x);
    kStream.ReadValue(m_kRotate.y);
    kStream.ReadValue(m_kRotate.z);
    kStream.ReadValue(m_fScale);
    if (kStream.GetFileVersion() >= 0x0A01006E)
        return;
    std::uint8_t aucValid[3] = {1, 1, 1};
    for (std::uint8_t& ucValid : aucValid)
        kStream.ReadValue(ucValid);
    if (!aucValid[0])
        m_kTranslate.x = INVALID;
    if (!aucValid[1])
        m_kRotate.x = INVALID;
    if (!aucValid[2])
        m_fScale = INVALID;
}

void NiQuatTransform::WriteToStream(NiObjectStream& kStream) const
{
    kStream.WriteValue(m_kTranslate.x);
    kStream.WriteValue(m_kTranslate.y);
    kStream.WriteValue(m_kTranslate.z);
    kStream.WriteValue(m_kRotate.w);
    kStream.WriteValue(m_kRotate.x);
    kStream.WriteValue(m_kRotate.y);
    kStream.WriteValue(m_kRotate.z);
    kStream.WriteValue(m_fScale);
}

void NiQuatTransform::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    pkStrings->Add(NiDebugHeaderLine("NiQuatTransform"));
    pkStrings->Add(m_kTranslate.GetViewerString("m_kTranslate"));
    pkStrings->Add(m_kRotate.GetViewerString("m_kRotate"));
    pkStrings->Add(NiDebugFloatLine("m_fScale", m_fScale));
}
