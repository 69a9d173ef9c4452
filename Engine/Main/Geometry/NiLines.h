// NiLines: geometry drawn as line segments between consecutive vertices of an NiLinesData.
// Draws through the renderer's Do_RenderLines; texture effects never reach lines (only the lights are kept).
// Main thread.
#pragma once

#include "NiGeometry.h"

class NiColorA;
class NiLinesData;
class NiVector2;
class NiVector3;

class NiLines : public NiGeometry
{
    NiDeclareTypeRecord(NiLines, NiGeometry)

public:
    NiLines();
    // Creates its NiLinesData (no normals) from the arrays (all from NiEngineAlloc; the data owns them). Null
    // flags give separate segments 0-1, 2-3, ...
    NiLines(std::uint16_t usVertices, NiVector3* pkVertex, NiColorA* pkColor, NiVector2* pkTexture,
            std::uint8_t ucNumTextureSets, std::uint16_t usNBTBits, std::uint8_t* pucFlags);
    ~NiLines() override;

    void DrawNow(NiRenderer* pkRenderer) override;
    void PushEffectsDown(NiEffectState* pkState) override;

    // The state a point or line primitive keeps of an incoming one: the incoming state itself when it holds no
    // texture effect, else a new state with only its lights (in list order); null for null.
    static NiRefPtr<NiEffectState> LightsOnlyEffectState(NiEffectState* pkState);

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};

typedef NiRefPtr<NiLines> NiLinesPtr;
