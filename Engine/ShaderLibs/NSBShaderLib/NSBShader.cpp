/*
 * Holds a shader's packing definitions and implementations and moves the whole shader to and from
 * a binary file. Load opens the file and passes it to LoadBinary, which brackets LoadFile with the
 * shared load state of NSBBinaryIO. LoadFile checks the header, publishes the version for the
 * nested loaders and then reads the parts in the order SaveBinary writes them. Requirements of
 * loaded implementations are folded into the shader's version ranges on the way.
 */
#include "NSBShader.h"

#include "NSBBinaryIO.h"
#include "NiByteStream.h"
#include "NiD3DShaderDescription.h"
#include "NiEngineFile.h"

#include <algorithm>
#include <cstring>

using namespace NSBBinaryIO;

namespace
{
constexpr std::uint32_t FILE_BUFFER_SIZE = 32768;
const std::uint8_t s_aucMagic[4] = {'n', 's', 'b', 0};
} // namespace

// Constructor and destructor are defined here, where NiD3DShaderDescription is a complete type;
// the header only declares it, and releasing the reference held in m_spDescription needs the full
// class.
NSBShader::NSBShader() = default;
NSBShader::~NSBShader() = default;

// The minimums start at 0xFFFFFFFF and the maximums at 0, so the first call sets both ends. Later
// calls can only widen a range: versions 2 and then 3 give 2 to 3.
void NSBShader::AddRequirements(const NSBRequirements& kReq)
{
    m_uiMinPSVersion = std::min(m_uiMinPSVersion, kReq.m_uiPSVersion);
    m_uiMaxPSVersion = std::max(m_uiMaxPSVersion, kReq.m_uiPSVersion);
    m_uiMinVSVersion = std::min(m_uiMinVSVersion, kReq.m_uiVSVersion);
    m_uiMaxVSVersion = std::max(m_uiMaxVSVersion, kReq.m_uiVSVersion);
    m_uiMinUserVersion = std::min(m_uiMinUserVersion, kReq.m_uiUserVersion);
    m_uiMaxUserVersion = std::max(m_uiMaxUserVersion, kReq.m_uiUserVersion);
    m_uiPlatformFlags |= kReq.m_uiPlatformFlags;
}

NSBPackingDef* NSBShader::GetPackingDef(const char* pcName, bool bCreate)
{
    std::string kName = TextFrom(pcName);
    auto kIt = m_kPackingDefs.find(kName);
    if (kIt != m_kPackingDefs.end())
        return kIt->second.get();
    if (!bCreate)
        return nullptr;
    auto& pkDef = m_kPackingDefs[kName];
    pkDef = std::make_unique<NSBPackingDef>(pcName);
    return pkDef.get();
}

NSBImplementation* NSBShader::GetImplementationByName(const char* pcName) const
{
    std::string kName = TextFrom(pcName);
    for (const auto& pkImpl : m_kImplementations)
    {
        if (pkImpl && TextFrom(pkImpl->GetName()) == kName)
            return pkImpl.get();
    }
    return nullptr;
}

NSBImplementation* NSBShader::GetImplementation(std::uint32_t uiIndex) const
{
    return uiIndex < m_kImplementations.size() ? m_kImplementations[uiIndex].get() : nullptr;
}

// The name decides first: if it exists in any slot, that implementation is returned and uiIndex is
// ignored.
NSBImplementation* NSBShader::GetOrCreateImplementation(const char* pcName, bool bCreate, std::uint32_t uiIndex)
{
    NSBImplementation* pkImpl = GetImplementationByName(pcName);
    if (pkImpl || !bCreate)
        return pkImpl;
    // The index comes from the text parser's own count; a slot beyond 16 bits is refused.
    if (uiIndex > 0xFFFF)
        return nullptr;
    if (m_kImplementations.size() <= uiIndex)
        m_kImplementations.resize(std::size_t(uiIndex) + 1);
    // An implementation of another name in this slot is destroyed here, so pointers to it must not
    // be kept across the call.
    m_kImplementations[uiIndex] = std::make_unique<NSBImplementation>();
    pkImpl = m_kImplementations[uiIndex].get();
    pkImpl->SetName(pcName);
    pkImpl->SetIndex(uiIndex);
    return pkImpl;
}

std::uint32_t NSBShader::GetImplementationCount() const
{
    std::uint32_t uiCount = 0;
    for (const auto& pkImpl : m_kImplementations)
        uiCount += pkImpl ? 1 : 0;
    return uiCount;
}

bool NSBShader::Load(const char* pcPath)
{
    NiEngineFile* pkFile = NiEngineFile::Create(pcPath, NiEngineFile::READ_ONLY, FILE_BUFFER_SIZE);
    if (!pkFile)
        return false;
    // A file object can exist without an open file, hence the second test; the object is deleted
    // whatever the result.
    bool bResult = pkFile->IsOpen() && LoadBinary(*pkFile);
    delete pkFile;
    return bResult;
}

bool NSBShader::Save(const char* pcPath, bool bBigEndian)
{
    NiEngineFile* pkFile = NiEngineFile::Create(pcPath, NiEngineFile::WRITE_ONLY, FILE_BUFFER_SIZE);
    if (!pkFile)
        return false;
    bool bResult = pkFile->IsOpen() && SaveBinary(*pkFile, bBigEndian);
    delete pkFile;
    return bResult;
}

