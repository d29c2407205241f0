// Machines that several tests run.
#pragma once

// Never halts, and repeats neither itself nor itself shifted, so nothing can say so: it counts in
// binary for ever, the lowest digit first, right of the mark on its tape, kCounterTape.
inline constexpr const char* kCounter =
    "00, ,<,ret\ninc,0,1,ret\ninc, ,1,ret\ninc,1,0,c\nc,0,>,inc\n"
    "ret,1,<,ret\nret,0,<,ret\nret,x,>,inc\n";
inline constexpr const char* kCounterTape = "x";
