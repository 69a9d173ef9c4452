// NiTriBasedGeom: the common base of geometry drawn as triangles (triangle lists and strips).
// Adds access to the positions of one triangle; the data is an NiTriBasedGeomData. Streaming, cloning of the
// members and equality are those of NiGeometry: the subclasses add no streamed members, so they keep only their
// draw call, their clone's class and their viewer header. Main thread.
#pragma once

#include "NiGeometry.h"

#include <cstdint>

class NiTriBasedGeomData;
class NiVector3;

class NiTriBasedGeom : public NiGeometry
{
    NiDeclareTypeRecord(NiTriBasedGeom, NiGeometry)

public:
    ~NiTriBasedGeom() override;

    // The model data as triangle data (null when there is none or it is of another kind).
    NiTriBasedGeomData* GetTriBasedData() const;
    std::uint16_t GetTriangleCount() const;

    void SetModelData(NiGeometryData* pkData) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // Positions of the three vertices of triangle usIndex (below the triangle count; not checked), taken through
    // the data's GetTriangleIndices; all null without data or positions.
    virtual void GetTriangle(std::uint16_t usIndex, NiVector3*& pkP0, NiVector3*& pkP1, NiVector3*& pkP2);

protected:
    NiTriBasedGeom();
    explicit NiTriBasedGeom(NiTriBasedGeomData* pkData);

    // The NiGeometry part of DrawNow (states, pre-draw calls); true when the subclass may now hand itself to the
    // renderer's draw operation (a renderer is given and drawing is allowed).
    bool BeginTriangleDraw(NiRenderer* pkRenderer);
};
