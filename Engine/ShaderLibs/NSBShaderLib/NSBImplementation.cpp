/*
 * Keeps the parts of one shader implementation and moves them to and from a binary stream.
 * Optional parts are made on first request by their getters, and passes sit in a slot array that
 * may have gaps. LoadBinary and SaveBinary must handle the fields in the same order, since the
 * stream is read purely by position. The reference to the last renderer shader is runtime state
 * and is not stored.
 */
#include "NSBImplementation.h"

#include "NSBBinaryIO.h"

#include "NiBinaryShader.h"

using namespace NSBBinaryIO;

NSBImplementation::NSBImplementation() = default;
NSBImplementation::~NSBImplementation() = default;

NiBinaryShader* NSBImplementation::GetLastShader() const
{
    return m_spLastShader;
}

void NSBImplementation::ReleaseLastShader()
{
    // Drops this object's reference, which destroys the shader if it was the last one.
    m_spLastShader = nullptr;
}

NSBRequirements* NSBImplementation::GetRequirements()
{
    // The result is never null, but asking has an effect: from then on HasRequirements is true and
    // SaveBinary writes a requirements block. Ask HasRequirements first when only looking.
    if (!m_pkRequirements)
        m_pkRequirements = std::make_unique<NSBRequirements>();
    return m_pkRequirements.get();
}

NSBStateGroup* NSBImplementation::GetRenderStateGroup(bool bCreate)
{
    if (!m_pkRenderStateGroup && bCreate)
        m_pkRenderStateGroup = std::make_unique<NSBStateGroup>();
    return m_pkRenderStateGroup.get();
}

NSBConstantMap* NSBImplementation::GetPixelConstantMap(bool bCreate)
{
    if (!m_spPixelConstantMap && bCreate)
    {
        m_spPixelConstantMap = new NSBConstantMap;
        // The type is set at creation because NSBConstantMap::BuildD3DMap answers null for a map
        // of another program type. Pixel maps use 1, vertex maps 0.
        m_spPixelConstantMap->SetProgramType(1);
    }
    return m_spPixelConstantMap;
}

NSBConstantMap* NSBImplementation::GetVertexConstantMap(bool bCreate)
{
    if (!m_spVertexConstantMap && bCreate)
    {
        m_spVertexConstantMap = new NSBConstantMap;
        m_spVertexConstantMap->SetProgramType(0);
    }
    return m_spVertexConstantMap;
}

NSBPass* NSBImplementation::GetPass(std::uint32_t uiIndex, bool bCreate)
{
    if (uiIndex < m_kPasses.size() && m_kPasses[uiIndex])
        return m_kPasses[uiIndex].get();
    if (!bCreate)
        return nullptr;
    // Slots skipped by the growth stay null: asking for slot 3 of an empty array gives an array
    // size of 4 but a pass count of 1.
    if (m_kPasses.size() <= uiIndex)
        m_kPasses.resize(std::size_t(uiIndex) + 1);
    m_kPasses[uiIndex] = std::make_unique<NSBPass>();
    return m_kPasses[uiIndex].get();
}

std::uint32_t NSBImplementation::GetPassCount() const
{
    std::uint32_t uiCount = 0;
    for (const auto& pkPass : m_kPasses)
        uiCount += pkPass ? 1 : 0;
    return uiCount;
}

// Stops at the first part that fails and leaves the object partly filled, so after false it should
// not be used. The read version must be set beforehand, as it decides which fields are expected.
bool NSBImplementation::LoadBinary(NiByteStream& kStream)
{
    std::uint32_t uiVersion = GetReadVersion();
    std::uint32_t uiPresent = 0;
    if (!ReadString(kStream, m_kName) || !ReadString(kStream, m_kDescription))
        return false;
    // Streams older than 0x00010005 hold no class name; reading one there would shift every later
    // field.
    if (uiVersion >= 0x00010005 && !ReadString(kStream, m_kClassName))
        return false;
    if (!ReadU32(kStream, m_uiIndex) || !ReadU32(kStream, uiPresent))
        return false;
    // Old requirements are dropped first, so a stream without the block leaves none behind.
    m_pkRequirements.reset();
    if (uiPresent == 1)
    {
        m_pkRequirements = std::make_unique<NSBRequirements>();
        if (!m_pkRequirements->LoadBinary(kStream))
            return false;
    }
    std::uint32_t uiCount = 0;
    if (!NSBUserDefinedDataSet::LoadOptional(kStream, m_spUserData) || !ReadString(kStream, m_kPackingDef) ||
        !NSBStateGroup::LoadOptional(kStream, m_pkRenderStateGroup) ||
        !NSBConstantMap::LoadOptional(kStream, m_spPixelConstantMap) ||
        !NSBConstantMap::LoadOptional(kStream, m_spVertexConstantMap) || !ReadCount(kStream, uiCount, 40))
        return false;
    m_kPasses.clear();
    m_kPasses.resize(uiCount);
    for (std::uint32_t ui = 0; ui < uiCount; ++ui)
    {
        m_kPasses[ui] = std::make_unique<NSBPass>();
        if (!m_kPasses[ui]->LoadBinary(kStream))
            return false;
        // A pass with software vertex processing makes the whole implementation require it,
        // creating the requirements block if the stream had none.
        if (m_kPasses[ui]->GetSoftwareVertexProcessing())
            GetRequirements()->m_bSoftwareVPRequired = true;
    }
    // Streams older than 0x00010007 end before this flag, so it is reset here and read only from
    // newer ones.
    m_bSoftwareVP = false;
    return uiVersion < 0x00010007 || ReadBool(kStream, m_bSoftwareVP);
}

bool NSBImplementation::SaveBinary(NiByteStream& kStream) const
{
    // The class name and the closing flag are written unconditionally, which is the layout
    // LoadBinary expects from version 0x00010007 on.
    if (!WriteString(kStream, m_kName) || !WriteString(kStream, m_kDescription) ||
        !WriteString(kStream, m_kClassName) || !WriteU32(kStream, m_uiIndex) ||
        !WriteU32(kStream, m_pkRequirements ? 1u : 0u) || (m_pkRequirements && !m_pkRequirements->SaveBinary(kStream)))
        return false;
    if (!NSBUserDefinedDataSet::SaveOptional(kStream, m_spUserData) || !WriteString(kStream, m_kPackingDef) ||
        !NSBStateGroup::SaveOptional(kStream, m_pkRenderStateGroup) ||
        !NSBConstantMap::SaveOptional(kStream, m_spPixelConstantMap) ||
        !NSBConstantMap::SaveOptional(kStream, m_spVertexConstantMap) || !WriteU32(kStream, GetPassCount()))
        return false;
    // Empty slots are left out here and in the count written above, so the two agree. Gaps are not
    // kept: passes in slots 0 and 2 load again as 0 and 1.
    for (const auto& pkPass : m_kPasses)
    {
        if (pkPass && !pkPass->SaveBinary(kStream))
            return false;
    }
    return WriteBool(kStream, m_bSoftwareVP);
}
