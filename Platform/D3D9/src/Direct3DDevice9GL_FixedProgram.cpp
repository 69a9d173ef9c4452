// Direct3DDevice9GL: the vertex program of fixed-function draws. It computes what Direct3D's fixed-function
// vertex pipeline computes (lighting in its left-handed camera space, texture coordinate generation and
// transforms with Direct3D's padding, the fog factor, point size); GL's fixed-function fragment stage (the texture
// combiners, fog and colour sum) reads its outputs. Positions come from ftransform, exactly as GL's fixed-function
// transform places them.
#include <cstdio>

#include "Direct3DDevice9GLImpl.h"

namespace detail
{
namespace
{
// main places the vertex, then works in camera space: P and N feed the lighting, the fog and point
// distances and the generated coordinates. A light out of range or outside its cone is left with
// continue. Its ambient part is added before the N.L test, so it still reaches surfaces turned
// away from the light. GLSL 1.20 has no integer remainder, so TexCoord finds a unit's component
// count by subtraction: unit 6 reads d3d_TexInput[1][2]. The uniform names have to match the
// strings LinkFixedProgram looks up, as a mismatch gives location -1 and no error.
const char* const kFixedVertexSource = R"(#version 120
attribute vec4 d3d_Specular;   // the vertex's second colour, BGRA bytes with their alpha
uniform ivec4 d3d_Input;       // vertex diffuse present, vertex specular present, texture units, pre-transformed
uniform ivec4 d3d_TexInput[2]; // components of each unit's coordinates
uniform ivec4 d3d_Lighting;    // on, lights, specular on, local viewer
uniform ivec4 d3d_Sources;     // diffuse, ambient, specular, emissive: 0 material, 1 vertex diffuse, 2 specular
uniform ivec4 d3d_Normalize;
uniform vec4 d3d_Ambient, d3d_MatDiffuse, d3d_MatAmbient, d3d_MatSpecular, d3d_MatEmissive, d3d_Power;
uniform vec4 d3d_LightDiffuse[8], d3d_LightSpecular[8], d3d_LightAmbient[8];
uniform vec4 d3d_LightPosition[8];    // camera space; w: 1 point, 2 spot, 3 directional
uniform vec4 d3d_LightDirection[8];   // camera space, unit length
uniform vec4 d3d_LightAttenuation[8]; // a0, a1, a2, range
uniform vec4 d3d_LightSpot[8];        // cos(theta / 2), cos(phi / 2), falloff
uniform ivec4 d3d_FogMode;            // source (1 specular alpha, 2 vertex, 3 projected z), formula, range fog
uniform vec4 d3d_Fog;                 // start, end, density
uniform vec4 d3d_Point;               // size, minimum, maximum, viewport height (0: not scaled)
uniform vec4 d3d_PointScale;          // A, B, C
uniform ivec4 d3d_TexMode[8];         // generation, COUNT (0: no matrix, 5: the coordinates' own), projected
uniform mat4 d3d_TexMatrix[8];        // rows as columns: M * v is the row vector v times Direct3D's matrix

vec4 Source(int iSource, vec4 kMaterial)
{
    if (iSource == 1 && d3d_Input.x != 0)
        return gl_Color;
    if (iSource == 2 && d3d_Input.y != 0)
        return d3d_Specular;
    return kMaterial;
}

vec3 Reflection(vec3 P, vec3 N)
{
    vec3 I = d3d_Lighting.w != 0 ? normalize(P) : vec3(0.0, 0.0, 1.0);
    return reflect(I, N);
}

vec4 TexCoord(int iUnit, vec4 kIn, vec3 P, vec3 N)
{
    ivec4 kMode = d3d_TexMode[iUnit];
    int iInput = d3d_TexInput[iUnit / 4][iUnit - (iUnit / 4) * 4];
    vec4 c;
    if (kMode.x == 1)
        c = vec4(P, 1.0);
    else if (kMode.x == 2)
        c = vec4(N, 1.0);
    else if (kMode.x == 3)
        c = vec4(Reflection(P, N), 1.0);
    else if (kMode.x == 4)
    {
        vec3 R = Reflection(P, N);
        c = vec4(R.x * 0.5 + 0.5, 0.5 - R.y * 0.5, 1.0, 0.0);
    }
    else // Direct3D pads the missing components as (u, 1, 0, 0), (u, v, 1, 0), (u, v, w, 1)
        c = iInput <= 1 ? vec4(kIn.x, 1.0, 0.0, 0.0)
          : iInput == 2 ? vec4(kIn.xy, 1.0, 0.0)
          : iInput == 3 ? vec4(kIn.xyz, 1.0) : kIn;
    // PROJECTED without a COUNT divides by the last component the coordinates have (generated ones have three);
    // a COUNT beyond 4 counts those components too, through the matrix.
    int iOwn = kMode.x != 0 ? 3 : iInput;
    int iCount = kMode.y > 4 ? iOwn : kMode.y != 0 || kMode.z == 0 ? kMode.y : iOwn;
    if (iCount == 0)
        return vec4(c.xyz, 1.0);
    vec4 t = kMode.y != 0 ? d3d_TexMatrix[iUnit] * c : c;
    if (kMode.z != 0 && iCount >= 2) // divided by the last component the COUNT produces
        return vec4(t.xyz, iCount == 2 ? t.y : iCount == 3 ? t.z : t.w);
    return vec4(t.xyz, 1.0);
}

void main()
{
    gl_Position = ftransform();
    vec4 kEye = gl_ModelViewMatrix * gl_Vertex;
    gl_ClipVertex = kEye;
    vec3 P = kEye.xyz;
    vec3 N = gl_NormalMatrix * gl_Normal;
    if (d3d_Normalize.x != 0)
        N = normalize(N);
    vec4 kDiffuse = d3d_Input.x != 0 ? gl_Color : vec4(1.0);
    vec4 kSpecular = d3d_Input.y != 0 ? d3d_Specular : vec4(0.0);
    if (d3d_Lighting.x != 0)
    {
        vec4 Cd = Source(d3d_Sources.x, d3d_MatDiffuse);
        vec4 Ca = Source(d3d_Sources.y, d3d_MatAmbient);
        vec4 Cs = Source(d3d_Sources.z, d3d_MatSpecular);
        vec4 Ce = Source(d3d_Sources.w, d3d_MatEmissive);
        vec3 V = d3d_Lighting.w != 0 ? normalize(-P) : vec3(0.0, 0.0, -1.0);
        vec3 kAmbient = vec3(0.0), kDiffuseSum = vec3(0.0), kSpecularSum = vec3(0.0);
        for (int i = 0; i < 8; ++i)
        {
            if (i >= d3d_Lighting.y)
                break;
            vec3 L;
            float fAtten = 1.0;
            if (d3d_LightPosition[i].w == 3.0)
                L = -d3d_LightDirection[i].xyz;
            else
            {
                vec3 D = d3d_LightPosition[i].xyz - P;
                float fDistance = length(D);
                vec4 A = d3d_LightAttenuation[i];
                if (fDistance > A.w)
                    continue;
                L = D / max(fDistance, 1e-30);
                fAtten = 1.0 / max(A.x + A.y * fDistance + A.z * fDistance * fDistance, 1e-30);
                if (d3d_LightPosition[i].w == 2.0)
                {
                    vec4 S = d3d_LightSpot[i];
                    float fRho = dot(-L, d3d_LightDirection[i].xyz);
                    if (fRho <= S.y)
                        continue;
                    if (fRho <= S.x)
                    {
                        float fBase = (fRho - S.y) / (S.x - S.y);
                        fAtten *= S.z == 0.0 ? 1.0 : pow(fBase, S.z);
                    }
                }
            }
            kAmbient += fAtten * d3d_LightAmbient[i].rgb;
            float fNL = dot(N, L);
            if (fNL <= 0.0)
                continue;
            kDiffuseSum += fAtten * fNL * d3d_LightDiffuse[i].rgb;
            if (d3d_Lighting.z != 0)
            {
                float fNH = max(dot(N, normalize(L + V)), 0.0);
                float fPower = d3d_Power.x;
                kSpecularSum += fAtten * (fPower > 0.0 ? pow(fNH, fPower) : 1.0) * d3d_LightSpecular[i].rgb;
            }
        }
        kDiffuse = vec4(Ce.rgb + Ca.rgb * (d3d_Ambient.rgb + kAmbient) + Cd.rgb * kDiffuseSum, Cd.a);
        kSpecular = vec4(Cs.rgb * kSpecularSum, kSpecular.a);
    }
    gl_FrontColor = gl_BackColor = clamp(kDiffuse, 0.0, 1.0);
    vec4 kSecondary = d3d_Lighting.z != 0 ? clamp(kSpecular, 0.0, 1.0) : vec4(0.0);
    gl_FrontSecondaryColor = gl_BackSecondaryColor = kSecondary;

    // The fog factor (1: no fog); for projected z, GL's fog computes it per pixel from the interpolated z.
    if (d3d_FogMode.x == 1)
        gl_FogFragCoord = d3d_Input.y != 0 ? d3d_Specular.a : 1.0;
    else if (d3d_FogMode.x == 2)
    {
        // Vertex fog takes the depth's magnitude: a view looking down -z fogs as one looking down +z.
        float d = d3d_FogMode.z != 0 ? length(P) : abs(P.z);
        float f;
        if (d3d_FogMode.y == 1)
            f = exp(-d3d_Fog.z * d);
        else if (d3d_FogMode.y == 2)
            f = exp(-(d3d_Fog.z * d) * (d3d_Fog.z * d));
        else
            f = d3d_Fog.y == d3d_Fog.x ? 0.0 : (d3d_Fog.y - d) / (d3d_Fog.y - d3d_Fog.x);
        gl_FogFragCoord = clamp(f, 0.0, 1.0);
    }
    else
        gl_FogFragCoord = gl_Position.z / gl_Position.w;

    float fSize = d3d_Point.x;
    if (d3d_Point.w > 0.0)
    {
        float d = length(P);
        fSize = d3d_Point.w * fSize *
                inversesqrt(max(d3d_PointScale.x + d3d_PointScale.y * d + d3d_PointScale.z * d * d, 1e-30));
    }
    gl_PointSize = clamp(fSize, d3d_Point.y, d3d_Point.z);

    vec4 kZero = vec4(0.0, 0.0, 0.0, 1.0);
    gl_TexCoord[0] = d3d_Input.z > 0 ? TexCoord(0, gl_MultiTexCoord0, P, N) : kZero;
    if (d3d_Input.z > 1) gl_TexCoord[1] = TexCoord(1, gl_MultiTexCoord1, P, N);
    if (d3d_Input.z > 2) gl_TexCoord[2] = TexCoord(2, gl_MultiTexCoord2, P, N);
    if (d3d_Input.z > 3) gl_TexCoord[3] = TexCoord(3, gl_MultiTexCoord3, P, N);
    if (d3d_Input.z > 4) gl_TexCoord[4] = TexCoord(4, gl_MultiTexCoord4, P, N);
    if (d3d_Input.z > 5) gl_TexCoord[5] = TexCoord(5, gl_MultiTexCoord5, P, N);
    if (d3d_Input.z > 6) gl_TexCoord[6] = TexCoord(6, gl_MultiTexCoord6, P, N);
    if (d3d_Input.z > 7) gl_TexCoord[7] = TexCoord(7, gl_MultiTexCoord7, P, N);
}
)";
} // namespace

