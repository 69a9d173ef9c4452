// NiSourceCubeMap: a source texture with six faces (+x, -x, +y, -y, +z, -z), held as one six-face pixel data.
//
// Files from 10.3.0.6 on store it exactly like a source texture. Older files name six images (or link six pixel
// data objects) that are assembled into one six-face pixel data after loading; a cube map any of whose faces
// cannot be found or read gets no pixel data at all, so the renderer draws its cube-map replacement instead.
// Main thread, like the scene it belongs to.
#pragma once

#include "NiRefPtr.h"
#include "NiSourceTexture.h"

class NiSourceCubeMap : public NiSourceTexture
{
    NiDeclareTypeRecord(NiSourceCubeMap, NiSourceTexture)

public:
    static constexpr std::uint32_t FACE_COUNT = 6;

    NiSourceCubeMap();
    ~NiSourceCubeMap() override;

    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    void ReadPixelDataFromFile() override;
    bool PrepareForRenderer() override;

    // One six-face pixel data from six single-face images (face 0 gives size, format and level count); null when
    // a face is missing or face 0 is empty.
    static NiPixelData* AssembleFaces(NiPixelData* const apkFaces[FACE_COUNT]);

private:
    // Face images of an old file, kept from reading (or linking) until they are assembled.
    NiRefPtr<NiPixelData> m_aspFaces[FACE_COUNT];
    void AssembleLoadedFaces();
};
