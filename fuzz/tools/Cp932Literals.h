// Rewrites every plain narrow string literal of a C++ source that holds
// non-ASCII (UTF-8) text as code page 932 escapes, which is what g++ makes of
// it with -fexec-charset=CP932. A compiler without that option then builds
// the rewritten source into the same bytes. Comments, prefixed literals
// (u8, u, U, L) and ASCII literals are left as they are.
#pragma once
#include <set>
#include <string>

// False, with Error set, for text that cannot be rewritten (a non-ASCII
// character literal, text outside code page 932, a raw literal cut short).
// A literal that is the whole argument of one of PrefixingMacros (macros
// that paste a prefix onto their argument) is left as it is.
bool ConvertLiteralsToCp932(const std::string& Source, const std::set<std::string>& PrefixingMacros, std::string& Out,
                            std::string& Error);

// Adds to Names the function-like macros of Source whose body pastes u8, u,
// U or L onto their one parameter.
void FindPrefixingMacros(const std::string& Source, std::set<std::string>& Names);
