// The Windows faces that scripts name, and the installed fonts that stand in
// for them in both players.
#pragma once
#include <string>
#include <vector>

// The installed family (fontconfig's name) that stands in for the Windows
// face FaceUtf8, or null when the face is not a known Windows face.
const char* WindowsFaceStandIn(const std::string& FaceUtf8);
// Every Windows face of the table (UTF-8).
std::vector<std::string> WindowsFaceNames();

// The family that answers a face that no font has, and that gives the
// characters a face lacks.
inline constexpr char kFallbackFamily[] = "IPAGothic";
