#pragma once

namespace vexlume {

// Marks the upper halves of the processor's wide vector registers as
// unused. Code of other libraries that uses them (the toolkit's hashing of
// its strings, for one) may leave them marked in use; until they are
// cleared, every instruction of ours on the narrow vector registers (all
// floating-point arithmetic of this build) waits to merge them, which made
// an export of 100,000 particles take three times its processor time.
// Call before a stretch of arithmetic that follows calls into such
// libraries, and before starting threads for one (a thread starts with the
// registers of the thread that made it). Does nothing on processors
// without these registers.
void ClearUpperVectorState();

}  // namespace vexlume
