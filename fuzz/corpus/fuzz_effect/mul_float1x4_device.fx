float1x4 M;
float4 VS(float2 v : POSITION) : POSITION { return mul(M, v).xxxx; }
float4 PS() : COLOR { return 1; }
technique T { pass P { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); } }
