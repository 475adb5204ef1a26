// Writing a whole file so that a failure never costs the old one.
#pragma once
#include <functional>

#include "IIOStream.h"

namespace nsTovrelLib {

// Opens the closed Stream on a temporary file beside FileName, lets
// WriteContents fill it, closes it, and only when every byte was written and
// the close succeeded puts it in FileName's place. Otherwise the temporary
// file is removed, FileName stays as it was, and the answer is false. Stream
// is closed again on return.
bool WriteFileSafely(IIOStream* Stream, const char* FileName,
                     const std::function<void(IIOStream*)>& WriteContents);

}  // namespace nsTovrelLib
