// NiTriBasedGeom: the common base of geometry drawn as triangles (triangle lists and strips).
// Adds access to the positions of one triangle; the data is an NiTriBasedGeomData. Main thread.
#pragma once

#include "NiGeometry.h"

#include <cstdint>

class NiTriBasedGeomData;
class NiVector3;

class NiTriBasedGeom : public NiGeometry
{
    NiDeclareTypeRecord(NiTriBasedGeom, NiGeometry)

        public : ~NiTriBasedGeom() override;

    // The model data as triangle data (null when there is none or it is of another kind).
    NiTriBasedGeomData* GetTriBasedData() const;
    std::uint16_t GetTriangleCount() const;

    void SetModelData(NiGeometryData* pkData) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // Positions of the three vertices of triangle usIndex (below the triangle count; not checked).
    virtual void GetTriangle(std::uint16_t usIndex, NiVector3*& pkP0, NiVector3*& pkP1, NiVector3*& pkP2) = 0;

protected:
    NiTriBasedGeom();
    explicit NiTriBasedGeom(NiTriBasedGeomData* pkData);
};
