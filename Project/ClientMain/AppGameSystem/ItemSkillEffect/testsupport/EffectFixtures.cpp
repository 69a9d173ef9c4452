/*
 * Builds small scene graphs, tables and skill descriptions in memory and writes them out as a demo
 * data folder. The Make functions assemble models from a few coloured quads or hand-built meshes,
 * the Get functions list file names with their parameters, and the text functions return file
 * contents. WriteEffectFolder brings them together and passes each result to WriteModel or
 * WriteText, which create the folders they need. The writers that produce several files attempt
 * each one even after a failure, and return true only if all of them succeeded.
 */
#include "EffectFixtures.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "NiAlphaProperty.h"
#include "NiBillboardNode.h"
#include "NiCamera.h"
#include "NiEngineAlloc.h"
#include "NiMaterialProperty.h"
#include "NiMatrix3x3.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiQuatTransform.h"
#include "NiStencilProperty.h"
#include "NiTransformController.h"
#include "NiTransformInterpolator.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiVector2.h"
#include "NiVector3.h"
#include "NiVertexColorProperty.h"
#include "NiZBufferProperty.h"

namespace EffectFixtures
{
namespace
{
// An empty child "anim" driven by a controller that holds it in place and whose keys end at fLength.
void AddAnimation(NiNode* pkParent, float fLength)
{
    // A negative length asks for a model without animation, which is how MakeMarkerModel gets its
    // still variant; a length of 0 still adds the node and its controller.
    if (fLength < 0.0f)
        return;
    NiNode* pkAnim = new NiNode;
    pkAnim->SetName("anim");
    pkParent->AddChildNode(pkAnim);
    // The smart pointer keeps the controller alive while it is being set up, until SetTarget ties
    // it to the node at the end.
    NiRefPtr<NiTransformController> spControl = new NiTransformController;
    spControl->SetInterpolator(
        new NiTransformInterpolator(NiQuatTransform(NiVector3(0.0f, 0.0f, 0.0f), NiQuat(1, 0, 0, 0), 1.0f)));
    spControl->SetBeginKeyTime(0.0f);
    spControl->SetEndKeyTime(fLength);
    spControl->SetTarget(pkAnim);
}

// In the plane x = 0 facing -x, or (bGlyph) in the plane y = 0, which a glyph's quarter turn about x brings into
// the glyph node's x-y plane.
NiTriShape* MakeQuad(const NiColor& kColor, float fHalfSize, bool bGlyph)
{
    // The vertex, normal and index arrays come from the engine's allocator because they are handed
    // over to NiTriShapeData; nothing here frees them, and stack or std::vector memory would not
    // do.
    auto* pkVertex = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
    auto* pkNormal = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
    for (std::uint16_t i = 0; i < 4; i++)
    {
        // Bit 0 of the index picks the bottom edge and indices 2 and 3 the right one, so the
        // corners run top left, bottom left, top right, bottom right. With a half size of 2 and no
        // glyph, corner 1 is (0, -2, -2) and corner 2 is (0, 2, 2).
        const bool bRight = i >= 2, bBottom = (i & 1) != 0;
        const float fA = bBottom ? -fHalfSize : fHalfSize, fB = bRight ? fHalfSize : -fHalfSize;
        pkVertex[i] = bGlyph ? NiVector3(fB, 0.0f, fA) : NiVector3(0.0f, fA, fB);
        pkNormal[i] = bGlyph ? NiVector3(0.0f, -1.0f, 0.0f) : NiVector3(-1.0f, 0.0f, 0.0f);
    }
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(6 * sizeof(std::uint16_t)));
    // Two triangles share the diagonal from corner 1 to corner 2. Both are wound so that their
    // geometric normal agrees with the stored one, -x or -y for a glyph; changing the corner order
    // above means changing this list too.
    const std::uint16_t ausList[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(pusList, ausList, sizeof(ausList));
    NiTriShape* pkQuad = new NiTriShape(new NiTriShapeData(4, pkVertex, pkNormal, nullptr, nullptr, 0, 0, 2, pusList));
    pkQuad->SetName("quad");
    NiMaterialProperty* pkMaterial = new NiMaterialProperty;
    // With ambient and diffuse black the colour comes from the emittance alone, so the quad shows
    // its own colour whatever lights the scene has.
    pkMaterial->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetEmittance(kColor);
    pkQuad->AddRenderProperty(pkMaterial);
    // Drawn from both sides, so the quad stays visible whichever way a caller turns it.
    NiStencilProperty* pkTwoSided = new NiStencilProperty;
    pkTwoSided->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    pkQuad->AddRenderProperty(pkTwoSided);
    return pkQuad;
}

std::string Slash(const std::string& kFolder)
{
    // An empty folder stays empty, so that the path remains relative instead of starting at the
    // root; testing for empty first also keeps back() from being called on an empty string. "Data"
    // becomes "Data/", and "Data/" is left alone.
    return kFolder.empty() || kFolder.back() == '/' ? kFolder : kFolder + "/";
}
} // namespace

// The quad has to stay the first child: MakeMarkerModel fetches it with GetAt(0) to turn it. The
// "anim" node, if there is one, comes after it.
NiRefPtr<NiNode> MakeEffectModel(float fAnimLength, const NiColor& kColor, float fHalfSize)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("effect");
    spRoot->AddChildNode(MakeQuad(kColor, fHalfSize, false));
    AddAnimation(spRoot, fAnimLength);
    return spRoot;
}

