/*
 * Carries one stage's settings from the stream to Direct3D: LoadBinary fills the members and
 * SetupTextureStage copies them into an NiD3DTexStage together with two state groups. Both groups
 * are optional, and a null or empty one means there is nothing to set. LoadBinary and SaveBinary
 * must list the fields in the same order, since the reader tells them apart by position.
 */
#include "NSBTextureStage.h"

#include "NSBBinaryIO.h"
#include "NiD3DStageStateSet.h"
#include "NiD3DTexStage.h"

#include <cstring>

using namespace NSBBinaryIO;

NSBTextureStage::NSBTextureStage()
{
    static const float s_afIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // m_afTransform has no initializer of its own, so without this a new stage would carry
    // undefined floats.
    SetTextureTransformation(s_afIdentity);
}

void NSBTextureStage::SetTextureTransformation(const float* pfSixteen)
{
    // Copies 64 bytes, so the source must be non-null and hold all sixteen floats.
    std::memcpy(m_afTransform, pfSixteen, sizeof(m_afTransform));
}

NSBStateGroup* NSBTextureStage::GetTextureStageGroup(bool bCreate)
{
    if (!m_pkTextureStageGroup && bCreate)
        m_pkTextureStageGroup = std::make_unique<NSBStateGroup>();
    return m_pkTextureStageGroup.get();
}

NSBStateGroup* NSBTextureStage::GetSamplerStageGroup(bool bCreate)
{
    if (!m_pkSamplerStageGroup && bCreate)
        m_pkSamplerStageGroup = std::make_unique<NSBStateGroup>();
    return m_pkSamplerStageGroup.get();
}

bool NSBTextureStage::SetupTextureStage(NiD3DTexStage& kStage) const
{
    kStage.SetStage(m_uiStage);
    kStage.SetTextureMap(m_uiTextureFlags);
    kStage.SetTextureTransformFlags(m_uiTextureTransformFlags, GetGlobalName());
    kStage.SetObjectTextureMap(m_usObjTextureFlags);
    NiD3DStageStateSet* pkSet = kStage.GetStageStateSet();
    // Empty groups are filtered out here because the group's Setup methods return false for them,
    // which would fail the whole stage. A missing state set matters only when there are states to
    // put in it.
    bool bStages = m_pkTextureStageGroup && m_pkTextureStageGroup->GetStateCount() > 0;
    bool bSamplers = m_pkSamplerStageGroup && m_pkSamplerStageGroup->GetStateCount() > 0;
    if ((bStages || bSamplers) && !pkSet)
        return false;
    if (bStages && !m_pkTextureStageGroup->SetupTextureStageGroup(*pkSet))
        return false;
    if (bSamplers && !m_pkSamplerStageGroup->SetupTextureSamplerGroup(*pkSet))
        return false;
    D3DMATRIX kMatrix;
    std::memcpy(&kMatrix, m_afTransform, sizeof(m_afTransform));
    kStage.SetTextureTransformation(kMatrix);
    return true;
}

bool NSBTextureStage::LoadBinary(NiByteStream& kStream)
{
    if (!ReadString(kStream, m_kName) || !ReadU32(kStream, m_uiStage) || !ReadU32(kStream, m_uiTextureFlags) ||
        !NSBStateGroup::LoadOptional(kStream, m_pkTextureStageGroup) ||
        !NSBStateGroup::LoadOptional(kStream, m_pkSamplerStageGroup) || !ReadBool(kStream, m_bUseTextureTransform) ||
        !ReadFloats(kStream, m_afTransform, 16) || !ReadU32(kStream, m_uiTextureTransformFlags) ||
        !ReadString(kStream, m_kGlobalName))
        return false;
    // Cleared first so that a stage read from a file before 0x00010009, which has no such field,
    // does not keep an earlier value.
    m_usObjTextureFlags = 0;
    if (GetReadVersion() >= 0x00010009)
    {
        std::uint32_t uiFlags = 0;
        if (!ReadU32(kStream, uiFlags))
            return false;
        // The field takes 32 bits in the stream but the low 16 are kept: 0x00010602 becomes
        // 0x0602.
        m_usObjTextureFlags = std::uint16_t(uiFlags & 0xFFFF);
    }
    return true;
}

bool NSBTextureStage::SaveBinary(NiByteStream& kStream) const
{
    // The object-texture flags are always written, so the result reads back correctly only as
    // version 0x00010009 or later.
    return WriteString(kStream, m_kName) && WriteU32(kStream, m_uiStage) && WriteU32(kStream, m_uiTextureFlags) &&
           NSBStateGroup::SaveOptional(kStream, m_pkTextureStageGroup) &&
           NSBStateGroup::SaveOptional(kStream, m_pkSamplerStageGroup) && WriteBool(kStream, m_bUseTextureTransform) &&
           WriteFloats(kStream, m_afTransform, 16) && WriteU32(kStream, m_uiTextureTransformFlags) &&
           WriteString(kStream, m_kGlobalName) && WriteU32(kStream, m_usObjTextureFlags);
}
