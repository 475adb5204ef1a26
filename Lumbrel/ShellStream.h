// The byte stream through which every file operation of the shell goes:
// the scenario probe, the persistent files and the scenario load.
#pragma once
#include "foundation/BaseIOStream.h"

nsTovrelLib::BaseIOStream& ShellStream();