// An effect model under another name with its quad laid flat. The flag becomes an animation length
// of 1 or, for a still marker, -1, which AddAnimation takes as none.
NiRefPtr<NiNode> MakeMarkerModel(const NiColor& kColor, float fHalfSize, bool bAnimated)
{
    NiRefPtr<NiNode> spRoot = MakeEffectModel(bAnimated ? 1.0f : -1.0f, kColor, fHalfSize);
    spRoot->SetName("marker");
    NiMatrix3x3 kFlat;
    // A quarter turn about y brings the quad from the plane x = 0 into the ground plane z = 0.
    // Which side ends up on top does not matter, since both are drawn.
    kFlat.MakeYRotation(1.5707964f);
    spRoot->GetAt(0)->SetRotate(kFlat);
    return spRoot;
}

NiRefPtr<NiNode> MakeDropModel()
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("itemdrop");
    for (int i = 0; i < 2; i++)
    {
        NiTriShape* pkQuad = MakeQuad(DROP_MODEL_COLOR, DROP_MODEL_HALF_SIZE, false);
        NiMatrix3x3 kTurn;
        // The first quad is not turned and the second is turned by a quarter about the vertical
        // axis, so the two cross and the model can be seen from any side around it.
        kTurn.MakeZRotation(1.5707964f * float(i));
        pkQuad->SetRotate(kTurn);
        // The quad reaches one half size below its centre, so lifting it by that amount puts its
        // lower edge at z = 0, on the ground.
        pkQuad->SetTranslate(NiVector3(0.0f, 0.0f, DROP_MODEL_HALF_SIZE));
        spRoot->AddChildNode(pkQuad);
    }
    // The ground quad hangs under a node of its own, because every quad from MakeQuad is called
    // "quad" and only the name "Plane" sets this one apart. It is twice as wide as the standing
    // quads and lies flat at z = 0.
    NiNode* pkPlane = new NiNode;
    pkPlane->SetName("Plane");
    NiTriShape* pkGround = MakeQuad(NiColor(0.2f, 0.2f, 0.2f), 2.0f * DROP_MODEL_HALF_SIZE, false);
    NiMatrix3x3 kFlat;
    kFlat.MakeYRotation(1.5707964f);
    pkGround->SetRotate(kFlat);
    pkPlane->AddChildNode(pkGround);
    spRoot->AddChildNode(pkPlane);
    return spRoot;
}

NiRefPtr<NiNode> MakeCircleShadowModel()
{
    // One vertex for the centre and one for each side of the rim. The disc is a fan of triangles
    // around vertex 0, and its alpha falls from CIRCLE_SHADOW_ALPHA in the middle to 0 at the rim,
    // which gives the soft edge.
    const std::uint16_t usVertices = CIRCLE_SHADOW_SIDES + 1;
    auto* pkVertex = static_cast<NiVector3*>(NiEngineAlloc(usVertices * sizeof(NiVector3)));
    auto* pkColor = static_cast<NiColorA*>(NiEngineAlloc(usVertices * sizeof(NiColorA)));
    pkVertex[0] = NiVector3(0.0f, 0.0f, -CIRCLE_SHADOW_DROP);
    pkColor[0] = NiColorA(0.0f, 0.0f, 0.0f, CIRCLE_SHADOW_ALPHA);
    for (std::uint16_t i = 0; i < CIRCLE_SHADOW_SIDES; i++)
    {
        // Rim point i is stored at i + 1, since index 0 is the centre. The angle stops one step
        // short of the full circle, so no rim point is doubled.
        const float fAngle = 6.2831853f * float(i) / float(CIRCLE_SHADOW_SIDES);
        pkVertex[i + 1] = NiVector3(CIRCLE_SHADOW_RADIUS * std::cos(fAngle), CIRCLE_SHADOW_RADIUS * std::sin(fAngle),
                                    -CIRCLE_SHADOW_DROP);
        pkColor[i + 1] = NiColorA(0.0f, 0.0f, 0.0f, 0.0f);
    }
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(3 * CIRCLE_SHADOW_SIDES * sizeof(std::uint16_t)));
    for (std::uint16_t i = 0; i < CIRCLE_SHADOW_SIDES; i++)
    {
        pusList[3 * i] = 0;
        pusList[3 * i + 1] = std::uint16_t(i + 1);
        // The last triangle closes the circle by going back to rim vertex 1 instead of running
        // past the end: with eight sides, i = 6 gives 0, 7, 8 and i = 7 gives 0, 8, 1.
        pusList[3 * i + 2] = std::uint16_t(i + 1 == CIRCLE_SHADOW_SIDES ? 1 : i + 2);
    }
    NiTriShape* pkDisc = new NiTriShape(
        new NiTriShapeData(usVertices, pkVertex, nullptr, pkColor, nullptr, 0, 0, CIRCLE_SHADOW_SIDES, pusList));
    pkDisc->SetName("disc");
    NiAlphaProperty* pkAlpha = new NiAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    pkDisc->AddRenderProperty(pkAlpha);
    // The vertex colours act as the emissive colour and lighting uses only that, so the disc needs
    // no normals and no light in the scene. Without this property the alpha gradient in the
    // vertices would not be sure to reach the blending.
    NiVertexColorProperty* pkColors = new NiVertexColorProperty;
    pkColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    pkDisc->AddRenderProperty(pkColors);
    // Tested but not written: things in front still hide the shadow, while the transparent disc
    // leaves no depth that would cut into what is drawn after it.
    NiZBufferProperty* pkDepth = new NiZBufferProperty;
    pkDepth->SetZBufferTest(true);
    pkDepth->SetZBufferWrite(false);
    pkDisc->AddRenderProperty(pkDepth);
    NiStencilProperty* pkTwoSided = new NiStencilProperty;
    pkTwoSided->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    pkDisc->AddRenderProperty(pkTwoSided);
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("CircleShadow");
    spRoot->AddChildNode(pkDisc);
    return spRoot;
}

