// NiEigenSolveSymmetric: eigenvalues and eigenvectors of a symmetric 3x3 matrix.
//
// One Householder reflection makes the matrix tridiagonal, then the implicit QL algorithm (Wilkinson shift,
// Givens rotations) diagonalises it, with closed forms for 2x2 blocks once an off-diagonal term vanishes.
// Only the upper triangle of kA is read. Pure; any thread.
#pragma once

class NiMatrix3x3;

// Writes the three eigenvalues (unsorted) to afEigenvalues and, as row i of kEigenvectors, the unit eigenvector
// of eigenvalue i; the rows form a rotation. Returns false when 32 iterations did not converge; the outputs then
// hold the last iterate.
bool NiEigenSolveSymmetric(const NiMatrix3x3& kA, float afEigenvalues[3], NiMatrix3x3& kEigenvectors);