// LoadFile returns early in many places, so the wrapper makes sure EndLoad follows on failure as
// well as on success.
bool NSBShader::LoadBinary(NiByteStream& kStream)
{
    NSBBinaryIO::BeginLoad(kStream);
    bool bResult = LoadFile(kStream);
    NSBBinaryIO::EndLoad();
    return bResult;
}

bool NSBShader::LoadFile(NiByteStream& kStream)
{
    // The header is read byte by byte with swapping off, because the byte order is known only at
    // its end.
    kStream.SetEndianSwap(false);
    std::uint8_t aucMagic[4];
    if (kStream.Read(aucMagic, 4, 1) != 4 || std::memcmp(aucMagic, s_aucMagic, 4) != 0)
        return false;
    std::uint8_t aucVersion[4];
    if (kStream.Read(aucVersion, 4, 1) != 4)
        return false;
    // Lowest byte first, whatever the byte order of the body: 0x11, 0x00, 0x01, 0x00 gives
    // 0x00010011.
    std::uint32_t uiVersion = std::uint32_t(aucVersion[0]) | (std::uint32_t(aucVersion[1]) << 8) |
                              (std::uint32_t(aucVersion[2]) << 16) | (std::uint32_t(aucVersion[3]) << 24);
    // Must come before any nested load, as passes and requirements choose their layout by
    // GetReadVersion.
    SetReadVersion(uiVersion);
    if (uiVersion > VERSION_CURRENT)
        return false;
    // Files older than 0x00010010 have no byte-order byte and are read unswapped through this
    // default.
    std::uint8_t ucByteOrder = 1;
    if (uiVersion >= 0x00010010 && kStream.Read(&ucByteOrder, 1, 1) != 1)
        return false;
    if (ucByteOrder != 1)
        kStream.SetEndianSwap(true);

    if (!ReadString(kStream, m_kName) || !ReadString(kStream, m_kDescription))
        return false;
    if (uiVersion >= 0x00010006 && !NSBUserDefinedDataSet::LoadOptional(kStream, m_spUserData))
        return false;
    if (!m_kGlobalAttributes.LoadBinary(kStream) || !m_kAttributes.LoadBinary(kStream))
        return false;

    std::uint32_t uiCount = 0;
    // A packing definition holds at least its name count, flag and entry count.
    if (!ReadCount(kStream, uiCount, 12))
        return false;
    for (std::uint32_t ui = 0; ui < uiCount; ++ui)
    {
        auto pkDef = std::make_unique<NSBPackingDef>();
        if (!pkDef->LoadBinary(kStream))
            return false;
        // std::move is only a cast here, so the name can still be read for the key; the pointer
        // moves in the assignment. A later definition of the same name replaces the earlier one.
        m_kPackingDefs[pkDef->GetNameText()] = std::move(pkDef);
    }

    // An implementation holds at least its two names, index, requirement word and a few flags.
    if (!ReadCount(kStream, uiCount, 32))
        return false;
    m_kImplementations.clear();
    m_kImplementations.resize(uiCount);
    for (std::uint32_t ui = 0; ui < uiCount; ++ui)
    {
        m_kImplementations[ui] = std::make_unique<NSBImplementation>();
        NSBImplementation* pkImpl = m_kImplementations[ui].get();
        if (!pkImpl->LoadBinary(kStream))
            return false;
        // An implementation without requirements counts with all-zero ones but stays without them, so that it
        // is written back with the presence word 0.
        AddRequirements(pkImpl->HasRequirements() ? *pkImpl->GetRequirements() : NSBRequirements());
    }
    return true;
}

bool NSBShader::SaveBinary(NiByteStream& kStream, bool bBigEndian) const
{
    kStream.SetEndianSwap(false);
    // The version bytes spell 0x00010011 and must change together with the body layout and the
    // version tests in the loaders. The last byte is 1 for little-endian and 0 for big-endian.
    const std::uint8_t aucHeader[9] = {'n', 's', 'b', 0, 0x11, 0x00, 0x01, 0x00, std::uint8_t(bBigEndian ? 0 : 1)};
    if (kStream.Write(aucHeader, sizeof(aucHeader), 1) != sizeof(aucHeader))
        return false;
    if (bBigEndian)
        kStream.SetEndianSwap(true);
    // From here on failures are carried in bOk instead of returned, so that swapping is switched
    // off again at the end.
    bool bOk = WriteString(kStream, m_kName) && WriteString(kStream, m_kDescription) &&
               NSBUserDefinedDataSet::SaveOptional(kStream, m_spUserData) && m_kGlobalAttributes.SaveBinary(kStream) &&
               m_kAttributes.SaveBinary(kStream) && WriteU32(kStream, GetPackingDefCount());
    for (auto kIt = m_kPackingDefs.begin(); bOk && kIt != m_kPackingDefs.end(); ++kIt)
        bOk = kIt->second->SaveBinary(kStream);
    // Counts just the filled slots, matching the loop below; gaps in the array therefore close up
    // when the file is loaded again.
    bOk = bOk && WriteU32(kStream, GetImplementationCount());
    for (std::size_t st = 0; bOk && st < m_kImplementations.size(); ++st)
    {
        if (m_kImplementations[st])
            bOk = m_kImplementations[st]->SaveBinary(kStream);
    }
    if (bBigEndian)
        kStream.SetEndianSwap(false);
    return bOk;
}
