/*
 * Splits the text of one shader file into tokens, each with a kind, a name for messages and a
 * converted value. SetInput points the scanner at the caller's bytes without copying them, so the
 * buffer must outlive the calls to Next. Next repeats Scan until it delivers a token. Scan skips
 * blanks and comments, lets each token form offer the length it matches, keeps the longest and
 * converts its text. Words are then looked up in the keyword table. The read position and the line
 * number are the only state carried between calls.
 */
#include "NSFScanner.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace
{
// One row of the keyword table. Several spellings may yield the same token: PDP_DIFFUSE gives the
// name PDP_COLOR and the value 4, just as PDP_COLOR itself does, so the parser needs to know one
// name only. Rows sharing a name should also share the value.
struct KeywordEntry
{
    // Must be in upper case and consist of letters, digits and underscores, because Scan looks up
    // the upper-case form of a whole word; a row spelled otherwise would never be found.
    const char* m_pcSpelling;
    const char* m_pcName; // nullptr: the spelling itself
    // Zero is an ordinary value here (TSS_COLOROP and TOP_DISABLE have it), so it can't be used to
    // tell whether a keyword carries a value.
    std::uint32_t m_uiValue;
};

// Keyword spellings with the token they yield and the value their construct gives.
const KeywordEntry s_akKeywords[] = {
    {"NSFSHADER", nullptr, 0},
    {"ARTIST", nullptr, 0},
    {"HIDDEN", nullptr, 1},
    {"SAVE", nullptr, 0},
    {"ATTRIBUTES", nullptr, 0},
    {"GLOBAL_ATTRIBUTES", "GLOBALATTRIBUTES", 0},
    {"ATTRIB", nullptr, 0},
    {"ATTRIB_BOOL", nullptr, 0},
    {"ATTRIB_STRING", nullptr, 0},
    {"ATTRIB_UINT", nullptr, 0},
    {"ATTRIB_FLOAT", nullptr, 0},
    {"ATTRIB_POINT2", nullptr, 0},
    {"ATTRIB_POINT3", nullptr, 0},
    {"ATTRIB_POINT4", nullptr, 0},
    {"ATTRIB_MATRIX3", nullptr, 0},
    {"ATTRIB_TRANSFORM", nullptr, 0},
    {"ATTRIB_COLOR", nullptr, 0},
    {"ATTRIB_TEXTURE", nullptr, 0},
    {"PACKINGDEF", nullptr, 0},
    {"PD_STREAM", nullptr, 0},
    {"PD_FIXEDFUNCTION", nullptr, 0},
    {"PDP_POSITION", nullptr, 0},
    {"PDP_POINTSIZE", nullptr, 0},
    {"PDP_PSIZE", "PDP_POINTSIZE", 0},
    {"PDP_COLOR2", nullptr, 0},
    {"PDP_SPECULAR", "PDP_COLOR2", 0},
    {"PDP_POSITION2", nullptr, 0},
    {"PDP_NORMAL2", nullptr, 0},
    {"PDP_BLENDWEIGHTS", nullptr, 1},
    {"PDP_BLENDWEIGHT", "PDP_BLENDWEIGHTS", 1},
    {"PDP_BLENDINDICES", nullptr, 2},
    {"PDP_NORMAL", nullptr, 3},
    {"PDP_COLOR", nullptr, 4},
    {"PDP_DIFFUSE", "PDP_COLOR", 4},
    {"PDP_TEXCOORD0", nullptr, 5},
    {"PDP_TEXCOORD1", nullptr, 6},
    {"PDP_TEXCOORD2", nullptr, 7},
    {"PDP_TEXCOORD3", nullptr, 8},
    {"PDP_TEXCOORD4", nullptr, 9},
    {"PDP_TEXCOORD5", nullptr, 10},
    {"PDP_TEXCOORD6", nullptr, 11},
    {"PDP_TEXCOORD7", nullptr, 12},
    {"PDP_TANGENT", nullptr, 13},
    {"PDP_BINORMAL", nullptr, 14},
    {"PDP_EXTRADATA", nullptr, 0x80000000u},
    {"PDT_FLOAT1", nullptr, 0},
    {"PDT_FLOAT2", nullptr, 1},
    {"PDT_FLOAT3", nullptr, 2},
    {"PDT_FLOAT4", nullptr, 3},
    {"PDT_UBYTECOLOR", nullptr, 4},
    {"PDT_D3DCOLOR", "PDT_UBYTECOLOR", 4},
    {"PDT_UBYTE4", nullptr, 5},
    {"PDT_SHORT1", nullptr, 6},
    {"PDT_SHORT2", nullptr, 7},
    {"PDT_SHORT3", nullptr, 8},
    {"PDT_SHORT4", nullptr, 9},
    {"PDT_NORMSHORT1", nullptr, 10},
    {"PDT_SHORT1N", "PDT_NORMSHORT1", 10},
    {"PDT_NORMSHORT2", nullptr, 11},
    {"PDT_SHORT2N", "PDT_NORMSHORT2", 11},
    {"PDT_NORMSHORT3", nullptr, 12},
    {"PDT_SHORT3N", "PDT_NORMSHORT3", 12},
    {"PDT_NORMSHORT4", nullptr, 13},
    {"PDT_SHORT4N", "PDT_NORMSHORT4", 13},
    {"PDT_NORMPACKED3", nullptr, 14},
    {"PDT_PACKED3N", "PDT_NORMPACKED3", 14},
    {"PDT_PBYTE1", nullptr, 15},
    {"PDT_PBYTE2", nullptr, 16},
    {"PDT_PBYTE3", nullptr, 17},
    {"PDT_PBYTE4", nullptr, 18},
    {"PDT_FLOAT2H", nullptr, 19},
    {"PDT_NORMUBYTE4", nullptr, 20},
    {"PDT_UBYTE4N", "PDT_NORMUBYTE4", 20},
    {"PDT_NORMUSHORT2", nullptr, 21},
    {"PDT_USHORT2N", "PDT_NORMUSHORT2", 21},
    {"PDT_NORMUSHORT4", nullptr, 22},
    {"PDT_USHORT4N", "PDT_NORMUSHORT4", 22},
    {"PDT_UDEC3", nullptr, 23},
    {"PDT_NORMDEC3", nullptr, 24},
    {"PDT_DEC3N", "PDT_NORMDEC3", 24},
    {"PDT_FLOAT16_2", nullptr, 25},
    {"PDT_FLOAT16_4", nullptr, 26},
    {"PDTESS_DEFAULT", nullptr, 0},
    {"PDTESS_PARTIALU", nullptr, 1},
    {"PDTESS_PARTIALV", nullptr, 2},
    {"PDTESS_CROSSUV", nullptr, 3},
    {"PDTESS_UV", nullptr, 4},
    {"PDTESS_LOOKUP", nullptr, 5},
    {"PDTESS_LOOKUPPRESAMPLED", nullptr, 6},
    {"PDU_POSITION", nullptr, 0},
    {"PDU_BLENDWEIGHT", nullptr, 1},
    {"PDU_BLENDINDICES", nullptr, 2},
    {"PDU_NORMAL", nullptr, 3},
    {"PDU_PSIZE", nullptr, 4},
    {"PDU_TEXCOORD", nullptr, 5},
    {"PDU_TANGENT", nullptr, 6},
    {"PDU_BINORMAL", nullptr, 7},
    {"PDU_TESSFACTOR", nullptr, 8},
    {"PDU_POSITIONT", nullptr, 9},
    {"PDU_COLOR", nullptr, 10},
    {"PDU_FOG", nullptr, 11},
    {"PDU_DEPTH", nullptr, 12},
    {"PDU_SAMPLE", nullptr, 13},
    {"RENDERSTATES", nullptr, 0},
    {"VSPROGRAM", nullptr, 0},
    {"PSPROGRAM", nullptr, 0},
    {"PROGRAM", nullptr, 0},
    {"ENTRYPOINT", nullptr, 0},
    {"SHADERTARGET", nullptr, 0},
    {"SOFTWAREVP", nullptr, 0},
    {"BONEMATRIX3", nullptr, 0},
    {"BONEMATRIX4", nullptr, 0},
    {"SKINBONEMATRIX3", nullptr, 0},
    {"SKINBONEMATRIX4", nullptr, 0},
    {"REQUIREMENTS", nullptr, 0},
    {"VSVERSION", nullptr, 0},
    {"PSVERSION", nullptr, 0},
    {"USERVERSION", nullptr, 0},
    {"PLATFORM", nullptr, 0},
    {"BONESPERPARTITION", nullptr, 0},
    {"BINORMALTANGENTMETHOD", nullptr, 0},
    {"BINORMALTANGENTUVSOURCE", nullptr, 0},
    {"NBTMETHOD_NONE", nullptr, 0},
    {"NBTMETHOD_NI", nullptr, 1},
    {"NBTMETHOD_MAX", nullptr, 2},
    {"NBTMETHOD_ATI", nullptr, 3},
    {"USERDEFINEDDATA", nullptr, 0},
    {"IMPLEMENTATION", nullptr, 0},
    {"CLASSNAME", nullptr, 0},
    {"PASS", nullptr, 0},
    {"STAGE", nullptr, 0},
    {"SAMPLER", nullptr, 0},
    {"PROJECTED", nullptr, 0},
    {"USEMAPINDEX", nullptr, 0},
    {"USEMAPVALUE", nullptr, 0},
    {"INVERSE", nullptr, 0},
    {"TRANSPOSE", nullptr, 0},
    {"TTSRC_GLOBAL", nullptr, 0},
    {"TTSRC_CONSTANT", nullptr, 0},
    {"CM_DEFINED", "CMDEFINED", 0},
    {"CM_ATTRIBUTE", "CMATTRIBUTE", 0},
    {"CM_CONSTANT", "CMCONSTANT", 0},
    {"CM_GLOBAL", "CMGLOBAL", 0},
    {"CM_OPERATOR", "CMOPERATOR", 0},
    {"CM_OBJECT", "CMOBJECT", 0},
    {"VS_CONSTANTMAP", "VSCONSTANTMAP", 0},
    {"PS_CONSTANTMAP", "PSCONSTANTMAP", 0},
    {"TSS_COLOROP", nullptr, 0},
    {"TSS_COLORARG0", nullptr, 1},
    {"TSS_COLORARG1", nullptr, 2},
    {"TSS_COLORARG2", nullptr, 3},
    {"TSS_ALPHAOP", nullptr, 4},
    {"TSS_ALPHAARG0", nullptr, 5},
    {"TSS_ALPHAARG1", nullptr, 6},
    {"TSS_ALPHAARG2", nullptr, 7},
    {"TSS_RESULTARG", nullptr, 8},
    {"TSS_BUMPENVMAT00", nullptr, 9},
    {"TSS_BUMPENVMAT01", nullptr, 10},
    {"TSS_BUMPENVMAT10", nullptr, 11},
    {"TSS_BUMPENVMAT11", nullptr, 12},
    {"TSS_BUMPENVLSCALE", nullptr, 13},
    {"TSS_BUMPENVLOFFSET", nullptr, 14},
    {"TSS_TEXCOORDINDEX", nullptr, 15},
    {"TSS_TEXTURETRANSFORMFLAGS", nullptr, 16},
    {"TSS_TEXTRANSFLAGS", "TSS_TEXTURETRANSFORMFLAGS", 16},
    {"TSS_CONSTANT", "TSS_CONSTANT_DEPRECATED", 0},
    {"TSS_TEXTURE", nullptr, 0},
    {"TSS_TEXTRANSMATRIX", nullptr, 0},
    {"TSS_TEXTURETRANSFORMMATRIX", "TSS_TEXTRANSMATRIX", 0},
    {"TOP_DISABLE", nullptr, 0},
    {"TOP_SELECTARG1", nullptr, 1},
    {"TOP_SELECTARG2", nullptr, 2},
    {"TOP_MODULATE", nullptr, 3},
    {"TOP_MODULATE2X", nullptr, 4},
    {"TOP_MODULATE4X", nullptr, 5},
    {"TOP_ADD", nullptr, 6},
    {"TOP_ADDSIGNED", nullptr, 7},
    {"TOP_ADDSIGNED2X", nullptr, 8},
    {"TOP_SUBTRACT", nullptr, 9},
    {"TOP_ADDSMOOTH", nullptr, 10},
    {"TOP_BLENDDIFFUSEALPHA", nullptr, 11},
    {"TOP_BLENDTEXTUREALPHA", nullptr, 12},
    {"TOP_BLENDFACTORALPHA", nullptr, 13},
    {"TOP_BLENDTEXTUREALPHAPM", nullptr, 14},
    {"TOP_BLENDCURRENTALPHA", nullptr, 15},
    {"TOP_PREMODULATE", nullptr, 16},
    {"TOP_MODULATEALPHA_ADDCOLOR", nullptr, 17},
    {"TOP_MODULATECOLOR_ADDALPHA", nullptr, 18},
    {"TOP_MODULATEINVALPHA_ADDCOLOR", nullptr, 19},
    {"TOP_MODULATEINVCOLOR_ADDALPHA", nullptr, 20},
    {"TOP_BUMPENVMAP", nullptr, 21},
    {"TOP_BUMPENVMAPLUMINANCE", nullptr, 22},
    {"TOP_DOTPRODUCT3", nullptr, 23},
    {"TOP_MULTIPLYADD", nullptr, 24},
    {"TOP_LERP", nullptr, 25},
    {"TOP_BLENDFACTORALALPHA", "TOP_BLENDFACTORALPHA", 13},
    {"TOP_BLENDFACTORAAPHA", "TOP_BLENDFACTORALPHA", 13},
    {"TA_CURRENT", nullptr, 0},
    {"TA_DIFFUSE", nullptr, 1},
    {"TA_SELECTMASK", nullptr, 2},
    {"TA_SPECULAR", nullptr, 3},
    {"TA_TEMP", nullptr, 4},
    {"TA_TEXTURE", nullptr, 5},
    {"TA_TFACTOR", nullptr, 6},
    {"TA_ALPHAREPLICATE", nullptr, 0x40000000u},
    {"TA_COMPLEMENT", nullptr, 0x80000000u},
    {"TCI_PASSTHRU", nullptr, 0},
    {"TCI_CAMERASPACENORMAL", nullptr, 0x10000000u},
    {"TCI_CAMERASPACEPOSITION", nullptr, 0x20000000u},
    {"TCI_CAMERASPACEREFLECT", nullptr, 0x30000000u},
    {"TCI_CAMERASPACEREFLECTIONVECTOR", "TCI_CAMERASPACEREFLECT", 0x30000000u},
    {"TCI_SPHEREMAP", nullptr, 0x40000000u},
    {"TTFF_COUNT1", nullptr, 1},
    {"TTFF_COUNT2", nullptr, 2},
    {"TTFF_COUNT3", nullptr, 3},
    {"TTFF_COUNT4", nullptr, 4},
    {"TTFF_PROJECTED", nullptr, 256},
    {"TTFF_DISABLE", nullptr, 0},
    {"NTM_BASE", nullptr, 0x200000u},
    {"NTM_DARK", nullptr, 0x300000u},
    {"NTM_DETAIL", nullptr, 0x400000u},
    {"NTM_GLOSS", nullptr, 0x500000u},
    {"NTM_GLOW", nullptr, 0x600000u},
    {"NTM_BUMP", nullptr, 0x700000u},
    {"NTM_DECAL", nullptr, 0x1000000u},
    {"TT_WORLDPARALLEL", "TT_WORLD_PARALLEL", 1},
    {"TT_WORLDPERSPECTIVE", "TT_WORLD_PERSPECTIVE", 2},
    {"TT_WORLDSPHEREMAP", "TT_WORLD_SPHERE_MAP", 3},
    {"TT_CAMERASPHEREMAP", "TT_CAMERA_SPHERE_MAP", 4},
    {"TT_SPECULARCUBEMAP", "TT_SPECULAR_CUBE_MAP", 5},
    {"TT_DIFFUSECUBEMAP", "TT_DIFFUSE_CUBE_MAP", 6},
    {"TSAMP_ADDRESSU", nullptr, 0},
    {"TSAMP_ADDRESSV", nullptr, 1},
    {"TSAMP_ADDRESSW", nullptr, 2},
    {"TSAMP_BORDERCOLOR", nullptr, 3},
    {"TSAMP_MAGFILTER", nullptr, 4},
    {"TSAMP_MINFILTER", nullptr, 5},
    {"TSAMP_MIPFILTER", nullptr, 6},
    {"TSAMP_MIPMAPLODBIAS", nullptr, 7},
    {"TSAMP_MAXMIPLEVEL", nullptr, 8},
    {"TSAMP_MAXANISOTROPY", nullptr, 9},
    {"TSAMP_SRGBTEXTURE", nullptr, 10},
    {"TSAMP_ELEMENTINDEX", nullptr, 11},
    {"TSAMP_DMAPOFFSET", nullptr, 12},
    {"TSAMP_ALPHAKILL", "TSAMP_ALPHAKILL_DEPRECATED", 0},
    {"TSAMP_COLORKEYOP", "TSAMP_COLORKEYOP_DEPRECATED", 0},
    {"TSAMP_COLORSIGN", "TSAMP_COLORSIGN_DEPRECATED", 0},
    {"TSAMP_COLORKEYCOLOR", "TSAMP_COLORKEYCOLOR_DEPRECATED", 0},
    {"TADDR_WRAP", nullptr, 0},
    {"TADDR_MIRROR", nullptr, 1},
    {"TADDR_CLAMP", nullptr, 2},
    {"TADDR_BORDER", nullptr, 3},
    {"TADDR_MIRRORONCE", nullptr, 4},
    {"TADDR_CLAMPTOEDGE", "TADDR_CLAMPTOEDGE_DEPRECATED", 0},
    {"TEXF_NONE", nullptr, 0},
    {"TEXF_POINT", nullptr, 1},
    {"TEXF_LINEAR", nullptr, 2},
    {"TEXF_ANISOTROPIC", nullptr, 3},
    {"TEXF_PYRAMIDALQUAD", nullptr, 4},
    {"TEXF_QUASSIANQUAD", "TEXF_GAUSSIANQUAD", 5},
    {"TEXF_QUINCUNX", "TEXF_QUINCUNX_DEPRECATED", 0},
    {"TEXF_FLATCUBIC", "TEXF_FLATCUBIC_DEPRECATED", 0},
    {"TEXF_GAUSSIANCUBIC", "TEXF_GAUSSIANCUBIC_DEPRECATED", 0},
    {"TEXF_MAX", "TEXF_MAX_DEPRECATED", 0},
    {"TAK_DISABLE", "TAK_DISABLE_DEPRECATED", 0},
    {"TAK_ENABLE", "TAK_ENABLE_DEPRECATED", 0},
    {"TCKOP_DISABLE", "TCKOP_DISABLE_DEPRECATED", 0},
    {"TCKOP_ALPHA", "TCKOP_ALPHA_DEPRECATED", 0},
    {"TCKOP_RGBA", "TCKOP_RGBA_DEPRECATED", 0},
    {"TCKOP_KILL", "TCKOP_KILL_DEPRECATED", 0},
    {"OBJECTS", nullptr, 0},
    {"EFFECT_GENERALLIGHT", nullptr, 1},
    {"EFFECT_POINTLIGHT", nullptr, 2},
    {"EFFECT_DIRECTIONALLIGHT", nullptr, 3},
    {"EFFECT_SPOTLIGHT", nullptr, 4},
    {"EFFECT_ENVIRONMENTMAP", nullptr, 5},
    {"EFFECT_PROJECTEDSHADOWMAP", nullptr, 6},
    {"EFFECT_PROJECTEDLIGHTMAP", nullptr, 7},
    {"EFFECT_FOGMAP", nullptr, 8},
};

// Builds the lookup map on the first call and returns the same one afterwards. The map holds
// pointers into s_akKeywords, which stay good because the table is static and constant.
const std::unordered_map<std::string, const KeywordEntry*>& KeywordMap()
{
    static const std::unordered_map<std::string, const KeywordEntry*> s_kMap = []
    {
        std::unordered_map<std::string, const KeywordEntry*> kMap;
        // emplace leaves an existing key alone, so if a spelling were listed twice the earlier row
        // would win.
        for (const KeywordEntry& kEntry : s_akKeywords)
            kMap.emplace(kEntry.m_pcSpelling, &kEntry);
        return kMap;
    }();
    return s_kMap;
}

bool IsNameChar(char c)
{
    // The cast is needed because isalnum is undefined for negative values, which bytes above 127
    // have where char is signed. Digits count as name characters, so a word may start with one.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Gives the token name of a punctuation byte and also decides what punctuation is: Scan offers a
// punctuation token just for the bytes that get a name here. A new mark therefore needs a case
// here and nothing else in the scanner.
const char* PunctName(char c)
{
    switch (c)
    {
    case '{':
        return "L_ACCOLADE";
    case '}':
        return "R_ACCOLADE";
    case '(':
        return "L_PARENTHESE";
    case ')':
        return "R_PARENTHESE";
    case '[':
        return "L_BRACKET";
    case ']':
        return "R_BRACKET";
    case '<':
        return "L_ANGLEBRACKET";
    case '>':
        return "R_ANGLEBRACKET";
    case '=':
        return "ASSIGN";
    case ',':
        return "COMMA";
    // An underscore is also a name character. Alone it matches both forms with length 1 and
    // punctuation wins by being offered first; in "_a" the identifier is longer and wins.
    case '_':
        return "UNDERSCORE";
    case '*':
        return "ASTERIK";
    case '/':
        return "FORWARDSLASH";
    case '+':
        return "PLUS";
    case '-':
        return "MINUS";
    case '|':
        return "OR";
    default:
        return nullptr;
    }
}
} // namespace

const char* NSFScanner::KeywordName(const std::string& kUpper, std::uint32_t& uiValue)
{
    const auto& kMap = KeywordMap();
    auto kIt = kMap.find(kUpper);
    // On a miss uiValue is left as it was. Scan relies on this: it passes the value field of a
    // freshly reset token, so a plain identifier keeps 0.
    if (kIt == kMap.end())
        return nullptr;
    uiValue = kIt->second->m_uiValue;
    return kIt->second->m_pcName ? kIt->second->m_pcName : kIt->second->m_pcSpelling;
}

void NSFScanner::SetInput(const char* pcData, std::size_t stSize)
{
    m_pcData = pcData;
    // Null data is treated as empty, so AtEnd holds at once and the pointer is never read.
    m_stSize = pcData ? stSize : 0;
    m_stPos = 0;
    m_iLine = 1;
}

// Length of an integer ([+-]digits) or a float ([+-]digits.digits*[e[+-]digits]) at stPos; 0 when none.
std::size_t NSFScanner::MatchNumber(std::size_t stPos, bool& bFloat) const
{
    bFloat = false;
    std::size_t st = stPos;
    // A sign directly before digits belongs to the number, so "5-3" scans as the integers 5 and
    // -3, without a MINUS between them.
    if (!AtEnd(st) && (m_pcData[st] == '+' || m_pcData[st] == '-'))
        ++st;
    const std::size_t stDigits = st;
    while (!AtEnd(st) && IsDigit(m_pcData[st]))
        ++st;
    // A sign without digits is no number; Scan then takes it as PLUS or MINUS.
    if (st == stDigits)
        return 0;
    // The dot is what makes a float, and an exponent is looked for only after it. For "1e5" this
    // returns 1, and the longer word "1e5" wins in Scan as an identifier. Digits after the dot are
    // optional: "1." is a float.
    if (AtEnd(st) || m_pcData[st] != '.')
        return st - stPos;
    ++st;
    bFloat = true;
    while (!AtEnd(st) && IsDigit(m_pcData[st]))
        ++st;
    if (!AtEnd(st) && (m_pcData[st] == 'e' || m_pcData[st] == 'E'))
    {
        std::size_t stExp = st + 1;
        if (!AtEnd(stExp) && (m_pcData[stExp] == '+' || m_pcData[stExp] == '-'))
            ++stExp;
        const std::size_t stExpDigits = stExp;
        while (!AtEnd(stExp) && IsDigit(m_pcData[stExp]))
            ++stExp;
        // The exponent is taken only when it has at least one digit; otherwise the match ends
        // before the "e", so "1.5e+" measures 3.
        if (stExp > stExpDigits)
            st = stExp;
    }
    return st - stPos;
}

// Length of a path: ["/"] name {("/" | "//") name} ["." name], name = name characters, at least two bytes after
// the leading slash (so "/a" is a slash and a name); 0 when none.
std::size_t NSFScanner::MatchPath(std::size_t stPos) const
{
    std::size_t st = stPos;
    if (!AtEnd(st) && m_pcData[st] == '/')
        ++st;
    // The length test at the end counts from here, leaving out the leading slash.
    const std::size_t stBody = st;
    auto ReadName = [&](std::size_t stFrom)
    {
        std::size_t stEnd = stFrom;
        while (!AtEnd(stEnd) && IsNameChar(m_pcData[stEnd]))
            ++stEnd;
        return stEnd;
    };
    std::size_t stEnd = ReadName(st);
    if (stEnd == st)
        return 0;
    st = stEnd;
    for (;;)
    {
        std::size_t stSlash = st;
        if (AtEnd(stSlash) || m_pcData[stSlash] != '/')
            break;
        // One or two slashes may join names. As comments are recognized only at the start of a
        // token, "ab//cd" is one path, whereas in "ab// cd" the slashes are followed by no name
        // and start a comment.
        ++stSlash;
        if (!AtEnd(stSlash) && m_pcData[stSlash] == '/')
            ++stSlash;
        stEnd = ReadName(stSlash);
        // Slashes with no name after them are left for the next token, since st still marks the
        // end of the last complete name.
        if (stEnd == stSlash)
            break;
        st = stEnd;
    }
    // At most one extension is taken, and only with a name after the dot. From "ab.c.d" the path
    // is "ab.c"; the next dot matches no token form and is skipped as a stray byte.
    if (!AtEnd(st) && m_pcData[st] == '.')
    {
        stEnd = ReadName(st + 1);
        if (stEnd > st + 1)
            st = stEnd;
    }
    return st - stBody >= 2 ? st - stPos : 0;
}

void NSFScanner::Next(Token& kToken)
{
    // Scan returns false only after stepping over a stray byte, so each round moves forward and
    // the loop ends at a token or at the end of the data.
    while (!Scan(kToken))
    {
    }
}

// Reads one token at the current position. Returns true with the token filled in, which includes
// the end of the input, or false when a byte that starts no token was passed over.
bool NSFScanner::Scan(Token& kToken)
{
    // The reset matters because each kind sets only its own value fields; the others must read as
    // zero or empty and not keep what the previous token left.
    kToken = Token();
    for (;;)
    {
        // The position doesn't move at the end, so further calls keep returning TOKEN_END.
        if (AtEnd(m_stPos))
        {
            kToken.m_eKind = TOKEN_END;
            kToken.m_kName = "$end";
            return true;
        }
        const char c = m_pcData[m_stPos];
        if (c == ' ' || c == '\t' || c == '\r')
        {
            ++m_stPos;
            continue;
        }
        if (c == '\n')
        {
            ++m_iLine;
            ++m_stPos;
            continue;
        }
        if (c == '/' && !AtEnd(m_stPos + 1) && m_pcData[m_stPos + 1] == '/')
        {
            m_stPos += 2;
            while (!AtEnd(m_stPos) && m_pcData[m_stPos] != '\n')
                ++m_stPos;
            // The newline that ends the comment is consumed here, so its line has to be counted
            // here too; the newline branch above won't see it.
            if (!AtEnd(m_stPos))
                ++m_stPos;
            ++m_iLine;
            continue;
        }
        if (c == '/' && !AtEnd(m_stPos + 1) && m_pcData[m_stPos + 1] == '*')
        {
            m_stPos += 2;
            for (;;)
            {
                if (AtEnd(m_stPos))
                {
                    // The position is left at the end of the data, so this kind is reported once
                    // and the next call returns TOKEN_END.
                    kToken.m_eKind = TOKEN_BAD_COMMENT;
                    kToken.m_kName = "$end";
                    return true;
                }
                if (m_pcData[m_stPos] == '*' && !AtEnd(m_stPos + 1) && m_pcData[m_stPos + 1] == '/')
                {
                    m_stPos += 2;
                    break;
                }
                if (m_pcData[m_stPos] == '\n')
                    ++m_iLine;
                ++m_stPos;
            }
            continue;
        }
        break;
    }

    // Longest match; on equal length the earlier rule wins: integer, float, hex, version, punctuation, keyword or
    // boolean, identifier, path, quoted string.
    const std::size_t stStart = m_stPos;
    // Zero doubles as the mark that no form has matched; eBest means nothing until a length above
    // zero is offered.
    std::size_t stBest = 0;
    TokenKind eBest = TOKEN_END;
    // Keeps an offer only when it is strictly longer than the best so far. This makes the order of
    // the calls below the tie-break: "12" is offered first as an integer and then as an
    // identifier, both of length 2, and stays an integer. Offers of length 0 have no effect, so
    // matchers can pass on a failed match directly.
    auto Offer = [&](std::size_t stLen, TokenKind eKind)
    {
        if (stLen > stBest)
        {
            stBest = stLen;
            eBest = eKind;
        }
    };
    bool bFloat = false;
    const std::size_t stNumber = MatchNumber(stStart, bFloat);
    if (stNumber)
    {
        std::size_t stIntLen = stNumber;
        if (bFloat)
        {
            // The integer part alone is the integer candidate.
            stIntLen = 0;
            // Needs no end check: bFloat guarantees a dot inside the matched number.
            while (m_pcData[stStart + stIntLen] != '.')
                ++stIntLen;
        }
        Offer(stIntLen, TOKEN_INT);
        if (bFloat)
            Offer(stNumber, TOKEN_FLOAT);
    }
    const char c = m_pcData[stStart];
    if (c == '0' && !AtEnd(stStart + 1) && (m_pcData[stStart + 1] == 'x' || m_pcData[stStart + 1] == 'X'))
    {
        std::size_t st = stStart + 2;
        while (!AtEnd(st) && std::isxdigit(static_cast<unsigned char>(m_pcData[st])))
            ++st;
        // At least one digit must follow the prefix; a bare "0x" falls through to the identifier
        // form. A sign isn't accepted either: "-0x10" gives the integer -0 and then the identifier
        // "x10".
        if (st > stStart + 2)
            Offer(st - stStart, TOKEN_HEX);
    }
    // A version is v, digits, a dot and digits. "v1.1" also matches as a path of the same length
    // and is a version only because this offer comes first; with a letter added, "v1.1a" is longer
    // as a path and becomes one.
    if (c == 'v' || c == 'V')
    {
        std::size_t st = stStart + 1;
        while (!AtEnd(st) && IsDigit(m_pcData[st]))
            ++st;
        if (st > stStart + 1 && !AtEnd(st) && m_pcData[st] == '.')
        {
            ++st;
            const std::size_t stMinor = st;
            while (!AtEnd(st) && IsDigit(m_pcData[st]))
                ++st;
            if (st > stMinor)
                Offer(st - stStart, TOKEN_VERSION);
        }
    }
    if (PunctName(c))
        Offer(1, TOKEN_PUNCT);
    std::size_t stWord = 0;
    while (!AtEnd(stStart + stWord) && IsNameChar(m_pcData[stStart + stWord]))
        ++stWord;
    // Keywords and booleans are offered as identifiers as well and are told apart after the match,
    // so "passes" can't be split into the keyword PASS and a rest.
    Offer(stWord, TOKEN_IDENT);
    // A path without a slash or a dot is just a word and ties with the identifier, which wins. The
    // path form wins once it reaches further, as in "dir/file.ext", and also for "1.5f", where the
    // float covers only three of the four bytes.
    Offer(MatchPath(stStart), TOKEN_PATH);
    // There are no escapes: the next quote ends the string, and newlines in between are part of
    // the text. With no closing quote nothing is offered, so the opening quote is skipped as a
    // stray byte and the words after it are scanned as ordinary tokens.
    if (c == '"')
    {
        std::size_t st = stStart + 1;
        while (!AtEnd(st) && m_pcData[st] != '"')
            ++st;
        if (!AtEnd(st))
            Offer(st + 1 - stStart, TOKEN_QUOTE);
    }

    if (stBest == 0)
    {
        // A stray byte is echoed and skipped; the parser sees nothing of it.
        std::fputc(static_cast<unsigned char>(c), stdout);
        // Without this step Next would call Scan on the same byte forever.
        ++m_stPos;
        return false;
    }
    m_stPos += stBest;
    kToken.m_eKind = eBest;
    // The token gets its own copy, which stays usable after the scanner moves on. The copy also
    // ends in a null byte, which the strto functions below need and the input buffer doesn't
    // promise.
    kToken.m_kText.assign(m_pcData + stStart, stBest);
    switch (eBest)
    {
    case TOKEN_INT:
        // strtol clamps to the range of long and the cast then keeps 32 bits, so results beyond 32
        // bits depend on the platform: 3000000000 gives 2147483647 where long has 32 bits and
        // -1294967296 where it has 64.
        kToken.m_iValue = std::int32_t(std::strtol(kToken.m_kText.c_str(), nullptr, 10));
        kToken.m_kName = "N_INT";
        break;
    case TOKEN_FLOAT:
        kToken.m_fValue = std::strtof(kToken.m_kText.c_str(), nullptr);
        kToken.m_kName = "N_FLOAT";
        break;
    case TOKEN_HEX:
        // Shifting keeps the low 32 bits: with more than eight digits only the last eight count.
        for (std::size_t st = 2; st < kToken.m_kText.size(); ++st)
        {
            const char h = kToken.m_kText[st];
            const std::uint32_t uiDigit = IsDigit(h)
                                              ? std::uint32_t(h - '0')
                                              : std::uint32_t(std::tolower(static_cast<unsigned char>(h)) - 'a' + 10);
            // Each digit moves the earlier ones up by four bits: "0x1F" goes from 0 to 1 and then
            // to 1 * 16 + 15 = 31.
            kToken.m_uiValue = (kToken.m_uiValue << 4) | uiDigit;
        }
        kToken.m_kName = "N_HEX";
        break;
    case TOKEN_VERSION:
    {
        const std::size_t stDot = kToken.m_kText.find('.');
        const std::uint32_t uiMajor = std::uint32_t(std::strtoul(kToken.m_kText.c_str() + 1, nullptr, 10));
        const std::uint32_t uiMinor = std::uint32_t(std::strtoul(kToken.m_kText.c_str() + stDot + 1, nullptr, 10));
        // Major goes into the second-lowest byte and minor into the lowest: "v1.1" gives
        // 0xFFFE0101 and "v2.0" gives 0xFFFE0200. The parts aren't range-checked, so a minor of
        // 256 carries over and "v1.256" equals "v2.0".
        kToken.m_uiValue = 0xFFFE0000u + uiMajor * 256u + uiMinor;
        kToken.m_kName = "N_VERSION";
        break;
    }
    case TOKEN_PUNCT:
        kToken.m_cPunct = c;
        kToken.m_kName = PunctName(c);
        break;
    case TOKEN_IDENT:
    {
        // Only this copy is upper-cased for the comparisons; m_kText keeps the spelling of the
        // file, so names reach the parser with their case intact.
        std::string kUpper = kToken.m_kText;
        for (char& ch : kUpper)
            ch = char(std::toupper(static_cast<unsigned char>(ch)));
        if (const char* pcName = KeywordName(kUpper, kToken.m_uiValue))
        {
            kToken.m_eKind = TOKEN_KEYWORD;
            kToken.m_kName = pcName;
        }
        else if (kUpper == "TRUE" || kUpper == "FALSE")
        {
            kToken.m_eKind = TOKEN_BOOL;
            kToken.m_bValue = kUpper == "TRUE";
            kToken.m_kName = "N_BOOL";
        }
        else
        {
            // The kind is already TOKEN_IDENT from the match, so only the name is set.
            kToken.m_kName = "N_STRING";
        }
        break;
    }
    case TOKEN_PATH:
        kToken.m_kName = "PATH";
        break;
    case TOKEN_QUOTE:
        // stBest includes both quotes, hence the minus 2; an empty string gives length 0. Text
        // beyond MAX_QUOTE bytes is dropped without a report, yet the position has moved past the
        // whole string, so scanning resumes after the closing quote.
        kToken.m_kText = kToken.m_kText.substr(1, std::min<std::size_t>(stBest - 2, MAX_QUOTE));
        kToken.m_kName = "N_QUOTE";
        break;
    default:
        break;
    }
    return true;
}
