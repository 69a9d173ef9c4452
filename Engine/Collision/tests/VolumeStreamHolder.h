// A streamable test object whose body is one collision volume in its stream form, so that volume bytes can be
// loaded and saved through the scene stream.
#pragma once

#include "NiCollisionVolume.h"
#include "NiEngineAlloc.h"
#include "NiObject.h"
#include "NiObjectStream.h"
#include "SceneFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

class VolumeStreamHolder : public NiObject
{
    NiDeclareTypeRecord(VolumeStreamHolder, NiObject)

public:
    ~VolumeStreamHolder() override { delete m_pkVolume; }
    static NiObject* Create() { return new VolumeStreamHolder; }

    void ReadFromStream(NiObjectStream& kStream) override
    {
        NiObject::ReadFromStream(kStream);
        m_pkVolume = NiCollisionVolume::LoadFromStream(kStream);
        // What follows the volume tells how many bytes it took.
        kStream.ReadValue(m_uiTrailer);
    }
    void WriteToStream(NiObjectStream& kStream) override
    {
        NiObject::WriteToStream(kStream);
        if (m_pkVolume)
            m_pkVolume->SaveVolume(kStream);
        kStream.WriteValue(m_uiTrailer);
    }

    NiCollisionVolume* m_pkVolume = nullptr;
    std::uint32_t m_uiTrailer = 0;
};

// Registers the holder for the life of the object.
struct VolumeStreamHolderClass
{
    VolumeStreamHolderClass()
    {
        NiObjectStream::RegisterClassFactory("VolumeStreamHolder", &VolumeStreamHolder::Create);
    }
    ~VolumeStreamHolderClass() { NiObjectStream::UnregisterClassFactory("VolumeStreamHolder"); }
};

constexpr std::uint32_t VOLUME_TEST_VERSION = 0x14020007;
constexpr std::uint32_t VOLUME_TEST_TRAILER = 0xC0FFEE11;

// A holder body with the given volume bytes and the trailer.
inline std::vector<std::uint8_t> VolumeFile(const std::vector<std::uint8_t>& kVolumeBytes)
{
    SceneBytes kBody = SceneBody(VOLUME_TEST_VERSION);
    WriteObjectPart(kBody, VOLUME_TEST_VERSION);
    for (std::uint8_t uc : kVolumeBytes)
        kBody.U8(uc);
    kBody.U32(VOLUME_TEST_TRAILER);
    return BuildSceneFile(VOLUME_TEST_VERSION, {{"VolumeStreamHolder", kBody.m_kBytes}}, {}, {0});
}

// Volume bytes written with I32/F32 helpers.
struct VolumeBytes
{
    std::vector<std::uint8_t> m_kBytes;
    VolumeBytes& I32(std::int32_t i)
    {
        const auto* puc = reinterpret_cast<const std::uint8_t*>(&i);
        m_kBytes.insert(m_kBytes.end(), puc, puc + 4);
        return *this;
    }
    VolumeBytes& F32(float f)
    {
        const auto* puc = reinterpret_cast<const std::uint8_t*>(&f);
        m_kBytes.insert(m_kBytes.end(), puc, puc + 4);
        return *this;
    }
    VolumeBytes& Floats(std::initializer_list<float> kValues)
    {
        for (float f : kValues)
            F32(f);
        return *this;
    }
};

// Loads a holder file; null when the load fails.
inline NiRefPtr<VolumeStreamHolder> LoadVolumeFile(const std::vector<std::uint8_t>& kVolumeBytes)
{
    NiObjectStream kStream;
    NiRefPtr<NiObject> spObject = LoadSceneBytes(kStream, VolumeFile(kVolumeBytes));
    return NiRefPtr<VolumeStreamHolder>(static_cast<VolumeStreamHolder*>(spObject.Get()));
}

// True when a holder of the volume, saved by the stream's own writer, has as its body exactly kExpected (the
// kind id and the body of the volume) and the trailer: the body is found by its bytes and its stored size.
inline bool SavesAs(const NiCollisionVolume& kVolume, const std::vector<std::uint8_t>& kExpected)
{
    NiRefPtr<VolumeStreamHolder> spHolder = new VolumeStreamHolder;
    spHolder->m_pkVolume = kVolume.Duplicate();
    spHolder->m_uiTrailer = VOLUME_TEST_TRAILER;
    NiObjectStream kOut;
    kOut.InsertTopObject(spHolder);
    void* pvData = nullptr;
    std::uint32_t uiSize = 0;
    if (!kOut.Save(pvData, uiSize))
        return false;
    std::vector<std::uint8_t> kAll(static_cast<std::uint8_t*>(pvData), static_cast<std::uint8_t*>(pvData) + uiSize);
    NiEngineFree(pvData);
    std::vector<std::uint8_t> kBody = kExpected;
    const std::uint32_t uiTrailer = VOLUME_TEST_TRAILER;
    kBody.insert(kBody.end(), reinterpret_cast<const std::uint8_t*>(&uiTrailer),
                 reinterpret_cast<const std::uint8_t*>(&uiTrailer) + 4);
    const auto kAt = std::search(kAll.begin(), kAll.end(), kBody.begin(), kBody.end());
    if (kAt == kAll.end())
        return false;
    // Only the link table (count and one link) follows the body.
    return static_cast<std::size_t>(kAll.end() - kAt) == kBody.size() + 8;
}
