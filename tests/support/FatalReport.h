// Exact checks of a fatal report in a death test: inside the child, every box
// goes to standard error as one line naming its owner window and its text in
// UTF-8, so that the test can match the whole of it.
//
//   EXPECT_EXIT((PrintBoxesWithOwner(), Manager.Run()), testing::ExitedWithCode(EXIT_FAILURE),
//               FatalBox(Window, U8("...")));
#pragma once
#include <gmock/gmock.h>
#include <string>

#include "win32/windows_types.h"

namespace tovrel_test {

void PrintBoxesWithOwner();

// What a child that stopped at its first box, of this owner and text, wrote.
testing::Matcher<const std::string&> FatalBox(HWND Owner, const char* Utf8Text);

}  // namespace tovrel_test