// The quad stands in the plane y = 0, unlike that of the effect models. The root's name is only a
// default; WriteFontFolder gives each caption and digit its own.
NiRefPtr<NiNode> MakeGlyphModel(const NiColor& kColor, float fHalfSize)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("glyph");
    spRoot->AddChildNode(MakeQuad(kColor, fHalfSize, true));
    return spRoot;
}

NiRefPtr<NiNode> MakeFontDummy(const char* pcGlyphNode, bool bBillboard, float fAnimLength)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("dummy");
    // The plain node is the deliberately wrong variant, with the same name and place in the tree
    // but without the billboard type. The node is left empty either way, with no glyph in it.
    NiNode* pkGlyphs = bBillboard ? new NiBillboardNode : new NiNode;
    pkGlyphs->SetName(pcGlyphNode);
    spRoot->AddChildNode(pkGlyphs);
    AddAnimation(spRoot, fAnimLength);
    return spRoot;
}

NiRefPtr<NiNode> MakeSailSprayModel(int32_t iRows, const NiColor& kColor)
{
    // At least two rows are needed, as with one there would be no triangles and the division by
    // usRows - 1 below would be by zero. The upper limit keeps the 16-bit numbers in range: 1000
    // rows make 3000 vertices and 3996 triangles.
    const std::uint16_t usRows = std::uint16_t(iRows < 2 ? 2 : iRows > 1000 ? 1000 : iRows);
    const std::uint16_t usVertices = std::uint16_t(3 * usRows);
    auto* pkVertex = static_cast<NiVector3*>(NiEngineAlloc(usVertices * sizeof(NiVector3)));
    auto* pkColor = static_cast<NiColorA*>(NiEngineAlloc(usVertices * sizeof(NiColorA)));
    auto* pkUV = static_cast<NiVector2*>(NiEngineAlloc(usVertices * sizeof(NiVector2)));
    for (std::uint16_t r = 0; r < usRows; r++)
    {
        for (std::uint16_t c = 0; c < 3; c++)
        {
            const std::uint16_t v = std::uint16_t(3 * r + c);
            // Three columns at x = -1000, 0 and 1000, with rows 100 apart along y. The texture
            // runs once over the whole sheet: with 81 rows, the last row lies at y = 8000 with v =
            // 1.
            pkVertex[v] = NiVector3(-1000.0f + 1000.0f * float(c), 100.0f * float(r), 0.0f);
            pkColor[v] = NiColorA(kColor.r, kColor.g, kColor.b, 1.0f);
            pkUV[v] = NiVector2(0.5f * float(c), float(r) / float(usRows - 1));
        }
    }
    // Each gap between two rows holds two quads of two triangles: 81 rows have 80 gaps and so 320
    // triangles, or 960 indices.
    const std::uint16_t usTriangles = std::uint16_t(4 * (usRows - 1));
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(3 * usTriangles * sizeof(std::uint16_t)));
    for (std::uint16_t r = 0; r + 1 < usRows; r++)
    {
        const std::uint16_t c = std::uint16_t(3 * r);
        // c is the first vertex of this row and c + 3 the one above it in the next. For row 0 the
        // triangles are 0 1 3, 1 4 3, 1 2 4 and 2 5 4, all wound the same way.
        const std::uint16_t ausQuad[12] = {c,
                                           std::uint16_t(c + 1),
                                           std::uint16_t(c + 3),
                                           std::uint16_t(c + 1),
                                           std::uint16_t(c + 4),
                                           std::uint16_t(c + 3),
                                           std::uint16_t(c + 1),
                                           std::uint16_t(c + 2),
                                           std::uint16_t(c + 4),
                                           std::uint16_t(c + 2),
                                           std::uint16_t(c + 5),
                                           std::uint16_t(c + 4)};
        std::memcpy(pusList + 12 * r, ausQuad, sizeof(ausQuad));
    }
    NiTriShape* pkPlane =
        new NiTriShape(new NiTriShapeData(usVertices, pkVertex, nullptr, pkColor, pkUV, 1, 0, usTriangles, pusList));
    pkPlane->SetName("Plane01");
    NiAlphaProperty* pkAlpha = new NiAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    pkPlane->AddRenderProperty(pkAlpha);
    // As with the shadow disc, the colour comes from the vertices alone, so the sheet is passed no
    // normals.
    NiVertexColorProperty* pkColors = new NiVertexColorProperty;
    pkColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    pkPlane->AddRenderProperty(pkColors);
    NiStencilProperty* pkTwoSided = new NiStencilProperty;
    pkTwoSided->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    pkPlane->AddRenderProperty(pkTwoSided);
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("SailSpray");
    spRoot->AddChildNode(pkPlane);
    return spRoot;
}

