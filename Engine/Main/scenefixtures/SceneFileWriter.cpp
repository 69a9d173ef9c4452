/*
 * Lays out scene files field by field in a byte vector, and wraps the engine's stream for saving
 * and loading such bytes. Multi-byte numbers pass through Put, which applies the byte order, and
 * the version held by SceneBytes decides which fields are written. BuildSceneFile puts finished
 * object bodies behind the header and tables, so the bodies have to be built for the same version
 * beforehand.
 */
#include "SceneFileWriter.h"

#include "NiEngineAlloc.h"
#include "NiObjectStream.h"

#include <cstring>

void SceneBytes::Header(std::uint32_t uiObjectCount, std::uint32_t uiUserVersion, const char* pcLine)
{
    m_kBytes.insert(m_kBytes.end(), pcLine, pcLine + std::strlen(pcLine));
    const bool bBig = m_bBig;
    // The header numbers are little-endian even in a big-endian file, so the flag is dropped while
    // they are written and put back at the end. The byte-order byte itself is 0 for big-endian and
    // 1 for little-endian.
    m_bBig = false;
    U32(m_uiVersion);
    if (m_uiVersion >= 0x14000003)
        U8(bBig ? 0 : 1);
    if (m_uiVersion >= 0x0A000108)
        U32(uiUserVersion);
    U32(uiObjectCount);
    m_bBig = bBig;
}

void SceneBytes::Text(const char* pcText)
{
    U32(static_cast<std::uint32_t>(std::strlen(pcText)));
    m_kBytes.insert(m_kBytes.end(), pcText, pcText + std::strlen(pcText));
}

void SceneBytes::Node(const char* pcName, std::int32_t iValue, const std::vector<std::uint32_t>& kChildren,
                      std::uint32_t uiLink, std::uint32_t uiNameIndex)
{
    if (m_uiVersion >= 0x05000006 && m_uiVersion <= 0x0A010071)
        U32(0);
    if (m_uiVersion >= 0x14010001)
        U32(uiNameIndex);
    else
        Text(pcName);
    U32(static_cast<std::uint32_t>(iValue));
    U32(static_cast<std::uint32_t>(kChildren.size()));
    for (std::uint32_t uiChild : kChildren)
        U32(uiChild);
    U32(uiLink);
    U32(1);
    F32(2.5f);
}

void SceneBytes::Put(const void* pvValue, std::size_t uiSize)
{
    const std::uint8_t* puc = static_cast<const std::uint8_t*>(pvValue);
    // Takes the host's bytes as they lie in memory, which presumes a little-endian host: 0x0102
    // comes out as 02 01, or as 01 02 when m_bBig reverses it.
    for (std::size_t i = 0; i < uiSize; i++)
        m_kBytes.push_back(m_bBig ? puc[uiSize - 1 - i] : puc[i]);
}

std::vector<std::uint8_t> BuildSceneFile(std::uint32_t uiVersion, const std::vector<SceneFileObject>& kObjects,
                                         const std::vector<std::string>& kStrings,
                                         const std::vector<std::uint32_t>& kTops)
{
    SceneBytes kFile(uiVersion, false);
    kFile.Header(static_cast<std::uint32_t>(kObjects.size()));
    std::vector<std::string> kClasses;
    std::vector<std::uint16_t> kIndices;
    for (const SceneFileObject& kObject : kObjects)
    {
        // Searches the classes seen so far and ends at size() for a new one. Objects of classes A,
        // B, A give the table A, B and the indices 0, 1, 0.
        std::uint16_t usIndex = 0;
        while (usIndex < kClasses.size() && kClasses[usIndex] != kObject.kClass)
            usIndex++;
        if (usIndex == kClasses.size())
            kClasses.push_back(kObject.kClass);
        kIndices.push_back(usIndex);
    }
    if (uiVersion >= 0x05000001)
    {
        kFile.U16(static_cast<std::uint16_t>(kClasses.size()));
        for (const std::string& kClass : kClasses)
            kFile.Text(kClass.c_str());
        for (std::uint16_t usIndex : kIndices)
            kFile.U16(usIndex);
    }
    if (uiVersion >= 0x14020005)
    {
        for (const SceneFileObject& kObject : kObjects)
            kFile.U32(static_cast<std::uint32_t>(kObject.kBody.size()));
    }
    if (uiVersion >= 0x14010001)
    {
        std::uint32_t uiLongest = 0;
        for (const std::string& kString : kStrings)
            uiLongest = kString.size() > uiLongest ? static_cast<std::uint32_t>(kString.size()) : uiLongest;
        kFile.U32(static_cast<std::uint32_t>(kStrings.size()));
        kFile.U32(uiLongest);
        for (const std::string& kString : kStrings)
            kFile.Text(kString.c_str());
    }
    if (uiVersion >= 0x05000006)
        kFile.U32(0);
    for (const SceneFileObject& kObject : kObjects)
    {
        if (uiVersion < 0x05000001)
            kFile.Text(kObject.kClass.c_str());
        // Bodies go in raw, without passing through Put, so they must already be little-endian
        // like the rest of this file.
        kFile.m_kBytes.insert(kFile.m_kBytes.end(), kObject.kBody.begin(), kObject.kBody.end());
    }
    kFile.U32(static_cast<std::uint32_t>(kTops.size()));
    for (std::uint32_t uiTop : kTops)
        kFile.U32(uiTop);
    return kFile.m_kBytes;
}

void WriteObjectPart(SceneBytes& kBody, std::uint32_t uiVersion)
{
    if (uiVersion >= 0x05000006 && uiVersion <= 0x0A010071)
        kBody.U32(0);
}

std::vector<std::uint8_t> SaveSceneObjects(const std::vector<NiObject*>& kTops)
{
    NiObjectStream kStream;
    for (NiObject* pkTop : kTops)
        kStream.InsertTopObject(pkTop);
    void* pvData = nullptr;
    std::uint32_t uiSize = 0;
    if (!kStream.Save(pvData, uiSize) || !pvData)
        return {};
    // The bytes are copied out before the buffer that Save handed over is released through the
    // engine's allocator.
    std::vector<std::uint8_t> kBytes(static_cast<std::uint8_t*>(pvData), static_cast<std::uint8_t*>(pvData) + uiSize);
    NiEngineFree(pvData);
    return kBytes;
}

NiRefPtr<NiObject> LoadSceneBytes(NiObjectStream& kStream, const std::vector<std::uint8_t>& kBytes, std::uint32_t uiTop)
{
    if (!kStream.Load(kBytes.data(), static_cast<std::uint32_t>(kBytes.size())))
        return nullptr;
    return kStream.GetObjectAt(uiTop);
}