// Compiles the shared vertex shader and links it without a fragment shader, which leaves the
// fragments to GL's combiners. If either step fails, the log goes to stderr, the result is false
// and m_kFixed is not set. It has to succeed before LinkFixedProgram can serve generated fragment
// programs, since that attaches m_uiFixedVertexShader.
bool Direct3DDevice9GL::CreateFixedProgram()
{
    GLuint uiShader = GL_CALL(m_kGL, glCreateShader)(GL_VERTEX_SHADER);
    const char* pcText = kFixedVertexSource;
    GL_CALL(m_kGL, glShaderSource)(uiShader, 1, &pcText, nullptr);
    GL_CALL(m_kGL, glCompileShader)(uiShader);
    GLint iStatus = GL_FALSE;
    GL_CALL(m_kGL, glGetShaderiv)(uiShader, GL_COMPILE_STATUS, &iStatus);
    if (iStatus != GL_TRUE)
    {
        // Zeroed, and filled to one byte less than its size, so the text is terminated for the %s
        // even if the driver writes nothing.
        char acLog[1024] = {};
        GL_CALL(m_kGL, glGetShaderInfoLog)(uiShader, sizeof(acLog) - 1, nullptr, acLog);
        std::fprintf(stderr, "D3D9: the fixed-function vertex program does not compile: %s\n", acLog);
        GL_CALL(m_kGL, glDeleteShader)(uiShader);
        return false;
    }
    // Kept for the generated fragment programs, which link with it; it goes with the context.
    m_uiFixedVertexShader = uiShader;
    // This has to follow the assignment above, because the link attaches that member. The null
    // source asks for a program without a fragment shader.
    if (!LinkFixedProgram(nullptr, m_kFixedPlain))
        return false;
    // A copy, so replacing m_kFixed by another variant leaves the plain program's name and
    // locations ready to be copied back.
    m_kFixed = m_kFixedPlain;
    return true;
}

