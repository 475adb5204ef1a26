// One backlog entry: the laid-out message that a text command showed, with
// the speaker's name and any strings the command attached.
#pragma once
#include <cstddef>

#include "TextTokenSection.h"
#include "vector_mystr.h"

namespace nsTovrelLib {
namespace nsTextManager {

struct Record {
    // Empties all three fields.
    void Clear();

    TextTokenSection Text;
    TextTokenSection Name;
    vector_mystr Strings;  // copied and saved, never read by the system
};

static_assert(offsetof(Record, Text) == 0);
static_assert(offsetof(Record, Name) == sizeof(TextTokenSection));
static_assert(offsetof(Record, Strings) == 2 * sizeof(TextTokenSection));

}  // namespace nsTextManager
}  // namespace nsTovrelLib
