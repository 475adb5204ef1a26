/*
 * Resets effect parameters to no effect, with zero time, zero color and cleared plug-in arguments.
 */
#include "EffectData.h"

namespace nsTovrelLib {
namespace nsTaskManager {

EffectData::EffectData() { Init(); }

void EffectData::Init() {
    Type = 0;
    Time = 0;
    Color = 0;
    for (int32_t& Arg : nArg) Arg = 0;
    for (mystr& Arg : strArg) Arg.assign("");
}

}  // namespace nsTaskManager
}  // namespace nsTovrelLib
