// NiParticlesData: vertex data of point particles, each with a radius, a size and optionally a rotation.
//
// The first GetActiveVertexCount particles are in use; RemoveParticle keeps them packed at the front. The data is
// always VOLATILE (it changes every frame). The five per-particle arrays come from NiEngineAlloc and are owned by
// the data. Main thread. Failure: a file whose active count exceeds its vertices, or whose arrays the input
// cannot hold, fails its load.
#pragma once

#include "NiGeometryData.h"

#include <cstdint>

class NiQuat;

class NiParticlesData : public NiGeometryData
{
    NiDeclareTypeRecord(NiParticlesData, NiGeometryData)

public:
    NiParticlesData();
    ~NiParticlesData() override;

    bool GetRotationsExpected() const { return m_bRotationsExpected; }
    float* GetRadii() const { return m_pfRadii; }
    float* GetSizes() const { return m_pfSizes; }
    NiQuat* GetRotations() const { return m_pkRotations; }
    float* GetRotationAngles() const { return m_pfRotationAngles; }
    NiVector3* GetRotationAxes() const { return m_pkRotationAxes; }

    // Each frees the old array and adopts the given one (NiEngineAlloc, vertex count entries, or null).
    void ReplaceRadii(float* pfRadii);
    void ReplaceSizes(float* pfSizes);
    void ReplaceRotations(NiQuat* pkRotations);
    void ReplaceRotationAngles(float* pfAngles);
    void ReplaceRotationAxes(NiVector3* pkAxes);

    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    // The smaller of usActive and the vertex count.
    void SetActiveVertexCount(std::uint16_t usActive) override;
    std::uint16_t GetActiveVertexCount() const override { return m_usActive; }
    // Particles carry no normals to compute.
    void ComputeNormals() override {}

    // Removes active particle usIndex: the last active particle's values move into its place (texture
    // coordinates stay) and the active count drops by one. An index that is not active is ignored.
    virtual void RemoveParticle(std::uint16_t usIndex);

protected:
    // bRotationsExpected: the reader always creates rotations (identity when the file stores none).
    explicit NiParticlesData(bool bRotationsExpected);

    bool m_bRotationsExpected;
    float* m_pfRadii;
    std::uint16_t m_usActive;
    float* m_pfSizes;
    NiQuat* m_pkRotations;
    float* m_pfRotationAngles;
    NiVector3* m_pkRotationAxes;

private:
    // uiFloats floats into a new array (null for 0); false, with the load failed, when the input cannot hold
    // them or memory runs out.
    bool ReadParticleFloats(NiObjectStream& kStream, float*& pfArray, std::uint32_t uiFloats);
    // A new array of the vertex count, every entry fValue (null without vertices or memory).
    float* NewFilledFloats(float fValue) const;
};

// The particle data the file class name "NiRotatingParticlesData" creates: an NiParticlesData (same type record,
// saved as "NiParticlesData") that always builds rotations.
class NiRotatingParticlesDataLoad final : public NiParticlesData
{
public:
    NiRotatingParticlesDataLoad() : NiParticlesData(true) {}
};

typedef NiRefPtr<NiParticlesData> NiParticlesDataPtr;
