float4x4 M; row_major float4x3 R; float4 V[3]; bool B; int I; float F; string S = "x";
