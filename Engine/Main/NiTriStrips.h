// NiTriStrips: geometry drawn as triangle strips held by an NiTriStripsData.
// Draws through the renderer's Do_RenderTristrips. Main thread.
#pragma once

#include "NiTriBasedGeom.h"

// Declares the strip form of triangle geometry, which overrides drawing, triangle lookup, cloning
// and streaming but adds no data members.
class NiTriStripsData;

class NiTriStrips : public NiTriBasedGeom
{
    NiDeclareTypeRecord(NiTriStrips, NiTriBasedGeom)

        public : NiTriStrips();
    explicit NiTriStrips(NiTriStripsData* pkData);
    ~NiTriStrips() override;

    void DrawNow(NiRenderer* pkRenderer) override;
    // Sets the three pointers to vertices inside the model data, or to null when there is none.
    void GetTriangle(std::uint16_t usIndex, NiVector3*& pkP0, NiVector3*& pkP1, NiVector3*& pkP2) override;

    // Returns a newly allocated copy.
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};

// Counted reference that keeps the geometry alive while held.
typedef NiRefPtr<NiTriStrips> NiTriStripsPtr;
