// NiTriangleBoxTree: a hierarchy of oriented boxes over the triangles of one mesh.
//
// Every node's box (model space) holds all triangles of its range; an inner node that is split has two children;
// every leaf holds one triangle and points at that triangle's three entries of the world-space vertex array given
// at construction (not copied: the array must outlive the tree). Building reads only the model positions: inner
// boxes come from the area-weighted covariance of the triangles (three vertices and the centroid each), their
// axes from the symmetric eigen solver; ranges split by the sign of the centroids along axis 0, then 1, then 2,
// and by position when no axis separates them. A tree over zero triangles is never built (the owner keeps none).
// The input must be valid: every index below the vertex count.
//
// Queries (NiTriangleBoxTree_Queries.cpp): two trees, each placed in the world by its owner's world transform and
// moving with its m_kVelocity over [0, m_fTimeSpan] of the first tree, are tested for overlap or searched for
// contacts; both descend the trees together and prune node pairs whose moving boxes never meet. A negative depth
// means no limit, depth 0 stops the descent on that side. Contacts (box level when a depth stops the descent,
// triangle level between leaves otherwise) go one by one to the contact callbacks of the objects' collision data
// until one answers non-zero. A ray query collects every triangle hit into a picker. A node's world box is
// recomputed when a query brings a stamp other than the node's; the owner changes the tree's stamp whenever its
// world transform changes. Queries write world boxes and stamps: main thread, one query per tree at a time.
#pragma once

#include "NiCollisionShapes.h"
#include "NiSpatialTransform.h"

#include <cstdint>
#include <vector>

class NiAVObject;
class NiRayPicker;
class NiTriangleBoxTree;

// What a contact callback receives. Objects A and B are the query's objects whose callbacks are asked first; the
// owners place the trees (their callbacks are the fallback). Time within [0, time span], the world point at that
// time, the unit normals of the two boxes at the point, and for a triangle contact the two leaves' vertex
// pointer triples (null for a box contact).
struct NiBoxTreeContact
{
    NiAVObject* m_pkObjectA;
    NiAVObject* m_pkObjectB;
    NiAVObject* m_pkOwnerA;
    NiAVObject* m_pkOwnerB;
    float m_fTime;
    NiVector3 m_kPoint;
    NiVector3 m_kNormalA;
    NiVector3 m_kNormalB;
    NiVector3* const* m_pkTriangleA;
    NiVector3* const* m_pkTriangleB;
};

// 0 go on searching, 1 stop, 2 stop (wins over 1 when both callbacks answer).
using NiBoxTreeContactCallback = std::int32_t (*)(NiBoxTreeContact* pkContact);

class NiBoxTreeNode
{
public:
    virtual ~NiBoxTreeNode();
    NiBoxTreeNode(const NiBoxTreeNode&) = delete;
    NiBoxTreeNode& operator=(const NiBoxTreeNode&) = delete;

    virtual bool IsLeaf() const = 0;

    // This node (A) against node B: whether their moving boxes meet down to the depths (a leaf pair counts as
    // meeting when its boxes do; no triangle test).
    virtual bool TestNode(NiBoxTreeNode* pkB, NiAVObject* pkOwnerA, NiAVObject* pkOwnerB, std::int32_t iDepthA,
                          std::int32_t iDepthB, std::int32_t iStampA, std::int32_t iStampB) = 0;
    // The contacts under the pair, reported to the callbacks; 0 when the search went on to its end, else the
    // callbacks' stop answer (1 or 2). bFound becomes true when a contact was reported.
    virtual std::int32_t FindContacts(NiBoxTreeNode* pkB, NiAVObject* pkObjectA, NiAVObject* pkObjectB,
                                      NiAVObject* pkOwnerA, NiAVObject* pkOwnerB, std::int32_t iDepthA,
                                      std::int32_t iDepthB, std::int32_t iStampA, std::int32_t iStampB,
                                      bool& bFound) = 0;
    // Appends every triangle hit by the ray (left subtree before right) to the picker's hits; always 0.
    virtual std::int32_t PickRay(const NiVector3& kOrigin, const NiVector3& kDirection, NiRayPicker& kPicker,
                                 bool& bHit, NiAVObject* pkOwner, std::int32_t iStamp) = 0;

