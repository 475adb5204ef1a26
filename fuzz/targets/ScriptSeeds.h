// The scripts that the engine-side targets start from, in the object
// fixture's description form (tests/support/ObjectFixture.h): every command
// of the basic plug-in, labels, symbols, variables and ruby.
#pragma once
#include <string>
#include <vector>

namespace tovrel_fuzz {

inline std::vector<std::string> ScriptDescriptions() {
    return {
        "@start:\n"
        "text \"ミナ\" \"おはよう！\"\n"
        "set local count 3\n"
        "set global seen \"count 1 +\"\n"
        "if @done \"count 3 ==\"\n"
        "call @sub\n"
        "@done:\n"
        "wait 10\n"
        "end\n"
        "@sub:\n"
        "return\n",

        "@start:\n"
        "window 25 425 775 575 0x3C1E14 176 2 0xE6DCFF\n"
        "bgm play bgm.wav\n"
        "bg room.png 0 0 255 0 0 800 600\n"
        "show 40\n"
        "se play birds.wav\n"
        "message \"{春|はる}の{朝|あさ}。\\n小鳥が鳴いている。\"\n"
        "chara centre mina.png 255 0 0 320 560\n"
        "sprite star star.png 1 10 20 5 200 0 0 32 32\n"
        "button letter letter.png 650 205 10 @letter hover.wav click.wav "
        "0 0 96 72 96 0 192 72 192 0 288 72 288 0 384 72\n"
        "buttonwait\n"
        "@letter:\n"
        "buttonclear\n"
        "voice play mina01.wav\n"
        "select answer \"公園へ\" \"家で\"\n"
        "if @walk \"answer 1 ==\"\n"
        "bgm stop\n"
        "@walk:\n"
        "message \"ミナ\" \"やった！\"\n"
        "end\n",

        "label @outside -1\n"
        "symbol count 1\n"
        "symbol seen 2\n"
        "@start:\n"
        "jump @outside\n",
    };
}

}  // namespace tovrel_fuzz
