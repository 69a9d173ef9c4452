// NiTriangleBoxTree: a hierarchy of oriented boxes over the triangles of one mesh.
//
// Every node's box (model space) holds all triangles of its range; an inner node that is split has two children;
// every leaf holds one triangle and points at that triangle's three entries of the world-space vertex array given
// at construction (not copied: the array must outlive the tree). Building reads only the model positions: inner
// boxes come from the area-weighted covariance of the triangles (three vertices and the centroid each), their
// axes from the symmetric eigen solver; ranges split by the sign of the centroids along axis 0, then 1, then 2,
// and by position when no axis separates them. A tree over zero triangles is never built (the owner keeps none).
// The input must be valid: every index below the vertex count. Main thread.
#pragma once

#include "NiCollisionShapes.h"
#include "NiSpatialTransform.h"

#include <cstdint>
#include <vector>

class NiTriangleBoxTree;

class NiBoxTreeNode
{
public:
    virtual ~NiBoxTreeNode();
    NiBoxTreeNode(const NiBoxTreeNode&) = delete;
    NiBoxTreeNode& operator=(const NiBoxTreeNode&) = delete;

    virtual bool IsLeaf() const = 0;

    NiOrientedBox m_kModelBox{};
    NiOrientedBox m_kWorldBox{};
    NiTriangleBoxTree* m_pkTree = nullptr;
    NiBoxTreeNode* m_pkLeft = nullptr;
    NiBoxTreeNode* m_pkRight = nullptr;
    std::int32_t m_iStamp = 0;

protected:
    NiBoxTreeNode() = default;
};

class NiBoxTreeBranch : public NiBoxTreeNode
{
public:
    NiBoxTreeBranch() = default;
    // Owns and deletes its children.
    ~NiBoxTreeBranch() override;
    bool IsLeaf() const override { return false; }
};

class NiBoxTreeLeaf : public NiBoxTreeNode
{
public:
    // Triangle usTriangle: a flat box along its first edge, in its plane.
    NiBoxTreeLeaf(NiTriangleBoxTree* pkTree, const std::uint16_t* pusIndices, const NiVector3* pkModelVertices,
                  NiVector3* pkWorldVertices, std::uint16_t usTriangle);
    bool IsLeaf() const override { return true; }

    NiVector3* m_apkVertex[3];
};

class NiTriangleBoxTree
{
public:
    // usTriangles >= 1 triangles, three indices each; iMinSplit is the smallest range (in triangles minus one)
    // that is still split.
    NiTriangleBoxTree(std::uint16_t usTriangles, const std::uint16_t* pusIndices, const NiVector3* pkModelVertices,
                      NiVector3* pkWorldVertices, std::int32_t iMinSplit);
    virtual ~NiTriangleBoxTree();
    NiTriangleBoxTree(const NiTriangleBoxTree&) = delete;
    NiTriangleBoxTree& operator=(const NiTriangleBoxTree&) = delete;

    NiBoxTreeNode* GetRoot() const { return m_pkRoot; }

    float m_fTimeSpan;
    NiBoxTreeNode* m_pkRoot;
    NiVector3 m_kVelocity;
    NiSpatialTransform m_kTransform;
    std::int32_t m_iStamp;

private:
    struct BuildInput;
    void Build(std::uint16_t usTriangles, const std::uint16_t* pusIndices, const NiVector3* pkModelVertices,
               NiVector3* pkWorldVertices, std::int32_t iMinSplit);
    void FitTriangles(NiBoxTreeNode& kNode, const BuildInput& kIn, std::int32_t iFirst, std::int32_t iLast,
                      const std::uint32_t* puiSource);
    static void Partition(const NiBoxTreeNode& kNode, const BuildInput& kIn, std::int32_t iFirst, std::int32_t iLast,
                          const std::uint32_t* puiSource, std::uint32_t* puiDest, std::int32_t& iLeftLast,
                          std::int32_t& iRightFirst);
};
