// The engine's entry points for drawing a scene with the current renderer.
//
// NiCullAndSubmitScene culls a scene graph for a camera into a visible array and draws it;
// NiSubmitVisibleArrayForCamera draws a filled visible array for a camera through the renderer's render-list
// processor (an accumulator, when one is installed); NiSubmitVisibleArray draws a visible array without further
// set-up. They keep no state; each answers the visible array's current size after drawing (0 where it says so).
// Called on the rendering thread between the renderer's frame begin and end.
#pragma once

#include <cstdint>

class NiAVObject;
class NiCamera;
class NiFrustumCuller;
class NiVisibleArray;

// Culls the root for the camera (after handing the camera to the renderer and emptying the array) and draws the
// result. A null array means the culler's own; without either the answer is 0. Without a current renderer or a
// camera nothing is culled or drawn; a null root draws what the array already holds.
std::uint32_t NiCullAndSubmitScene(NiCamera* pkCamera, NiAVObject* pkScene, NiFrustumCuller* pkCuller,
                                   NiVisibleArray* pkVisibleSet);

// Draws the array between the render-list processor's BeginAccumulation and EndAccumulation. 0 without a
// current renderer or a camera.
std::uint32_t NiSubmitVisibleArrayForCamera(NiCamera* pkCamera, NiVisibleArray* pkVisibleSet);

// Hands the array to the render-list processor, or draws each geometry at once (DrawNow) in array order when
// there is none. 0 without a current renderer.
std::uint32_t NiSubmitVisibleArray(NiVisibleArray* pkVisibleSet);
