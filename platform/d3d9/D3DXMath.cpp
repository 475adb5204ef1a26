/*
 * Builds and multiplies 4x4 float matrices in row-vector form: a point p maps as p times M, and
 * the translation sits in the bottom row. In A*B, A applies first. Every builder starts from
 * identity and overwrites only its own entries.
 */
#include <cmath>
#include <cstring>
#include "d3d9/D3DX9.h"

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
    std::memset(out->m, 0, sizeof out->m);
    for (int i = 0; i < 4; ++i) out->m[i][i] = 1.0f;
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float x, float y, float z) {
    D3DXMatrixIdentity(out);
    out->m[0][0] = x;
    out->m[1][1] = y;
    out->m[2][2] = z;
    return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
    D3DXMatrixIdentity(out);
    out->m[3][0] = x;
    out->m[3][1] = y;
    out->m[3][2] = z;
    return out;
}

// The row vector (1,0) maps to (cos, sin): an angle of pi/2 takes it to (0,1), one step down the
// screen.
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
    D3DXMatrixIdentity(out);
    const float c = std::cos(angle), s = std::sin(angle);
    out->m[0][0] = c;
    out->m[0][1] = s;
    out->m[1][0] = -s;
    out->m[1][1] = c;
    return out;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a->m[i][k] * b->m[k][j];
            r.m[i][j] = sum;
        }
    *out = r;  // out may be a or b
    return out;
}

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& right) const {
    D3DXMATRIX r;
    D3DXMatrixMultiply(&r, this, &right);
    return r;
}
