// The command types of the basic plug-in that put pictures, buttons, choices,
// sound and message text on the player's screen, and the payload each one
// stores after its type number (integers and colours are 32-bit
// little-endian, strings in the stream's own encoding; a rectangle is four
// integers left, top, right, bottom). As with the types of BasicFormat.h, a
// type's payload never changes.
//
//   type  command      payload
//   9     bg           string File, i32 X, i32 Y, i32 A, rect Src
//   10    chara        i32 Position (0 left, 1 centre, 2 right), string File, i32 A, rect Src
//   11    sprite       string Name, string File, i32 BltType, i32 X, i32 Y, i32 Z, i32 A, rect Src
//   12    show         i32 Milliseconds
//   13    button       string Name, string File, i32 X, i32 Y, i32 Z, string Label,
//                      string OnCursorSE, string OnClickSE, rect Normal, OnCursor, OnHold, Disable
//   14    buttonwait   (none)
//   15    buttonclear  (none)
//   16    select       string Variable, i32 Count, Count strings
//   17    sound        i32 Channel (0 SE, 1 BGM, 2 voice), i32 Action (0 play, 1 stop, 2 play once), string Name
//   18    message      string Name, string Text
//   19    window       rect Position, i32 Color, i32 A, i32 FrameWidth, i32 FrameColor
//
// The picture and button commands write the page being edited; show makes it
// the page on the screen, at once or by a cross-fade of Milliseconds of the
// clock. An empty File takes the picture away. Message text (and the name)
// may carry ruby as {base|ruby}, and a line feed breaks the line; it appears
// at the draw manager's text speed (milliseconds a character, 0 at once).
#pragma once

namespace nsBasicPlugin {

enum MediaCommandType : unsigned int {
    kBG = 9,
    kChara = 10,
    kSprite = 11,
    kShow = 12,
    kButton = 13,
    kButtonWait = 14,
    kButtonClear = 15,
    kSelect = 16,
    kSound = 17,
    kMessage = 18,
    kWindow = 19,
};

enum CharaPosition : int { kLeft = 0, kCentre = 1, kRight = 2 };
enum SoundChannel : int { kSEChannel = 0, kBGMChannel = 1, kVoiceChannel = 2 };
enum SoundAction : int { kPlay = 0, kStop = 1, kPlayOnce = 2 };

// The update pattern of show's cross-fade.
inline constexpr int kCrossFadeUpdate = 1;

}  // namespace nsBasicPlugin