// The caller must keep the model alive during the call; a smart pointer returned by a Make
// function and passed directly lives long enough.
bool WriteModel(const std::string& kPath, NiObject* pkTop)
{
    std::error_code kError;
    // An error while creating the folders is not reported here; if the folder is really lacking,
    // Save fails and its result tells the caller.
    std::filesystem::create_directories(std::filesystem::path(kPath).parent_path(), kError);
    NiObjectStream kStream;
    kStream.InsertTopObject(pkTop);
    return kStream.Save(kPath.c_str());
}

// Replaces an existing file. Empty content counts as a failure: the file is created or emptied,
// but the result is false.
bool WriteBytes(const std::string& kPath, const std::vector<std::uint8_t>& kBytes)
{
    std::error_code kError;
    std::filesystem::create_directories(std::filesystem::path(kPath).parent_path(), kError);
    std::ofstream kOut(kPath, std::ios::binary | std::ios::trunc);
    kOut.write(reinterpret_cast<const char*>(kBytes.data()), std::streamsize(kBytes.size()));
    return !kBytes.empty() && kOut.good();
}

bool WriteText(const std::string& kPath, const std::string& kText)
{
    // The text is written in binary mode, so line ends stay as they are in the string on every
    // platform.
    return WriteBytes(kPath, std::vector<std::uint8_t>(kText.begin(), kText.end()));
}

// The number in each entry is the animation length in this list; the quad's size is chosen by
// WriteEffectFolder. The list is built on the first call, and the reference stays valid
// afterwards.
const std::vector<DemoEffect>& GetDemoEffects()
{
    static const std::vector<DemoEffect> s_kEffects = {
        {"fire.nif", 2.0f, NiColor(1.0f, 0.25f, 0.0f)},       {"spark.nif", 0.5f, NiColor(1.0f, 1.0f, 0.0f)},
        {"levelup_com.nif", 3.0f, NiColor(0.0f, 1.0f, 0.5f)}, {"ES_dead.nif", 1.5f, NiColor(0.5f, 0.0f, 1.0f)},
        {"candle.nif", 1.0f, NiColor(1.0f, 0.75f, 0.25f)},    {"torch.nif", 1.0f, NiColor(1.0f, 0.5f, 0.0f)},
        {"Portal.nif", 4.0f, NiColor(0.0f, 0.5f, 1.0f)},      {"Portal_sea.nif", 4.0f, NiColor(0.0f, 1.0f, 1.0f)},
        {"aura.nif", 2.5f, NiColor(1.0f, 1.0f, 1.0f)},
    };
    return s_kEffects;
}

// Here the number is the half size of the flat quad and not a length of time, although the field
// is called m_fAnimLength: the landmark is 40 units wide, the others 2.
const std::vector<DemoEffect>& GetMarkerEffects()
{
    static const std::vector<DemoEffect> s_kMarkers = {
        {"landmark.nif", 20.0f, NiColor(0.0f, 1.0f, 0.0f)},
        {"mouse_cannonhitrange00.nif", 1.0f, NiColor(1.0f, 0.5f, 0.0f)},
        {"mouse_cannonhitrange01.nif", 1.0f, NiColor(1.0f, 0.0f, 0.0f)},
        {"mine_installrange.nif", 1.0f, NiColor(0.0f, 0.6f, 1.0f)},
    };
    return s_kMarkers;
}