    // Recomputes the world box from the owner's world transform when the stamp differs from the node's.
    void RefreshWorldBox(const NiAVObject* pkOwner, std::int32_t iStamp);
    // Both children present (a branch left with one child counts as having none).
    bool HasChildren() const { return m_pkLeft && m_pkRight; }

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
    bool TestNode(NiBoxTreeNode* pkB, NiAVObject* pkOwnerA, NiAVObject* pkOwnerB, std::int32_t iDepthA,
                  std::int32_t iDepthB, std::int32_t iStampA, std::int32_t iStampB) override;
    std::int32_t FindContacts(NiBoxTreeNode* pkB, NiAVObject* pkObjectA, NiAVObject* pkObjectB, NiAVObject* pkOwnerA,
                              NiAVObject* pkOwnerB, std::int32_t iDepthA, std::int32_t iDepthB, std::int32_t iStampA,
                              std::int32_t iStampB, bool& bFound) override;
    std::int32_t PickRay(const NiVector3& kOrigin, const NiVector3& kDirection, NiRayPicker& kPicker, bool& bHit,
                         NiAVObject* pkOwner, std::int32_t iStamp) override;
};

class NiBoxTreeLeaf : public NiBoxTreeNode
{
public:
    // Triangle usTriangle: a flat box along its first edge, in its plane.
    NiBoxTreeLeaf(NiTriangleBoxTree* pkTree, const std::uint16_t* pusIndices, const NiVector3* pkModelVertices,
                  NiVector3* pkWorldVertices, std::uint16_t usTriangle);
    bool IsLeaf() const override { return true; }
    bool TestNode(NiBoxTreeNode* pkB, NiAVObject* pkOwnerA, NiAVObject* pkOwnerB, std::int32_t iDepthA,
                  std::int32_t iDepthB, std::int32_t iStampA, std::int32_t iStampB) override;
    std::int32_t FindContacts(NiBoxTreeNode* pkB, NiAVObject* pkObjectA, NiAVObject* pkObjectB, NiAVObject* pkOwnerA,
                              NiAVObject* pkOwnerB, std::int32_t iDepthA, std::int32_t iDepthB, std::int32_t iStampA,
                              std::int32_t iStampB, bool& bFound) override;
    std::int32_t PickRay(const NiVector3& kOrigin, const NiVector3& kDirection, NiRayPicker& kPicker, bool& bHit,
                         NiAVObject* pkOwner, std::int32_t iStamp) override;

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

    // Whether this tree (placed by owner A) and another (owner B) meet over this tree's time span; false for
    // the tree itself or none.
    bool TestTree(NiTriangleBoxTree* pkOther, NiAVObject* pkOwnerA, NiAVObject* pkOwnerB, std::int32_t iDepthA,
                  std::int32_t iDepthB);
    // Reports the contacts with another tree to the callbacks of objects A and B (or of the owners); 0 for the
    // tree itself or none, else as NiBoxTreeNode::FindContacts.
    std::int32_t FindTreeContacts(NiTriangleBoxTree* pkOther, NiAVObject* pkObjectA, NiAVObject* pkObjectB,
                                  NiAVObject* pkOwnerA, NiAVObject* pkOwnerB, std::int32_t iDepthA,
                                  std::int32_t iDepthB, bool& bFound);
    // Appends every triangle the ray hits to the picker's hits (object = owner); bHit is the last leaf's answer.
    std::int32_t PickRay(const NiVector3& kOrigin, const NiVector3& kDirection, NiRayPicker& kPicker, bool& bHit,
                         NiAVObject* pkOwner, std::int32_t iStamp);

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
