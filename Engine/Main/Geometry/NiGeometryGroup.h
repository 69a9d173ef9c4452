// NiGeometryGroup: the engine's opaque name for a group of geometry data sharing device buffers. Groups come from
// the renderer's geometry group pool (NiGeometryGroupPool); what a group is belongs to the renderer.
#pragma once

class NiGeometryGroup
{
public:
    virtual ~NiGeometryGroup() = default;
};