// The number is an animation length again; the shots share a half size of 6, given in
// WriteEffectFolder.
const std::vector<DemoEffect>& GetShotEffects()
{
    static const std::vector<DemoEffect> s_kShots = {
        {"ES_Nhit000.nif", 1.0f, NiColor(1.0f, 1.0f, 0.5f)},
        {"ES_Nhit001.nif", 1.0f, NiColor(1.0f, 0.5f, 0.5f)},
        {"proj_seaskill.nif", 10.0f, NiColor(1.0f, 0.0f, 1.0f)},
        {"torpedo.nif", 10.0f, NiColor(0.2f, 0.2f, 0.2f)},
        {"yamato_shell.nif", 10.0f, NiColor(0.3f, 0.3f, 0.3f)},
        {"mine.nif", 10.0f, NiColor(0.1f, 0.1f, 0.1f)},
        {"Proj_Cariad_Fly.nif", 10.0f, NiColor(1.0f, 0.9f, 0.3f)},
        {"Proj_Cariad_Cast.nif", 0.5f, NiColor(1.0f, 0.6f, 0.1f)},
        {"Proj_Cariad_Damage.nif", 0.5f, NiColor(1.0f, 0.2f, 0.1f)},
    };
    return s_kShots;
}

const std::vector<DemoEffect>& GetFishingEffects()
{
    static const std::vector<DemoEffect> s_kEffects = {
        {"fishing_start.nif", 1.0f, NiColor(0.6f, 0.8f, 1.0f)},
        {"fishing_end.nif", 1.0f, NiColor(0.8f, 0.9f, 1.0f)},
    };
    return s_kEffects;
}

// The number is a half size, as for the markers. These models are made without animation.
const std::vector<DemoEffect>& GetGuildWarEffects()
{
    static const std::vector<DemoEffect> s_kEffects = {
        {"gwobjef00.nif", GUILD_WAR_POINT_HALF_SIZE, NiColor(1.0f, 1.0f, 0.0f)},
        {"gwobjef01.nif", GUILD_WAR_POINT_HALF_SIZE, NiColor(1.0f, 0.0f, 0.0f)},
        {"gwobjef02.nif", GUILD_WAR_POINT_HALF_SIZE, NiColor(0.0f, 0.4f, 1.0f)},
        {"pvprtwall.nif", GUILD_WAR_WALL_HALF_SIZE, NiColor(0.0f, 1.0f, 0.0f)},
        {"gw_resurrect.nif", 20.0f, NiColor(1.0f, 1.0f, 1.0f)},
        {"gwobj_point_resurrect.nif", 20.0f, NiColor(1.0f, 0.5f, 1.0f)},
        {"gwobj_point_destroy.nif", 20.0f, NiColor(0.5f, 0.25f, 0.0f)},
        {"gwobj_point_resurrect_standby.nif", 2.0f, NiColor(0.5f, 0.5f, 0.5f)},
    };
    return s_kEffects;
}

// The number is a half size, which WriteFishingModels passes to MakeFishingModel; a fish of 1
// therefore measures 60 units across once the hand has scaled it.
const std::vector<DemoEffect>& GetFishingModels()
{
    static const std::vector<DemoEffect> s_kModels = {
        {"fishing_float.nif", 6.0f, NiColor(1.0f, 0.1f, 0.1f)},
        {"fishing_float_pull.nif", 6.0f, NiColor(1.0f, 0.5f, 0.1f)},
        // The catches hang from the hand, which scales them by 30.
        {"fishing_fish.nif", 1.0f, NiColor(0.3f, 0.6f, 0.9f)},
        {"fishing_float_idle.nif", 0.5f, NiColor(1.0f, 1.0f, 1.0f)},
        {"fishing_box.nif", 1.0f, NiColor(0.6f, 0.4f, 0.2f)},
    };
    return s_kModels;
}

// A flat quad with no animation, plus an empty node "Dummy01" one half size below its centre as an
// attachment point: for the float of half size 6 it sits at (0, 0, -6).
NiRefPtr<NiNode> MakeFishingModel(const NiColor& kColor, float fHalfSize)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("fishing");
    NiTriShape* pkQuad = MakeQuad(kColor, fHalfSize, false);
    NiMatrix3x3 kFlat;
    kFlat.MakeYRotation(1.5707964f);
    pkQuad->SetRotate(kFlat);
    spRoot->AddChildNode(pkQuad);
    NiNode* pkHook = new NiNode;
    pkHook->SetName("Dummy01");
    pkHook->SetTranslate(NiVector3(0.0f, 0.0f, -fHalfSize));
    spRoot->AddChildNode(pkHook);
    return spRoot;
}

bool WriteFishingModels(const std::string& kItemFolder)
{
    bool bOk = true;
    // The call stands before bOk in the condition, so that a failed file does not keep the
    // remaining ones from being written.
    for (const DemoEffect& kModel : GetFishingModels())
        bOk = WriteModel(Slash(kItemFolder) + "item_not/" + kModel.m_pcName,
                         MakeFishingModel(kModel.m_kColor, kModel.m_fAnimLength)) &&
              bOk;
    return bOk;
}

