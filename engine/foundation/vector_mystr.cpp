/*
 * Appends Src at the end of the owned string list through Append.
 */
#include "vector_mystr.h"

namespace nsTovrelLib {

void vector_mystr::push_back(const mystr& Src) { Append(Src); }

}  // namespace nsTovrelLib
