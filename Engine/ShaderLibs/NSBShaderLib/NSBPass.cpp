/*
 * Gives access to the parts of a shader pass, making them on demand, and reads and writes the pass
 * as one fixed sequence of stream fields. A part that nobody asked to create stays null and goes
 * to its SaveOptional as null. Loading depends on the file version that NSBShader::LoadFile sets
 * before any pass is read, while saving knows just the newest layout. LoadBinary and SaveBinary
 * must therefore keep the same field order.
 */
#include "NSBPass.h"

#include "NSBBinaryIO.h"

using namespace NSBBinaryIO;

NSBStateGroup* NSBPass::GetRenderStateGroup(bool bCreate)
{
    if (!m_pkRenderStateGroup && bCreate)
        m_pkRenderStateGroup = std::make_unique<NSBStateGroup>();
    return m_pkRenderStateGroup.get();
}

// Program type 1 marks a pixel map and 0 a vertex map; it is set only at creation, so an existing
// map comes back unchanged.
NSBConstantMap* NSBPass::GetPixelConstantMap(bool bCreate)
{
    if (!m_spPixelConstantMap && bCreate)
    {
        m_spPixelConstantMap = new NSBConstantMap;
        m_spPixelConstantMap->SetProgramType(1);
    }
    return m_spPixelConstantMap;
}

NSBConstantMap* NSBPass::GetVertexConstantMap(bool bCreate)
{
    if (!m_spVertexConstantMap && bCreate)
    {
        m_spVertexConstantMap = new NSBConstantMap;
        m_spVertexConstantMap->SetProgramType(0);
    }
    return m_spVertexConstantMap;
}

// Later growth of the array moves just the owning pointers, so a returned stage pointer stays
// valid until its slot is replaced or cleared.
NSBTextureStage* NSBPass::GetStage(std::uint32_t uiIndex, bool bCreate)
{
    if (uiIndex < m_kStages.size() && m_kStages[uiIndex])
        return m_kStages[uiIndex].get();
    if (!bCreate)
        return nullptr;
    if (m_kStages.size() <= uiIndex)
        m_kStages.resize(std::size_t(uiIndex) + 1);
    // On an empty pass GetStage(2, true) makes stages 0, 1 and 2; stages already present are kept.
    for (std::uint32_t ui = 0; ui <= uiIndex; ++ui)
    {
        if (!m_kStages[ui])
        {
            m_kStages[ui] = std::make_unique<NSBTextureStage>();
            m_kStages[ui]->SetStage(ui);
        }
    }
    return m_kStages[uiIndex].get();
}

bool NSBPass::LoadProgram(NiByteStream& kStream, Program& kProgram, bool bPixel)
{
    std::uint32_t uiVersion = GetReadVersion();
    // Clears names left from an earlier load, since the older layouts do not fill every field.
    kProgram = Program();
    if (uiVersion == 0x00010001)
    {
        if (!ReadString(kStream, kProgram.m_kFile))
            return false;
        kProgram.m_kFile2 = kProgram.m_kFile;
        // In this layout a pixel program ends after its file name; a vertex program goes on with
        // entry point and target.
        return bPixel || (ReadString(kStream, kProgram.m_kEntryPoint) && ReadString(kStream, kProgram.m_kTarget));
    }
    if (uiVersion < 0x00010008)
    {
        // These layouts start with two strings that are not kept but must be read to reach the
        // file name; m_kFile2 stays empty.
        std::string kDiscard;
        return ReadString(kStream, kDiscard) && ReadString(kStream, kDiscard) &&
               ReadString(kStream, kProgram.m_kFile) && ReadString(kStream, kProgram.m_kEntryPoint) &&
               ReadString(kStream, kProgram.m_kTarget);
    }
    return ReadString(kStream, kProgram.m_kFile) && ReadString(kStream, kProgram.m_kFile2) &&
           ReadString(kStream, kProgram.m_kEntryPoint) && ReadString(kStream, kProgram.m_kTarget);
}

bool NSBPass::SaveProgram(NiByteStream& kStream, const Program& kProgram)
{
    return WriteString(kStream, kProgram.m_kFile) && WriteString(kStream, kProgram.m_kFile2) &&
           WriteString(kStream, kProgram.m_kEntryPoint) && WriteString(kStream, kProgram.m_kTarget);
}

bool NSBPass::LoadBinary(NiByteStream& kStream)
{
    std::uint32_t uiCount = 0;
    if (!ReadString(kStream, m_kName) || !NSBUserDefinedDataSet::LoadOptional(kStream, m_spUserData) ||
        !NSBStateGroup::LoadOptional(kStream, m_pkRenderStateGroup) || !LoadProgram(kStream, m_kPixelProgram, true) ||
        !NSBConstantMap::LoadOptional(kStream, m_spPixelConstantMap) ||
        !LoadProgram(kStream, m_kVertexProgram, false) ||
        !NSBConstantMap::LoadOptional(kStream, m_spVertexConstantMap) || !ReadBool(kStream, m_bSoftwareVP) ||
        !ReadCount(kStream, uiCount, 60))
        return false;
    // Stages of an earlier load go only after the fields before them were read; a failure further
    // up leaves them in place.
    m_kStages.clear();
    m_kStages.resize(uiCount);
    for (std::uint32_t ui = 0; ui < uiCount; ++ui)
    {
        m_kStages[ui] = std::make_unique<NSBTextureStage>();
        if (!m_kStages[ui]->LoadBinary(kStream))
            return false;
    }
    return true;
}

bool NSBPass::SaveBinary(NiByteStream& kStream) const
{
    std::uint32_t uiCount = 0;
    // Empty slots are not written, so the count must leave them out: three slots with an empty
    // middle one give 2, and the reader puts those stages in slots 0 and 1.
    for (const auto& pkStage : m_kStages)
        uiCount += pkStage ? 1 : 0;
    if (!WriteString(kStream, m_kName) || !NSBUserDefinedDataSet::SaveOptional(kStream, m_spUserData) ||
        !NSBStateGroup::SaveOptional(kStream, m_pkRenderStateGroup) || !SaveProgram(kStream, m_kPixelProgram) ||
        !NSBConstantMap::SaveOptional(kStream, m_spPixelConstantMap) || !SaveProgram(kStream, m_kVertexProgram) ||
        !NSBConstantMap::SaveOptional(kStream, m_spVertexConstantMap) || !WriteBool(kStream, m_bSoftwareVP) ||
        !WriteU32(kStream, uiCount))
        return false;
    for (const auto& pkStage : m_kStages)
    {
        if (pkStage && !pkStage->SaveBinary(kStream))
            return false;
    }
    return true;
}
