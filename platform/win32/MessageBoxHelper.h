// Message boxes shown by the helper program "tovrel_msgbox" (beside the
// program) in a process group of its own, so that a box can be taken down
// from here: a stop ends the wait at once and kills the group, the helper
// and the child that SDL shows the box from. The helper also dies with the
// thread that started it, so a program killed outright leaves no box behind.
#pragma once
#include <string>

#include "windows_types.h"

struct HelperBox {
    enum Outcome { Answered, Failed, TakenDown, NoHelper } Result = Failed;
    int Answer = 0;  // the button's ID when Answered
};

// Text and caption are UTF-8. Waits until the box is answered, the helper
// fails, or the boxes are ended (EndMessageBoxes, from any thread or a
// signal handler).
HelperBox ShowBoxInHelper(const std::string& Helper, const std::string& Utf8Text, const std::string& Utf8Caption,
                          UINT Type);

// The helper's path when none is set: beside the running program.
std::string DefaultMessageBoxHelper();

// True between EndMessageBoxes and ResumeMessageBoxes.
bool AreMessageBoxesEnded();
