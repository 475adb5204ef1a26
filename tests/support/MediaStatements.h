// The statements of the basic plug-in's picture, button, choice, sound and
// message commands in the object fixture's descriptions (ObjectFixture.h),
// one a line:
//
//   bg file [x y a l t r b]                    chara left|centre|right file [a l t r b]
//   sprite name file [blt x y z a l t r b]     show [ms]
//   button name file x y z @label cursorSE clickSE  then 16 numbers: the
//          Normal, OnCursor, OnHold and Disable rectangles
//   buttonwait        buttonclear              select variable choice...
//   se play|stop name     voice play|stop name     bgm play|once name     bgm stop
//   message [name] text                        window l t r b colour a frame framecolour
//
// A rectangle is l t r b; numbers may be hex (0x...); alpha defaults to 255,
// the rest to 0. In message, name and choice texts \n is a line feed and
// {base|ruby} is ruby. Kept in a header so that every user of the fixture
// gets it with ObjectFixture.cpp alone.
#pragma once
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "basic/MediaFormat.h"
#include "foundation/IIOStream.h"

namespace tovrel_test {

class MediaStatements {
public:
    using Payload = std::function<void(nsTovrelLib::IIOStream*)>;
    using AddCommand = std::function<void(unsigned int, Payload)>;

    // True when Words is one of these statements; Problem is then set when
    // it is malformed. False for any other verb.
    static bool Parse(const std::vector<std::string>& Words, const AddCommand& Add, std::set<std::string>& Referred,
                      std::string& Problem) {
        using namespace nsBasicPlugin;
        const std::string& Verb = Words[0];
        const size_t Args = Words.size() - 1;
        std::vector<int32_t> N;
        auto Numbers = [&](size_t First, size_t Count, std::vector<int32_t> Defaults) {
            // Either none of the numbers or all of them.
            N = std::move(Defaults);
            if (Args == First - 1) return true;
            if (Args != First - 1 + Count) return false;
            for (size_t i = 0; i < Count; ++i)
                if (!Number(Words[First + i], N[i])) return false;
            return true;
        };
        auto Fail = [&](const char* Form) {
            Problem = std::string("expected: ") + Form;
            return true;
        };
        auto Str = [](nsTovrelLib::IIOStream* S, const std::string& Text) { S->WriteCString(Text.c_str()); };
        auto Ints = [](nsTovrelLib::IIOStream* S, const std::vector<int32_t>& Values) {
            for (int32_t Value : Values) S->WriteInt(Value);
        };

        if (Verb == "bg") {
            if (Args < 1 || !Numbers(2, 7, {0, 0, 255, 0, 0, 0, 0})) return Fail("bg file [x y a l t r b]");
            const std::string File = Words[1];
            Add(kBG, [=](nsTovrelLib::IIOStream* S) {
                Str(S, File);
                Ints(S, N);
            });
            return true;
        }
        if (Verb == "chara") {
            const int32_t Position = Args >= 1 ? PositionOf(Words[1]) : -1;
            if (Args < 2 || Position < 0 || !Numbers(3, 5, {255, 0, 0, 0, 0}))
                return Fail("chara left|centre|right file [a l t r b]");
            const std::string File = Words[2];
            Add(kChara, [=](nsTovrelLib::IIOStream* S) {
                S->WriteInt(Position);
                Str(S, File);
                Ints(S, N);
            });
            return true;
        }
        if (Verb == "sprite") {
            if (Args < 2 || !Numbers(3, 9, {0, 0, 0, 0, 255, 0, 0, 0, 0}))
                return Fail("sprite name file [blt x y z a l t r b]");
            const std::string Name = Words[1], File = Words[2];
            Add(kSprite, [=](nsTovrelLib::IIOStream* S) {
                Str(S, Name);
                Str(S, File);
                Ints(S, N);
            });
            return true;
        }
        if (Verb == "show") {
            if (!Numbers(1, 1, {0})) return Fail("show [ms]");
            Add(kShow, [=](nsTovrelLib::IIOStream* S) { Ints(S, N); });
            return true;
        }
        if (Verb == "button") {
            std::vector<int32_t> Place(3), Rects(16);
            bool Ok = Args == 24;
            for (size_t i = 0; Ok && i < 3; ++i) Ok = Number(Words[3 + i], Place[i]);
            for (size_t i = 0; Ok && i < 16; ++i) Ok = Number(Words[9 + i], Rects[i]);
            if (!Ok) return Fail("button name file x y z label cursorSE clickSE and four rectangles");
            const std::string Name = Words[1], File = Words[2], Label = Words[6], Cursor = Words[7], Click = Words[8];
            Referred.insert(Label);
            Add(kButton, [=](nsTovrelLib::IIOStream* S) {
                Str(S, Name);
                Str(S, File);
                Ints(S, Place);
                Str(S, Label);
                Str(S, Cursor);
                Str(S, Click);
                Ints(S, Rects);
            });
            return true;
        }
        if (Verb == "buttonwait" || Verb == "buttonclear") {
            if (Args != 0) return Fail("buttonwait|buttonclear");
            Add(Verb == "buttonwait" ? kButtonWait : kButtonClear, [](nsTovrelLib::IIOStream*) {});
            return true;
        }
        if (Verb == "select") {
            if (Args < 2) return Fail("select variable choice...");
            const std::string Variable = Words[1];
            std::vector<std::string> Choices;
            for (size_t i = 2; i < Words.size(); ++i) Choices.push_back(Unescape(Words[i]));
            Add(kSelect, [=](nsTovrelLib::IIOStream* S) {
                Str(S, Variable);
                S->WriteInt(static_cast<int>(Choices.size()));
                for (const std::string& Choice : Choices) Str(S, Choice);
            });
            return true;
        }
        if (Verb == "se" || Verb == "voice" || Verb == "bgm") {
            const int32_t Channel = Verb == "se" ? kSEChannel : Verb == "voice" ? kVoiceChannel : kBGMChannel;
            const std::string Action = Args >= 1 ? Words[1] : "";
            int32_t Code = -1;
            if (Action == "play" && Args == 2) Code = kPlay;
            if (Action == "stop" && (Args == 2 || (Channel == kBGMChannel && Args == 1))) Code = kStop;
            if (Action == "once" && Channel == kBGMChannel && Args == 2) Code = kPlayOnce;
            if (Code < 0) return Fail("se|voice play|stop name, bgm play|once name, bgm stop");
            const std::string Name = Args == 2 ? Words[2] : "";
            Add(kSound, [=](nsTovrelLib::IIOStream* S) {
                S->WriteInt(Channel);
                S->WriteInt(Code);
                Str(S, Name);
            });
            return true;
        }
        if (Verb == "message") {
            if (Args != 1 && Args != 2) return Fail("message [name] text");
            const std::string Name = Args == 2 ? Unescape(Words[1]) : "", Text = Unescape(Words[Args]);
            Add(kMessage, [=](nsTovrelLib::IIOStream* S) {
                Str(S, Name);
                Str(S, Text);
            });
            return true;
        }
        if (Verb == "window") {
            if (Args != 8 || !Numbers(1, 8, std::vector<int32_t>(8, 0)))
                return Fail("window l t r b colour a frame framecolour");
            Add(kWindow, [=](nsTovrelLib::IIOStream* S) { Ints(S, N); });
            return true;
        }
        return false;
    }

private:
    static bool Number(const std::string& Word, int32_t& Value) {
        if (Word.empty()) return false;
        char* End = nullptr;
        errno = 0;
        const long long Parsed = std::strtoll(Word.c_str(), &End, 0);
        // Colours may be written up to 0xFFFFFFFF.
        if (errno || *End || Parsed < INT32_MIN || Parsed > static_cast<long long>(UINT32_MAX)) return false;
        Value = static_cast<int32_t>(static_cast<uint32_t>(Parsed));
        return true;
    }

    static int32_t PositionOf(const std::string& Word) {
        if (Word == "left") return nsBasicPlugin::kLeft;
        if (Word == "centre") return nsBasicPlugin::kCentre;
        if (Word == "right") return nsBasicPlugin::kRight;
        return -1;
    }

    // \n to a line feed, stepping over double-byte characters, whose second
    // byte may be a backslash.
    static std::string Unescape(const std::string& Text) {
        std::string Out;
        for (size_t i = 0; i < Text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(Text[i]);
            if (((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < Text.size()) {
                Out += Text.substr(i++, 2);
            } else if (c == '\\' && i + 1 < Text.size() && Text[i + 1] == 'n') {
                Out += '\n';
                ++i;
            } else {
                Out += Text[i];
            }
        }
        return Out;
    }
};

}  // namespace tovrel_test
