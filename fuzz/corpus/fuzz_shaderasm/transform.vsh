vs_1_1
dcl_position v0
dcl_color v1
dcl_texcoord0 v2
def c10, 1, 0.5, 0, 1
m4x4 oPos, v0, c0
mov oD0, v1
mul oT0, v2, c10.y
mov oFog, v0.z
