// The font file behind a face name, found through fontconfig the same way
// in both players: a Windows face by its stand-in, any other by its own
// family, and a face that no installed font has by the fallback family.
#pragma once
#include <string>

struct FaceFile {
    std::string Path;    // empty when no font at all is installed
    int Index = 0;       // the face within the file
    std::string Family;  // the first family name of the font found
    // The font stands in for a Windows face (named, or answered in place of
    // an unknown one): its em fills the cell, as the Windows faces' do.
    bool StandIn = false;
};

// The file for FaceUtf8 in the weight and slant asked for (fontconfig may
// answer with the upright regular face; the caller then draws the style
// itself). With NeedJapanese (a Shift_JIS font) only a font that covers
// Japanese answers, as Windows would substitute one. Asks fontconfig each
// time: the callers keep what they found.
FaceFile MatchFace(const std::string& FaceUtf8, bool Bold, bool Italic, bool NeedJapanese);