std::string EffectDataTableXml()
{
    // The rows include angles beside a rotationuse of No, a negative scale, and two names that
    // differ only in case but carry scales of 1.5 and 3. The elements follow each other without a
    // common root, so the reader must accept that. Only ASCII is used, so the bytes agree with the
    // declared encoding.
    return "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n"
           "<EffectInfo name=\"levelup_com.nif\" rotationuse=\"No\" x=\"90\" y=\"0\" z=\"45\" scale=\"1.0\" />\n"
           "<EffectInfo name=\"aura.nif\" rotationuse=\"Yes\" x=\"0\" y=\"0\" z=\"0\" scale=\"-2\" />\n"
           "<EffectInfo name=\"FIRE.nif\" rotationuse=\"No\" x=\"0\" y=\"0\" z=\"0\" scale=\"1.5\" />\n"
           "<EffectInfo name=\"fire.nif\" rotationuse=\"Yes\" x=\"0\" y=\"0\" z=\"90\" scale=\"3\" />\n";
}

std::string LandSkillEffectXml()
{
    return "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n"
           "<LandSkill name=\"fire.nif\" />\n<LandSkill name=\"spark.nif\" />\n";
}

std::string SeaSkillEffectXml()
{
    return "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<SeaSkill name=\"Portal_sea.nif\" />\n";
}

std::string DamageXml()
{
    // Unlike the effect tables this one has a single root, and the same element name "class" is
    // used at all three depths, so only depth and attributes tell the levels apart. hit01 has two
    // bones and hit02 one.
    return "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n"
           "<class name=\"DamageBoneInfo\">\n"
           "  <class Code=\"hit01\" Type=\"1\" Time=\"0.25\">\n"
           "    <class BoneName=\"Bip01 Spine\" x=\"10\" y=\"0\" z=\"5\" />\n"
           "    <class BoneName=\"Bip01 Head\" x=\"-4.5\" y=\"2\" z=\"0\" />\n"
           "  </class>\n"
           "  <class Code=\"hit02\" Type=\"2\" Time=\"0.5\">\n"
           "    <class BoneName=\"Bip01 Pelvis\" x=\"0\" y=\"0\" z=\"8\" />\n"
           "  </class>\n"
           "</class>\n";
}

std::string GroundEffectText()
{
    // The second word is the name of a demo effect without its .nif, so it has to match an entry
    // of GetDemoEffects. The first word may repeat, as "torch" does here.
    return "torch candle pos(1 2 3) scale(2) rot(0 0 90) speed(1) start(0)\n"
           "torch torch pos(-120 40 0) scale(1) rot(0 0 0) speed(0.5) start(0.25)\n"
           "mark Portal pos(200 -80 0) scale(10) rot(0 0 45) speed(12) start(1.5)\n";
}

bool WriteFontFolder(const std::string& kFontFolder, const char* pcBrokenDummy)
{
    const std::string kFolder = Slash(kFontFolder);
    bool bOk = true;
    const char* const apcDummies[4] = {"Font_dummy.nif", "Font_critical_dummy.nif", "damage_number_dummy.nif",
                                       "damage_number_critical_dummy.nif"};
    for (int i = 0; i < 4; i++)
    {
        // Null means that no dummy is broken. The name must match exactly, including case; the
        // chosen file is still written as a valid model, only with a plain node in place of the
        // billboard, so the result stays true.
        const bool bBroken = pcBrokenDummy && std::strcmp(pcBrokenDummy, apcDummies[i]) == 0;
        // The first two dummies carry the node "FONTROOT" and the last two "NUMBERROOT", so the
        // order of the array above matters.
        NiRefPtr<NiNode> spDummy = MakeFontDummy(i < 2 ? "FONTROOT" : "NUMBERROOT", !bBroken, 1.0f);
        bOk = WriteModel(kFolder + apcDummies[i], spDummy) && bOk;
    }
    for (const char* pcCaption :
         {"Font_SelfCritical.nif", "Font_SelfMiss.nif", "Font_EnemyCritical.nif", "Font_EnemyMiss.nif"})
    {
        NiRefPtr<NiNode> spCaption = MakeGlyphModel(NiColor(1.0f, 0.0f, 0.0f), 8.0f);
        // The caption's node name keeps the .nif ending, while the digits below are named without
        // it.
        spCaption->SetName(pcCaption);
        bOk = WriteModel(kFolder + pcCaption, spCaption) && bOk;
    }
    for (const char* pcSet : {"Font_SelfDNum", "Font_EnemyNum", "Font_SelfMNum"})
    {
        // Runs to 10 inclusive, so each set has eleven models, for example Font_SelfDNum0.nif to
        // Font_SelfDNum10.nif, and the three sets make 33 files.
        for (int d = 0; d <= 10; d++)
        {
            NiRefPtr<NiNode> spDigit = MakeGlyphModel(NiColor(1.0f, 1.0f, 1.0f), 6.0f);
            spDigit->SetName((std::string(pcSet) + std::to_string(d)).c_str());
            bOk = WriteModel(kFolder + pcSet + std::to_string(d) + ".nif", spDigit) && bOk;
        }
    }
    return bOk;
}

