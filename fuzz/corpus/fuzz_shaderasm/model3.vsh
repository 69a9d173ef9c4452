vs_3_0
dcl_position v0
dcl_normal v1
dcl_position o0
dcl_normal o1
dcl_texcoord5 o2
dcl_fog o3.x
mov o0, v0
nrm r0.xyz, v1
mov o1, r0
mov o2, v1
mov o3.x, v0.x
