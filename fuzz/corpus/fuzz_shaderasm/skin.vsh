vs_2_0
dcl_position v0
dcl_blendindices v1
defi i2, 3, 0, 1, 0
mov a0.x, v1.x
mov r0, c[a0.x+5]
add r0, r0, c2
mov oPos, r0
mov oPts, v0.y
mov oD1, c1
if b3
mov oT1, c4
endif
loop aL, i2
add r0, r0, c[aL+20]
endloop
mov oT2, r0