std::vector<std::pair<std::string, std::string>> SkillVisualFiles()
{
    const std::string kHead = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n";
    // Each pair is a skill code, used as the file name, and its XML. The first skill has
    // animations, effects and two sword tracers, with one AniInfo lacking its AniID; the second
    // has a projectile and leaves several elements empty, so a reader meets both absent attributes
    // and elements without children.
    return {
        {"ck000100",
         kHead + "<Skill Code=\"ck000100\">\n"
                 "  <SkillInfo class=\"Casting\">\n"
                 "    <Animation>\n"
                 "      <AniInfo AniID=\"7\" WeaponType=\"HAND\"><TextKey Name=\"start\" Time=\"0.1\"/></AniInfo>\n"
                 "      <AniInfo WeaponType=\"SWORD\"/>\n"
                 "    </Animation>\n"
                 "    <Effect><EffectInfo EffectType=\"Sound\" EffectName=\"cast.wav\" TargetType=\"Self\" "
                 "DummyName=\"dummy01\" Looping=\"False\"/></Effect>\n"
                 "  </SkillInfo>\n"
                 "  <SkillInfo class=\"Activity\">\n"
                 "    <Animation><AniInfo AniID=\"3\" WeaponType=\"DSWORD\"/></Animation>\n"
                 "    <Effect><EffectInfo EffectType=\"Effect\" EffectName=\"Mon_Damage_Melee.nif\" "
                 "TargetType=\"Other\" DummyName=\"fire1\" Looping=\"True\"/></Effect>\n"
                 "    <SwordTracer>\n"
                 "      <SwordTracerInfo Type=\"Main\" TextureName=\"blade.dds\" MainShader=\"FxTracer\" "
                 "BaseMap=\"blade.dds\"/>\n"
                 "      <SwordTracerInfo Type=\"Sub\" TextureName=\"glow.dds\" MainShader=\"FxAfterImageTracer\" "
                 "BaseMap=\"glow.dds\"/>\n"
                 "    </SwordTracer>\n"
                 "  </SkillInfo>\n"
                 "</Skill>\n"},
        {"ck001600", kHead +
                         "<Skill Code=\"ck001600\">\n"
                         "  <SkillInfo class=\"Casting\"><Animation/><Effect/></SkillInfo>\n"
                         "  <SkillInfo class=\"Activity\"><Animation><AniInfo AniID=\"12\" WeaponType=\"RIFLE\"/>"
                         "</Animation><Effect/><SwordTracer/></SkillInfo>\n"
                         "  <Projectile><ProjectileInfo ProjectileName=\"Mon_Damage_MeleeCri.nif\" ShotDummy=\"fire1\" "
                         "ShotEffect=\"Mon_Damage_Melee.nif\" ShotSound=\"shot.wav\" GoalDummy=\"dummy_body\" "
                         "Speed=\"800.5\" ProjectileType=\"Curve\" ShotCount=\"2\" ProjTracerUse=\"True\" "
                         "ProjTracerEffect=\"tail.dds\" DefaultResultEffect=\"Mon_Damage_Melee.nif\" "
                         "DefaultResultSound=\"hit.wav\" TargetResultEffect=\"Mon_Damage_MeleeCri.nif\" "
                         "TargetResultSound=\"hit.wav\" TargetResultDummy=\"dummy_head\"/></Projectile>\n"
                         "</Skill>\n"},
    };
}

std::pair<std::string, std::string> BrokenSkillVisualFile()
{
    // The text ends with Skill, SkillInfo and Animation still open, so it is not well-formed XML.
    // WriteSkillVisualFolder does not include it; a test that wants it has to write it.
    return {"ck001700", "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n"
                        "<Skill Code=\"ck001700\"><SkillInfo class=\"Casting\"><Animation>\n"};
}

bool WriteSkillVisualFolder(const std::string& kDataFolder)
{
    bool bOk = true;
    for (const auto& [kCode, kText] : SkillVisualFiles())
        bOk = WriteText(Slash(kDataFolder) + "DataTable/SkillTableClient/" + kCode + ".xml", kText) && bOk;
    return bOk;
}

