/*
 * Builds, combines, applies and inverts the affine matrices that place things in space. Vectors
 * are columns: in a * b, b acts on a point first, then a.
 */
#include "platform/core/Math.h"

namespace jb {

Matrix4x4 Matrix4x4::TRS(Vector3 t, Vector3 e, Vector3 s) {
  const float cx = std::cos(e.x * kDeg2Rad), sx = std::sin(e.x * kDeg2Rad);
  const float cy = std::cos(e.y * kDeg2Rad), sy = std::sin(e.y * kDeg2Rad);
  const float cz = std::cos(e.z * kDeg2Rad), sz = std::sin(e.z * kDeg2Rad);
  // R = Rz * Rx * Ry
  const float r00 = cz * cy - sz * sx * sy, r01 = -sz * cx, r02 = cz * sy + sz * sx * cy;
  const float r10 = sz * cy + cz * sx * sy, r11 = cz * cx, r12 = sz * sy - cz * sx * cy;
  const float r20 = -cx * sy, r21 = sx, r22 = cx * cy;
  Matrix4x4 r;
  // Scale multiplies whole columns, so it acts before the rotation, and the translation fills the
  // last column. For a turn of 90 degrees about z, cz is about 0 and sz is 1, so the first column
  // is (0, s.x, 0): the x axis now points along y.
  r.at(0, 0) = r00 * s.x; r.at(0, 1) = r01 * s.y; r.at(0, 2) = r02 * s.z; r.at(0, 3) = t.x;
  r.at(1, 0) = r10 * s.x; r.at(1, 1) = r11 * s.y; r.at(1, 2) = r12 * s.z; r.at(1, 3) = t.y;
  r.at(2, 0) = r20 * s.x; r.at(2, 1) = r21 * s.y; r.at(2, 2) = r22 * s.z; r.at(2, 3) = t.z;
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float v = 0;
      for (int k = 0; k < 4; ++k) v += at(row, k) * o.at(k, col);
      r.at(row, col) = v;
    }
  return r;
}

// The bottom row is taken to be 0, 0, 0, 1, so there is no division by w.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Leaves out the translation column, as suits directions and offsets.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
          at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
  // Invert the 3x3 linear part, then the translation.
  const float a = at(0, 0), b = at(0, 1), c = at(0, 2);
  const float d = at(1, 0), e = at(1, 1), f = at(1, 2);
  const float g = at(2, 0), h = at(2, 1), i = at(2, 2);
  // Cofactors of the first row: they give the determinant and, divided by it, the first column of
  // the inverse.
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const float det = a * A + b * B + c * C;
  // A uniform scale of 0.001 has determinant 1e-9 and is still inverted; 0.00001 gives 1e-15 and
  // returns the identity, translation dropped too.
  if (std::fabs(det) < 1e-12f) return Identity();
  const float inv = 1.0f / det;
  Matrix4x4 r;
  r.at(0, 0) = A * inv; r.at(0, 1) = -(b * i - c * h) * inv; r.at(0, 2) = (b * f - c * e) * inv;
  r.at(1, 0) = B * inv; r.at(1, 1) = (a * i - c * g) * inv;  r.at(1, 2) = -(a * f - c * d) * inv;
  r.at(2, 0) = C * inv; r.at(2, 1) = -(a * h - b * g) * inv; r.at(2, 2) = (a * e - b * d) * inv;
  // The inverse must undo the translation after the linear part is undone, hence minus the
  // inverted part times t: scale 2 with t.x 6 gives -3.
  const Vector3 t{at(0, 3), at(1, 3), at(2, 3)};
  const Vector3 it = r.MultiplyVector(t);
  r.at(0, 3) = -it.x; r.at(1, 3) = -it.y; r.at(2, 3) = -it.z;
  return r;
}

}  // namespace jb