// Builds one program from the shared vertex shader and, if pcFragment is not null, a fragment
// shader compiled from it. kOut is written only after a successful link, so the caller's earlier
// program survives a failure; a program kOut held before is not deleted here. The failing paths
// print the log and delete what this call created.
bool Direct3DDevice9GL::LinkFixedProgram(const char* pcFragment, FixedProgram& kOut)
{
    char acLog[1024] = {};
    GLint iStatus = GL_FALSE;
    // GL gives no shader the name 0, so 0 stands for "no fragment shader" in the tests below.
    GLuint uiFragment = 0;
    if (pcFragment)
    {
        uiFragment = GL_CALL(m_kGL, glCreateShader)(GL_FRAGMENT_SHADER);
        GL_CALL(m_kGL, glShaderSource)(uiFragment, 1, &pcFragment, nullptr);
        GL_CALL(m_kGL, glCompileShader)(uiFragment);
        GL_CALL(m_kGL, glGetShaderiv)(uiFragment, GL_COMPILE_STATUS, &iStatus);
        if (iStatus != GL_TRUE)
        {
            GL_CALL(m_kGL, glGetShaderInfoLog)(uiFragment, sizeof(acLog) - 1, nullptr, acLog);
            std::fprintf(stderr, "D3D9: a fixed-function fragment program does not compile: %s\n", acLog);
            GL_CALL(m_kGL, glDeleteShader)(uiFragment);
            return false;
        }
    }
    GLuint uiProgram = GL_CALL(m_kGL, glCreateProgram)();
    GL_CALL(m_kGL, glAttachShader)(uiProgram, m_uiFixedVertexShader);
    if (uiFragment)
        GL_CALL(m_kGL, glAttachShader)(uiProgram, uiFragment);
    // An attribute's location takes effect at the next link, so this has to come before
    // glLinkProgram. It gives the second colour the same slot in every program linked here.
    GL_CALL(m_kGL, glBindAttribLocation)(uiProgram, kFixedSpecularAttribute, "d3d_Specular");
    GL_CALL(m_kGL, glLinkProgram)(uiProgram);
    // GL only flags an attached shader for deletion and frees it with the program, so its name
    // need not be kept. Doing it before the status check leaves the failing path just the program
    // to delete.
    if (uiFragment)
        GL_CALL(m_kGL, glDeleteShader)(uiFragment);
    GL_CALL(m_kGL, glGetProgramiv)(uiProgram, GL_LINK_STATUS, &iStatus);
    if (iStatus != GL_TRUE)
    {
        GL_CALL(m_kGL, glGetProgramInfoLog)(uiProgram, sizeof(acLog) - 1, nullptr, acLog);
        std::fprintf(stderr, "D3D9: a fixed-function program does not link: %s\n", acLog);
        GL_CALL(m_kGL, glDeleteProgram)(uiProgram);
        return false;
    }
    FixedProgram k;
    k.uiProgram = uiProgram;
    // A name the program lacks, or one the linker dropped as unused, gives -1. GL ignores uniform
    // writes to location -1, so the flushes can send their values without testing for it.
    auto At = [&](const char* pcName) { return GL_CALL(m_kGL, glGetUniformLocation)(uiProgram, pcName); };
    // d3d_TexInput holds eight counts in two ivec4; unit 5 is element [1][1]. With a count of 2,
    // (u, v) enters the matrix as (u, v, 1, 0), so a 2D translation comes from the third row of
    // Direct3D's matrix.
    k.iInput = At("d3d_Input"), k.iTexInput = At("d3d_TexInput");
    // A source that names a vertex colour falls back to the material when the vertices lack that
    // colour. With lighting off the vertex diffuse passes through, or white if there is none.
    k.iLighting = At("d3d_Lighting"), k.iSources = At("d3d_Sources"), k.iNormalize = At("d3d_Normalize");
    k.iAmbient = At("d3d_Ambient"), k.iMatDiffuse = At("d3d_MatDiffuse"), k.iMatAmbient = At("d3d_MatAmbient");
    k.iMatSpecular = At("d3d_MatSpecular"), k.iMatEmissive = At("d3d_MatEmissive"), k.iPower = At("d3d_Power");
    // The bare name of an array gives the location of its element 0, from which one upload with a
    // count can fill the following lights too.
    k.iLightDiffuse = At("d3d_LightDiffuse"), k.iLightSpecular = At("d3d_LightSpecular");
    k.iLightAmbient = At("d3d_LightAmbient"), k.iLightPosition = At("d3d_LightPosition");
    // With a0 = 1, a1 = 0 and a2 = 0.25, a light at distance 2 is scaled by 1 / (1 + 0.25 * 4) =
    // 0.5, provided its range is at least 2.
    k.iLightDirection = At("d3d_LightDirection"), k.iLightAttenuation = At("d3d_LightAttenuation");
    // The light fades between the two cones. With cosines 0.9 (inner) and 0.7 (outer) and falloff
    // 1, a vertex at cosine 0.8 gets (0.8 - 0.7) / (0.9 - 0.7) = 0.5.
    k.iLightSpot = At("d3d_LightSpot");
    // Linear vertex fog with start 10 and end 50 gives depth 20 the factor (50 - 20) / (50 - 10) =
    // 0.75. Equal start and end give 0 rather than a division by zero.
    k.iFogMode = At("d3d_FogMode"), k.iFog = At("d3d_Fog");
    k.iPoint = At("d3d_Point"), k.iPointScale = At("d3d_PointScale");
    // Looked up element by element, so one unit can be updated alone. A projected unit with COUNT
    // 3 that produces (4, 2, 2) gets q = 2, and the texture lookup divides to (2, 1). The bump
    // names do not occur in the vertex program, so they give -1 unless the fragment source uses
    // them.
    for (int i = 0; i < 8; ++i)
    {
        char acName[32];
        std::snprintf(acName, sizeof(acName), "d3d_TexMode[%d]", i);
        k.aiTexMode[i] = At(acName);
        std::snprintf(acName, sizeof(acName), "d3d_TexMatrix[%d]", i);
        k.aiTexMatrix[i] = At(acName);
        std::snprintf(acName, sizeof(acName), "d3d_BumpMatrix[%d]", i);
        k.aiBumpMatrix[i] = At(acName);
        std::snprintf(acName, sizeof(acName), "d3d_BumpLuminance[%d]", i);
        k.aiBumpLuminance[i] = At(acName);
        // Each stage samples the texture of its own unit.
        std::snprintf(acName, sizeof(acName), "d3d_Texture%d", i);
        // The plain program has no such samplers, so the lookup gives -1 and nothing is set.
        // glProgramUniform1i writes into the program without binding it, so m_uiCurrentProgram
        // stays true.
        const GLint iSampler = At(acName);
        if (iSampler >= 0)
            GL_CALL(m_kGL, glProgramUniform1i)(uiProgram, iSampler, i);
    }
    kOut = k;
    return true;
}

