// Private to the matrices: the start-up of their hook adapters.
#pragma once

namespace lumaplot {

// Installs the RealMatrix adapters into the data-access hooks, once. MakeArray
// calls it too, so that every program that makes a matrix also links the
// hooks' start-up (a static library only links the object files that
// something refers to), and a MakeArray that runs in another module's
// start-up, before this one's, gets the adapters early.
void EnsureMatrixHooks();

}  // namespace lumaplot
