#pragma once
// Registers the classes of the water sampler (129, 130), the program
// components and the program selector (119-122, 125-127, 148-150, 152, 153,
// 163, 165-167, 169, 184) and the injection sampler (157-162) with the
// component factory.

void RegisterSamplerTypes();
