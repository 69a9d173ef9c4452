// Parser of the text shader language: reads one file's text into binary shader objects. Syntax errors and the
// counted errors of the actions are reported as "* ERROR" and make the file fail; entries whose table operation
// fails are reported as "* PARSE ERROR" (not counted) and left out.
#pragma once

#include "NSBShader.h"
#include "NSFScanner.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class NSFParser
{
public:
    // Parses the text of one file; pcPath names it in reports (may be null). Returns 0 when the file parsed with
    // no counted error, else the number of counted errors. The shaders are appended in file order either way;
    // the caller drops them when the file failed.
    int Parse(const char* pcPath, const char* pcData, std::size_t stSize, std::vector<NSBShaderPtr>& kShaders);

    static constexpr std::uint32_t MAX_FLOATS = 63;
    // Constant-map platform blocks nest at most this deep.
    static constexpr int MAX_PLATFORM_DEPTH = 1000;

private:
    using Token = NSFScanner::Token;

    // Working state of the file; everything from the attribute table on is cleared when a shader starts.
    struct Context
    {
        NSBShader* m_pkShader = nullptr;
        NSBAttributeTable* m_pkAttribTable = nullptr;
        bool m_bGlobalTable = false;
        NSBObjectTable* m_pkObjectTable = nullptr;
        NSBPackingDef* m_pkPackingDef = nullptr;
        std::uint32_t m_uiStream = 0;
        bool m_bFixedFunction = false;
        NSBImplementation* m_pkImplementation = nullptr;
        std::uint32_t m_uiImplementationCounter = 0;
        std::uint32_t m_uiPassCounter = 0;
        NSBPass* m_pkPass = nullptr;
        std::uint32_t m_uiPlatformMask = 0;
        NSBTextureStage* m_pkStage = nullptr;
        NSBConstantMap* m_pkConstantMap = nullptr;
        bool m_bVertexMap = false;
        bool m_bInPlatformBlock = false;
        NSBUserDefinedDataSet* m_pkUserDataSet = nullptr;
        NSBUserDefinedDataBlock* m_pkUserDataBlock = nullptr;
    };

    void Advance();
    bool IsKeyword(const char* pcName) const;
    bool IsPunct(char c) const { return m_kToken.m_eKind == NSFScanner::TOKEN_PUNCT && m_kToken.m_cPunct == c; }
    bool IsKind(NSFScanner::TokenKind eKind) const { return m_kToken.m_eKind == eKind; }
    bool SyntaxError(std::initializer_list<const char*> kExpected);
    void CountedError(const char* pcMessage);
    bool ExpectKeyword(const char* pcName);
    bool ExpectPunct(char c, const char* pcName);
    bool ExpectKind(NSFScanner::TokenKind eKind, const char* pcName, Token& kOut);
    bool ReadFloats(std::uint32_t uiCount, float* pfOut);
    // A float list of any length up to MAX_FLOATS; stops before the token after the last float.
    bool ReadFloatList(std::vector<float>& kOut);
    bool ReadTupleRange(std::vector<float>& kLow, std::vector<float>& kHigh);

    // Joined quoted strings, when the next token is one.
    bool ParseDescription(std::string& kText);
    bool ParsePlatformList(std::uint32_t& uiMask);
    bool ParseShader();
    bool ParseImplementation();
    bool ParsePackingDefUse();
    bool ParseRequirements();
    bool ParsePass();
    bool ParseProgram(bool bVertex);
    // Reads an optional SAVE, then sets the pending state in the group when it is valid (with the use-map-value
    // mark for samplers).
    bool ApplyPending(NSBStateGroup* pkGroup, bool bSampler);
    bool ParseRenderStates();
    bool ParseConstantMap(bool bVertex);
    bool ParseConstantMapEntry();
    bool AddConstant(const std::string& kKey, std::uint32_t uiFlags, std::uint32_t uiExtra, std::uint32_t uiRegister,
                     std::uint32_t uiCount, const char* pcVariable, std::uint32_t uiSize, std::uint32_t uiStride,
                     const void* pvData);
    // Register (integer) or variable name (identifier); the register is 0xFFFFFFFF for a variable.
    bool ParseRegister(std::uint32_t& uiRegister, std::string& kVariable, bool bAllowName);
    bool AddGlobalConstant(const std::string& kName, std::uint32_t uiRegister, std::uint32_t uiCount);
    bool SetupOperatorEntry(const std::string& kName, std::uint32_t uiRegister, std::uint32_t uiCount,
                            const std::string& kA, const std::string& kB, std::uint32_t uiOperator, bool bInverse,
                            bool bTranspose);
    // "<" identifier ">" when the next token is "<"; false (with no error) otherwise.
    bool ParseAttributeReference(std::string& kName, bool& bFound);
    bool ParseStage();
    bool ParseStageEntry(NSBStateGroup* pkGroup);
    bool ParseSampler();
    bool ParseSamplerEntry(NSBStateGroup* pkGroup);
    bool ParseTexture();
    bool ParseTextureTransform();
    bool ParseArgument(std::uint32_t& uiValue);
    // Keyword whose token name starts with pcPrefix.
    bool IsKeywordPrefix(const char* pcPrefix) const;
    bool ParseAttributes(bool bGlobal);
    bool ParseAttribute();
    bool ParseObjects();
    bool ParsePackingDef();
    bool ParsePackingEntry();
    bool ParseUserData();
    bool ParseUserDataEntry();

    void AttributeFailed(const char* pcOperation, const std::string& kName);

    NSFScanner m_kScanner;
    Token m_kToken;
    std::string m_kPath;
    int m_iErrors = -1;
    bool m_bStopped = false;
    Context m_kContext;
    // The pending state of render-state, stage and sampler entries, and the sampler's use-map-value mark.
    std::uint32_t m_uiPendingState = 0;
    std::uint32_t m_uiPendingValue = 0;
    bool m_bPendingValid = false;
    bool m_bUseMapValue = false;
    int m_iPlatformDepth = 0;
    std::vector<NSBShaderPtr>* m_pkShaders = nullptr;
};
