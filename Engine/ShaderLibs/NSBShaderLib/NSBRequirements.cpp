/*
 * Reads and writes the requirements as a flat list of fields, in the same order both ways. Loading
 * skips fields that the file's version did not have yet; saving writes all of them, which fits the
 * version 0x00010011 that NSBShader::SaveBinary puts in the header.
 */
#include "NSBRequirements.h"

#include "NSBBinaryIO.h"

using namespace NSBBinaryIO;

bool NSBRequirements::LoadBinary(NiByteStream& kStream)
{
    std::uint32_t uiVersion = GetReadVersion();
    if (!ReadU32(kStream, m_uiPSVersion) || !ReadU32(kStream, m_uiVSVersion) || !ReadU32(kStream, m_uiUserVersion) ||
        !ReadU32(kStream, m_uiPlatformFlags) || !ReadBool(kStream, m_bUsesNiRenderState) ||
        !ReadBool(kStream, m_bUsesNiLightState) || !ReadU32(kStream, m_uiBonesPerPartition) ||
        !ReadU32(kStream, m_uiBoneMatrixRegisters) || !ReadU32(kStream, m_uiBoneCalcMethod) ||
        !ReadU32(kStream, m_uiBinormalTangentMethod))
        return false;
    // Although added to the format later, this field comes before the software vertex processing
    // flags. An older file leaves the member as it was, 0xFFFF in a new object.
    if (uiVersion >= 0x00010011 && !ReadU32(kStream, m_uiBinormalTangentUVSource))
        return false;
    // Files before 0x00010007 end here, and both flags keep their values, false in a new object.
    if (uiVersion >= 0x00010007)
        return ReadBool(kStream, m_bSoftwareVPFallback) && ReadBool(kStream, m_bSoftwareVPRequired);
    return true;
}

bool NSBRequirements::SaveBinary(NiByteStream& kStream) const
{
    return WriteU32(kStream, m_uiPSVersion) && WriteU32(kStream, m_uiVSVersion) && WriteU32(kStream, m_uiUserVersion) &&
           WriteU32(kStream, m_uiPlatformFlags) && WriteBool(kStream, m_bUsesNiRenderState) &&
           WriteBool(kStream, m_bUsesNiLightState) && WriteU32(kStream, m_uiBonesPerPartition) &&
           WriteU32(kStream, m_uiBoneMatrixRegisters) && WriteU32(kStream, m_uiBoneCalcMethod) &&
           WriteU32(kStream, m_uiBinormalTangentMethod) && WriteU32(kStream, m_uiBinormalTangentUVSource) &&
           WriteBool(kStream, m_bSoftwareVPFallback) && WriteBool(kStream, m_bSoftwareVPRequired);
}
