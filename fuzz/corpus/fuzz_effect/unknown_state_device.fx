float4 PS() : COLOR { return 1; }
technique T {
 pass P {
  Frobnicate = 1;
 PixelShader = compile ps_2_0 PS(); } }
