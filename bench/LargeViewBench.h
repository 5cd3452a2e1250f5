// The 2-D view with a large assembly loaded (see LargeViewBench.cpp).
#pragma once

// Registers LargeView/<shape>/steps:N with Google Benchmark; the program
// must be running (its frames made) when they run.
void RegisterLargeViewBenchmarks();
