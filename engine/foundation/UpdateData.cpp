/*
 * Returns the update parameters to type 0 with every number zero and every text empty.
 */
#include "UpdateData.h"

namespace nsTovrelLib {
namespace nsTaskManager {

UpdateData::UpdateData() { Init(); }

void UpdateData::Init() {
    Type = 0;
    Time = 0;
    Color = 0;
    for (int32_t& Arg : nArg) Arg = 0;
    for (mystr& Arg : strArg) Arg.assign("");
}

}  // namespace nsTaskManager
}  // namespace nsTovrelLib
