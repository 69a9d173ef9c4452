
float4 VS(float4 p : POSITION) : POSITION { return p; }
float4 PS() : COLOR { return 1; }
technique Plain { pass P { VertexShader = compile vs_2_0 VS(); } }
technique Named < string shadername = "Shared"; int implementation = 2; int userversion = 7;
                  int bonesperpartition = 20; string nbtmethod = "ati"; bool usesnirenderstate = true;
                  bool softwarevprequired = true; string desc = "two"; >
{
    pass P { VertexShader = compile vs_1_1 VS(); PixelShader = compile ps_2_0 PS(); }
    pass Q { VertexShader = compile vs_2_0 VS(); }
}
technique Deprecated < string nbtmethod = "max"; > { pass P { } }