NiRefPtr<NiCamera> MakeTopDownCamera(float fHeight, float fHalfSize)
{
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetTranslate(NiVector3(0.0f, 0.0f, fHeight));
    // Looking straight down with world +y as up, the cross product gives (1, 0, 0) for the right,
    // so world x runs to the right and y upwards in the picture.
    const NiVector3 kDir(0.0f, 0.0f, -1.0f), kUp(0.0f, 1.0f, 0.0f), kRight = NiVector3::Cross(kDir, kUp);
    // The values are given row by row, which makes the columns direction, up and right, the axes
    // along which the engine's camera looks, points up and points right.
    spCamera->SetRotate(NiMatrix3x3(kDir.x, kUp.x, kRight.x, kDir.y, kUp.y, kRight.y, kDir.z, kUp.z, kRight.z));
    // An orthographic view, so sizes do not depend on depth and the picture shows a square of
    // twice fHalfSize. The far plane is three heights away: a camera at 100 covers z from 99 down
    // to -200.
    spCamera->SetViewFrustum(NiViewFrustum(-fHalfSize, fHalfSize, fHalfSize, -fHalfSize, 1.0f, 3.0f * fHeight, true));
    // Brings the world transform in line with the position and rotation set above, as the camera
    // has no parent whose update would do it.
    spCamera->Update(0.0f);
    return spCamera;
}

// Hands the two children back through the parameters, replacing what those held. Both start at the
// parent's origin, so the caller has to move them apart for the blade to have a length, and update
// the node afterwards.
NiRefPtr<NiNode> MakeBladeNode(NiRefPtr<NiNode>& spBase, NiRefPtr<NiNode>& spTip)
{
    NiRefPtr<NiNode> spNode = new NiNode;
    spBase = new NiNode;
    spBase->SetName("fire1");
    spTip = new NiNode;
    spTip->SetName("fire2");
    spNode->AddChildNode(spBase);
    spNode->AddChildNode(spTip);
    return spNode;
}

bool WriteEffectFolder(const std::string& kDataFolder)
{
    const std::string kEffect = Slash(kDataFolder) + "Effect/";
    bool bOk = true;
    for (const DemoEffect& kDemo : GetDemoEffects())
    {
        // The level-up glow stands around the character, big enough to be seen in the demo town.
        const float fHalfSize = std::strcmp(kDemo.m_pcName, "levelup_com.nif") == 0 ? LEVEL_UP_HALF_SIZE : 2.0f;
        NiRefPtr<NiNode> spModel = MakeEffectModel(kDemo.m_fAnimLength, kDemo.m_kColor, fHalfSize);
        bOk = WriteModel(kEffect + kDemo.m_pcName, spModel) && bOk;
    }
    // For markers the table's number is passed as the half size, not as a length.
    for (const DemoEffect& kMarker : GetMarkerEffects())
        bOk = WriteModel(kEffect + kMarker.m_pcName, MakeMarkerModel(kMarker.m_kColor, kMarker.m_fAnimLength)) && bOk;
    for (const DemoEffect& kShot : GetShotEffects())
        bOk = WriteModel(kEffect + kShot.m_pcName, MakeEffectModel(kShot.m_fAnimLength, kShot.m_kColor, 6.0f)) && bOk;
    for (const DemoEffect& kSplash : GetFishingEffects())
        bOk = WriteModel(kEffect + kSplash.m_pcName, MakeMarkerModel(kSplash.m_kColor, 20.0f)) && bOk;
    for (const DemoEffect& kWar : GetGuildWarEffects())
    {
        // Lifted off the ground they stand on, so the field's ground does not cut through them.
        NiRefPtr<NiNode> spModel = MakeMarkerModel(kWar.m_kColor, kWar.m_fAnimLength, false);
        // Only the quad is raised, not the root, so the lift survives when the root is placed in
        // the world.
        spModel->GetAt(0)->SetTranslate(NiVector3(0.0f, 0.0f, GUILD_WAR_MARKER_LIFT));
        bOk = WriteModel(kEffect + kWar.m_pcName, spModel) && bOk;
    }
    bOk = WriteFishingModels(Slash(kDataFolder) + "Actor/User/Item/") && bOk;
    // 81 rows make a white sheet 2000 wide and 8000 long.
    bOk = WriteModel(kEffect + "SailSpray.nif", MakeSailSprayModel(81, NiColor(1.0f, 1.0f, 1.0f))) && bOk;
    bOk = WriteModel(kEffect + "Mon_itemdrop00.nif", MakeDropModel()) && bOk;
    bOk = WriteModel(kEffect + "CircleShadow.nif", MakeCircleShadowModel()) && bOk;
    bOk = WriteText(kEffect + "EffectDataTable.xml", EffectDataTableXml()) && bOk;
    bOk = WriteText(kEffect + "LandSkillEffect.xml", LandSkillEffectXml()) && bOk;
    bOk = WriteText(kEffect + "SeaSkillEffect.xml", SeaSkillEffectXml()) && bOk;
    bOk = WriteText(kEffect + "GroundEffect.txt", GroundEffectText()) && bOk;
    bOk = WriteText(Slash(kDataFolder) + "Actor/Damage.xml", DamageXml()) && bOk;
    bOk = WriteSkillVisualFolder(kDataFolder) && bOk;
    return WriteFontFolder(kEffect + "Font/") && bOk;
}
} // namespace EffectFixtures
