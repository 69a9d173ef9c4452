/*
 * Connects the animation classes to the object stream by pairing each class name found in files
 * with a function that creates the object. Register hands Init and Shutdown to the library
 * registry together with a counter. Init walks the constant name table, registers the factories,
 * adds the post-load conversion callback and sets two shared names; Shutdown walks the same table
 * and undoes each of these steps. A flag shared by the two makes repeated calls harmless and
 * allows a new Init after a Shutdown.
 */
#include "NiAnimationLibrary.h"

#include "NiAlphaController.h"
#include "NiBSplineCompInterpolators.h"
#include "NiBlendAccumTransformInterpolator.h"
#include "NiBlendValueInterpolators.h"
#include "NiBoneLODController.h"
#include "NiBoolTimelineInterpolator.h"
#include "NiColorInterpolator.h"
#include "NiControllerManager.h"
#include "NiExtraDataControllers.h"
#include "NiFlipController.h"
#include "NiFloatInterpolator.h"
#include "NiGeomMorpherController.h"
#include "NiKeyframeManager.h"
#include "NiLibraryRegistry.h"
#include "NiLightColorController.h"
#include "NiLightDimmerController.h"
#include "NiLookAtController.h"
#include "NiLookAtInterpolator.h"
#include "NiMaterialColorController.h"
#include "NiMorphData.h"
#include "NiMultiTargetTransformController.h"
#include "NiObjectStream.h"
#include "NiPathController.h"
#include "NiPathInterpolator.h"
#include "NiPoint3Interpolator.h"
#include "NiQuaternionInterpolator.h"
#include "NiRollController.h"
#include "NiSequence.h"
#include "NiStringPalette.h"
#include "NiTextureTransformController.h"
#include "NiTransformController.h"
#include "NiTransformInterpolator.h"
#include "NiUVController.h"
#include "NiUVData.h"
#include "NiVisController.h"

namespace
{
// Each instantiation gives a table row a plain function pointer, so T needs a default constructor
// and must convert to NiObject*. The new object is handed to the caller and no pointer to it is
// kept here.
template <class T> NiObject* Create()
{
    return new T;
}

// Every class name of the library in registration order; a name without a create function belongs to a class
// this build does not have yet and is not registered.
constexpr NiAnimationLibrary::ClassName CLASS_NAMES[] = {
    {"NiAlphaController", &Create<NiAlphaController>},
    {"NiBlendAccumTransformInterpolator", &Create<NiBlendAccumTransformInterpolator>},
    {"NiBlendBoolInterpolator", &Create<NiBlendBoolInterpolator>},
    {"NiBlendColorInterpolator", &Create<NiBlendColorInterpolator>},
    {"NiBlendFloatInterpolator", &Create<NiBlendFloatInterpolator>},
    {"NiBlendPoint3Interpolator", &Create<NiBlendPoint3Interpolator>},
    {"NiBlendQuaternionInterpolator", &Create<NiBlendQuaternionInterpolator>},
    {"NiBlendTransformInterpolator", &Create<NiBlendTransformInterpolator>},
    {"NiBoneLODController", &Create<NiBoneLODController>},
    {"NiBoolData", &Create<NiBoolData>},
    {"NiBoolInterpolator", &Create<NiBoolInterpolator>},
    {"NiBoolTimelineInterpolator", &Create<NiBoolTimelineInterpolator>},
    {"NiBSplineBasisData", &Create<NiBSplineBasisData>},
    {"NiBSplineData", &Create<NiBSplineData>},
    {"NiBSplineColorInterpolator", &Create<NiBSplineColorInterpolator>},
    {"NiBSplineCompColorInterpolator", &Create<NiBSplineCompColorInterpolator>},
    {"NiBSplineCompFloatInterpolator", &Create<NiBSplineCompFloatInterpolator>},
    {"NiBSplineCompPoint3Interpolator", &Create<NiBSplineCompPoint3Interpolator>},
    {"NiBSplineCompTransformInterpolator", &Create<NiBSplineCompTransformInterpolator>},
    {"NiBSplineFloatInterpolator", &Create<NiBSplineFloatInterpolator>},
    {"NiBSplinePoint3Interpolator", &Create<NiBSplinePoint3Interpolator>},
    {"NiBSplineTransformInterpolator", &Create<NiBSplineTransformInterpolator>},
    {"NiColorData", &Create<NiColorData>},
    {"NiColorExtraDataController", &Create<NiColorExtraDataController>},
    {"NiColorInterpolator", &Create<NiColorInterpolator>},
    {"NiControllerManager", &Create<NiControllerManager>},
    {"NiControllerSequence", &Create<NiControllerSequence>},
    {"NiFlipController", &Create<NiFlipController>},
    {"NiFloatData", &Create<NiFloatData>},
    {"NiFloatExtraDataController", &Create<NiFloatExtraDataController>},
    {"NiFloatInterpolator", &Create<NiFloatInterpolator>},
    {"NiFloatsExtraDataController", &Create<NiFloatsExtraDataController>},
    {"NiFloatsExtraDataPoint3Controller", &Create<NiFloatsExtraDataPoint3Controller>},
    {"NiGeomMorpherController", &Create<NiGeomMorpherController>},
    {"NiKeyframeController", &Create<NiTransformController>},
    {"NiKeyframeData", &Create<NiTransformData>},
    {"NiKeyframeManager", &Create<NiKeyframeManager>},
    {"NiLightColorController", &Create<NiLightColorController>},
    {"NiLightDimmerController", &Create<NiLightDimmerController>},
    {"NiLookAtController", &Create<NiLookAtController>},
    {"NiLookAtInterpolator", &Create<NiLookAtInterpolator>},
    {"NiMaterialColorController", &Create<NiMaterialColorController>},
    {"NiMorphData", &Create<NiMorphData>},
    {"NiMultiTargetTransformController", &Create<NiMultiTargetTransformController>},
    {"NiPathController", &Create<NiPathController>},
    {"NiPathInterpolator", &Create<NiPathInterpolator>},
    {"NiPoint3Interpolator", &Create<NiPoint3Interpolator>},
    {"NiPosData", &Create<NiPosData>},
    {"NiQuaternionInterpolator", &Create<NiQuaternionInterpolator>},
    {"NiRollController", &Create<NiRollController>},
    {"NiRotData", &Create<NiRotData>},
    {"NiSequence", &Create<NiSequence>},
    {"NiSequenceStreamHelper", &Create<NiSequenceStreamHelper>},
    {"NiStringPalette", &Create<NiStringPalette>},
    {"NiTextKeyExtraData", &Create<NiTextKeyExtraData>},
    {"NiTextureTransformController", &Create<NiTextureTransformController>},
    {"NiTransformController", &Create<NiTransformController>},
    {"NiTransformData", &Create<NiTransformData>},
    {"NiTransformInterpolator", &Create<NiTransformInterpolator>},
    {"NiUVController", &Create<NiUVController>},
    {"NiUVData", &Create<NiUVData>},
    {"NiVisController", &Create<NiVisController>},
    {"NiVisData", &Create<NiBoolData>},
};
// Three names create a class called something else: NiKeyframeController gives
// NiTransformController, NiKeyframeData gives NiTransformData and NiVisData gives NiBoolData. The
// 63 names therefore cover 60 types, and files that use either name of a pair load into the same
// class. Adding or removing a row stops the build until this number is changed too.
static_assert(sizeof(CLASS_NAMES) / sizeof(CLASS_NAMES[0]) == 63, "the library has 63 class names");
} // namespace

