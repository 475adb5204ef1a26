/*
 * A strict weak ordering on Z, then ZZ, then A descending; two equal tasks compare false both
 * ways.
 */
#include "CompareDrawTask.h"

namespace nsTovrelLib {
namespace nsTaskManager {

bool CompareDrawTask(const DrawTask& a, const DrawTask& b) {
    if (a.Z != b.Z) return a.Z < b.Z;
    if (a.ZZ != b.ZZ) return a.ZZ < b.ZZ;
    return a.A > b.A;
}

}  // namespace nsTaskManager
}  // namespace nsTovrelLib
