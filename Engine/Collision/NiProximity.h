// NiProximity: squared distances between simple shapes and the parameters of their closest points.
//
// Every routine returns the smallest squared distance and writes the parameters through which the caller rebuilds
// the closest points: box coordinates (s0, s1, s2) along the box axes, segment parameters in [0, 1], triangle
// parameters (a, b) along its edges, parallelogram parameters along its two edges. Single precision; no state, no
// allocation, no square roots outside the parallel tests of the three-parameter routines. A point against a
// triangle without area (or too thin for single precision) is measured against its three edges. Other degenerate
// shapes (a zero-length segment against a segment or a plane shape) give an unspecified but finite or infinite
// value; nothing crashes. Any thread.
#pragma once

#include "NiCollisionShapes.h"

namespace NiProximity
{
float PointBox(const NiVector3& kPoint, const NiOrientedBox& kBox, float afBoxCoord[3]);
float SegmentBox(const NiLineSegment& kSegment, const NiOrientedBox& kBox, float& fU, float afBoxCoord[3]);
float PointSegment(const NiVector3& kPoint, const NiLineSegment& kSegment, float& fU);
float SegmentSegment(const NiLineSegment& kSegment0, const NiLineSegment& kSegment1, float& fS, float& fT);
float PointTriangle(const NiVector3& kPoint, const NiEdgeTriangle& kTriangle, float& fA, float& fB);
float PointParallelogram(const NiVector3& kPoint, const NiEdgeParallelogram& kShape, float& fA, float& fB);
float SegmentTriangle(const NiLineSegment& kSegment, const NiEdgeTriangle& kTriangle, float& fU, float& fA, float& fB);
float SegmentParallelogram(const NiLineSegment& kSegment, const NiEdgeParallelogram& kShape, float& fU, float& fA,
                           float& fB);
// a, b on the triangle; m along F0 and n along F1 on the parallelogram.
float ParallelogramTriangle(const NiEdgeTriangle& kTriangle, const NiEdgeParallelogram& kShape, float& fA, float& fB,
                            float& fM, float& fN);
} // namespace NiProximity