// Binds the program of fixed-function draws. It has to run before Flush clears the stage and fog
// bits, because they tell it to choose the variant again, and because the flushes write their
// uniforms into whichever program m_kFixed holds.
void Direct3DDevice9GL::UseFixedProgram()
{
    if (m_uiDirty & (kDirtyStages | kDirtyFog))
        SelectFixedVariant();
    // The key is the same for each variant, so this test cannot see that m_kFixed was replaced.
    // Whoever replaces it has to reset m_uiCurrentProgram too, or the former program stays in use.
    if (m_uiCurrentProgram == kFixedProgramKey)
        return;
    GL_CALL(m_kGL, glUseProgram)(m_kFixed.uiProgram);
    m_uiCurrentProgram = kFixedProgramKey;
}

// Tells the vertex program which inputs the draw's arrays supply, since a shader cannot tell a
// missing array from a constant attribute. uiUnits must not exceed 8, the number of counts
// d3d_TexInput holds.
void Direct3DDevice9GL::SetFixedInput(const GLInput& kIn, UINT uiUnits)
{
    FixedInput kNow;
    kNow.aiInput[0] = kIn.kColor.bEnabled ? 1 : 0;
    kNow.aiInput[1] = kIn.kSpecular.bEnabled ? 1 : 0;
    kNow.aiInput[2] = static_cast<GLint>(uiUnits);
    kNow.aiInput[3] = kIn.bPretransformed ? 1 : 0;
    for (UINT uiUnit = 0; uiUnit < uiUnits; ++uiUnit)
    {
        // The low word is the coordinate set and the high word the generation mode, which has to
        // be masked off: 0x10002 gives set 2. A set of 8 or more falls back to set 0 to stay
        // inside akTexCoord.
        UINT uiSet = m_kShadow.aauiStage[uiUnit][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
        const GLArray& kArray = kIn.akTexCoord[uiSet < 8 ? uiSet : 0];
        // 0 marks a set the vertices do not have. TexCoord then leaves a projected unit without a
        // COUNT undivided.
        kNow.aiTexInput[uiUnit] = kArray.bEnabled ? kArray.iSize : 0;
    }
    // There is one record for all variants, but uniforms belong to a single program. The record
    // has to be emptied when m_kFixed changes, or an equal input would leave a newly linked
    // program with its initial zeros.
    if (m_kFixedInput && *m_kFixedInput == kNow)
        return;
    m_kFixedInput = kNow;
    GL_CALL(m_kGL, glProgramUniform4iv)(m_kFixed.uiProgram, m_kFixed.iInput, 1, kNow.aiInput);
    GL_CALL(m_kGL, glProgramUniform4iv)(m_kFixed.uiProgram, m_kFixed.iTexInput, 2, kNow.aiTexInput);
}
} // namespace detail
