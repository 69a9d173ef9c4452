// NiScreenPolygon: a polygon of the older screen-space family, kept for loading scene files. It holds its own
// positions, optional texture coordinates and colours, and a property state of its own (one property per
// property type) filled from the property links of its file.
//
// The arrays come from NiEngineAlloc and belong to the polygon. A polygon made by the class registry has no
// property state; resolving a file's property links gives it one of its own (default properties, then the
// linked ones by type). Main thread, or the stream's background thread while it loads.
// Failure: a scene file whose counts do not fit the bytes left, or whose property links name other objects,
// fails its load.
#pragma once

#include "NiObject.h"
#include "NiRefPtr.h"

#include <cstdint>

class NiActiveProperties;
class NiColorA;
class NiVector2;
class NiVector3;

class NiScreenPolygon : public NiObject
{
    NiDeclareTypeRecord(NiScreenPolygon, NiObject)

public:
    NiScreenPolygon();
    ~NiScreenPolygon() override;
    NiScreenPolygon(const NiScreenPolygon&) = delete;
    NiScreenPolygon& operator=(const NiScreenPolygon&) = delete;

    NiActiveProperties* GetPropertyState() const;
    void SetPropertyState(NiActiveProperties* pkState);

    // Read-back of the arrays (null when absent).
    std::uint16_t GetVertexCount() const { return m_usVertices; }
    const NiVector3* GetVertices() const { return m_pkVertex; }
    const NiVector2* GetTextures() const { return m_pkTexture; }
    const NiColorA* GetColors() const { return m_pkColor; }

    // The clone gets a property state of its own copied from this one; the arrays are not copied.
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    // Equal counts and arrays, and the same property objects in every slot of the property states.
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    void FreeArrays();

    NiRefPtr<NiActiveProperties> m_spPropertyState;
    std::uint16_t m_usVertices;
    NiVector3* m_pkVertex;
    NiVector2* m_pkTexture;
    NiColorA* m_pkColor;
};

typedef NiRefPtr<NiScreenPolygon> NiScreenPolygonPtr;