// Handed to the registry by Register; Init and Shutdown rely on ms_bInitialized instead and leave
// this counter alone.
std::uint32_t NiAnimationLibrary::ms_uiRegisterCount = 0;
// True from the start of Init until the start of the next Shutdown.
bool NiAnimationLibrary::ms_bInitialized = false;
NiInternedString NiAnimationLibrary::ms_kEndName;
NiInternedString NiAnimationLibrary::ms_kStartName;

// Gives access to the constant table itself, not a copy, so the pointer stays valid for the whole
// run and must not be freed. The count includes rows whose pfnCreate is null, so a caller has to
// test that pointer before calling it.
const NiAnimationLibrary::ClassName* NiAnimationLibrary::GetClassNames(std::uint32_t& uiCount)
{
    uiCount = sizeof(CLASS_NAMES) / sizeof(CLASS_NAMES[0]);
    return CLASS_NAMES;
}

void NiAnimationLibrary::Register()
{
    // Only the addresses of Init and Shutdown are passed on; the registry decides when they run.
    NiLibraryRegistry::RegisterOnce(ms_uiRegisterCount, &NiAnimationLibrary::Init, &NiAnimationLibrary::Shutdown);
}

void NiAnimationLibrary::Init()
{
    // A second call would register the same factories and the same callback again, so it ends
    // here.
    if (ms_bInitialized)
        return;
    ms_bInitialized = true;
    for (const ClassName& kName : CLASS_NAMES)
    {
        // Shutdown makes the same test, which keeps the two loops symmetric: a name is
        // unregistered only if it was registered here.
        if (kName.pfnCreate)
            NiObjectStream::RegisterClassFactory(kName.pcName, kName.pfnCreate);
    }
    // The callback belongs to the stream class and not to one stream, so a single registration per
    // Init is enough.
    NiObjectStream::AddPostLoadCallback(&NiAnimationLibrary::ConvertLegacyObjects);
    // Both names hold their text only between Init and Shutdown; outside that span they are
    // default-constructed strings, and comparing against them is meaningless.
    ms_kEndName = "end";
    ms_kStartName = "start";
}

void NiAnimationLibrary::Shutdown()
{
    // Without a preceding Init there is nothing to undo, and names or callbacks this library did
    // not add stay untouched.
    if (!ms_bInitialized)
        return;
    ms_bInitialized = false;
    for (const ClassName& kName : CLASS_NAMES)
    {
        if (kName.pfnCreate)
            NiObjectStream::UnregisterClassFactory(kName.pcName);
    }
    // Must name the same function as the call in Init, since the address is what identifies the
    // callback.
    NiObjectStream::RemovePostLoadCallback(&NiAnimationLibrary::ConvertLegacyObjects);
    // The two statics outlive this call, so they are overwritten with empty strings now instead of
    // holding their names until the program's static objects are destroyed.
    ms_kEndName = NiInternedString();
    ms_kStartName = NiInternedString();
}
