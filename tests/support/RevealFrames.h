// A page of message text revealed through a player's draw manager, frame by
// frame: the basic plug-in's message command (which the test has loaded) on
// an engine with that draw manager, its clock stepping one character a
// frame, and after each frame the text window drawn and read back. Then the
// checks that a reveal keeps every pixel of text it has shown.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "managers/BaseDrawManager.h"

namespace tovrel_test {

struct RevealedPage {
    std::vector<uint32_t> Blank;                 // the window without text
    std::vector<std::vector<uint32_t>> Partial;  // one character more in each
    std::vector<uint32_t> Whole;
};

// The frame as the back-end drew it, one pixel a value, the same size each time.
using ReadFrame = std::function<std::vector<uint32_t>()>;

// Shows Message (CP932, with {base|ruby}) on a text window at (40, 450) in
// "ＭＳ ゴシック" at 25 pixels with its ruby at 10. Draw's drawing is set up
// by the caller, who reads each frame with Read after the window is drawn.
RevealedPage RevealPage(nsTovrelLib::nsDrawManager::BaseDrawManager& Draw, const std::string& Message,
                        const ReadFrame& Read);

// Every pixel that a partly shown page inks (differs from the blank window)
// is the pixel of the whole page; each frame inks at least as many pixels as
// the one before; Ruby, the frames in which a ruby shows above its base,
// from the first on, ink the ruby's rows (above Top, the line's top) and
// the frames before them do not.
void ExpectRevealKeepsEveryShownPixel(const RevealedPage& Page, int Width, int Top, unsigned FirstRubyFrame);

}  // namespace tovrel_test
