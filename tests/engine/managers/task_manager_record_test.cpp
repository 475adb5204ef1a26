// The task manager's part of a save slot: its byte layout, a round trip, and
// what a damaged record does.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/managers/TaskManagerFixture.h"
#include "foundation/BaseIOStream.h"
#include "foundation/IOStreamFunctions.h"
#include "foundation/PluginRegistry.h"
#include "support/TempFolder.h"

using namespace nsTovrelLib;
using namespace nsTovrelLib::nsTaskManager;
using tovrel_test::TaskManagerRig;
using tovrel_test::TaskManagerTest;
using tovrel_test::TempFolder;

namespace {

using Bytes = std::string;

// Encoded sizes of default records: a draw task is 129 bytes (79 of fields,
// then ten pairs of an integer and an empty string), update and effect data
// 62 bytes each.
constexpr size_t kDefaultSprite = 2 * 129;
constexpr size_t kDefaultPatternData = 62;

uint32_t U32At(const Bytes& Data, size_t Offset) {
    uint32_t Value = 0;
    std::memcpy(&Value, Data.data() + Offset, 4);
    return Value;
}

void PutU32(Bytes& Data, size_t Offset, uint32_t Value) { std::memcpy(Data.data() + Offset, &Value, 4); }

// The record encodings, written out byte by byte.
struct Encoded {
    Bytes Data;

    Encoded& Raw(const void* Value, size_t Size) {
        Data.append(static_cast<const char*>(Value), Size);
        return *this;
    }
    Encoded& I32(int32_t Value) { return Raw(&Value, 4); }
    Encoded& U32(uint32_t Value) { return Raw(&Value, 4); }
    Encoded& F32(float Value) { return Raw(&Value, 4); }
    Encoded& U8(uint8_t Value) { return Raw(&Value, 1); }
    Encoded& Bool(bool Value) { return U8(Value ? 1 : 0); }
    Encoded& Rect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
        return I32(Left).I32(Top).I32(Right).I32(Bottom);
    }
    // Each byte complemented, then a zero.
    Encoded& Str(const std::string& Text) {
        for (unsigned char Byte : Text) U8(uint8_t(255 - Byte));
        return U8(0);
    }

    // A draw task without text, with nArg[2] and strArg[2] as the only
    // arguments that may be set.
    struct TaskFields {
        uint8_t A = 255;
        int32_t X = 0, Y = 0, Z = 0;
        bool IsShow = false;
        uint32_t BltType = 0;
        float Degree = 0;
        RECT SrcRect{0, 0, 0, 0};
        std::string FileName;
        float ScalingX = 1, ScalingY = 1;
        uint32_t Type = 0;
        int32_t Arg2 = 0;
        std::string StrArg2;
    };
    Encoded& Task(const TaskFields& T) {
        U8(T.A).I32(T.X).I32(T.Y).I32(T.Z).Bool(T.IsShow).U32(T.BltType).F32(T.Degree);
        Rect(0, 0, 0, 0).U32(0);  // RectPos, RectColor
        I32(0);                   // no lines of text
        Rect(T.SrcRect.left, T.SrcRect.top, T.SrcRect.right, T.SrcRect.bottom).Str(T.FileName);
        F32(T.ScalingX).F32(T.ScalingY).U32(0).U32(T.Type);  // ZZ before Type
        for (int k = 0; k < 10; ++k) I32(k == 2 ? T.Arg2 : 0).Str(k == 2 ? T.StrArg2 : "");
        return *this;
    }
    Encoded& DefaultPatternData() {
        I32(0).U32(0).U32(0);
        for (int k = 0; k < 10; ++k) I32(0).Str("");
        return *this;
    }
};

class TaskManagerRecordTest : public TaskManagerTest {
protected:
    void SetUp() override {
        // The patterns the records name, as the plug-in that made them would
        // register them: a record is only taken when what it names can run.
        auto& R = nsTovrelLib::Registries();
        const ::PatternFunc Nothing = [](nsTovrelLib::INovelEngine*) {};
        for (unsigned int Type : kRecordPatterns) {
            R.PUpdateMap[Type] = R.PEffect1Map[Type] = R.PEffect2Map[Type] = R.PEffect3Map[Type] = Nothing;
        }
    }
    void TearDown() override {
        auto& R = nsTovrelLib::Registries();
        for (unsigned int Type : kRecordPatterns)
            for (auto* Map : {&R.PUpdateMap, &R.PEffect1Map, &R.PEffect2Map, &R.PEffect3Map}) Map->erase(Type);
    }

    static constexpr unsigned int kRecordPatterns[] = {2, 5, 8, 9};

    Bytes SaveBytes(const TaskManager& From) {
        BaseIOStream Stream;
        EXPECT_TRUE(Stream.Open(m_Path.c_str(), "wb"));
        From.Save(&Stream);
        EXPECT_TRUE(Stream.Close());
        std::ifstream In(m_Path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(In), {});
    }

    bool LoadBytes(TaskManager& Into, const Bytes& Data) {
        std::ofstream(m_Path, std::ios::binary | std::ios::trunc).write(Data.data(), std::streamsize(Data.size()));
        BaseIOStream Stream;
        EXPECT_TRUE(Stream.Open(m_Path.c_str(), "rb"));
        const bool Loaded = Into.Load(&Stream);
        EXPECT_TRUE(Stream.Close());
        return Loaded;
    }

    // Loads Record into Other, a task manager that holds only the sprite
    // "keep" with BRCS off, while Key is registered in each of Maps.
    template <class Map>
    bool LoadWhileRegistered(TaskManagerRig& Other, const Bytes& Record, const std::vector<Map*>& Maps,
                             unsigned int Key, typename Map::mapped_type Func) {
        Other.Tasks.LeaveBRCS();
        Other.Tasks.AddSprite("keep");
        for (Map* Registry : Maps) (*Registry)[Key] = Func;
        const bool Taken = LoadBytes(Other.Tasks, Record);
        for (Map* Registry : Maps) Registry->erase(Key);
        return Taken;
    }

    // Writes a record field by field, for records Save would never make.
    Bytes Craft(const std::function<void(IIOStream*)>& Write) {
        BaseIOStream Stream;
        EXPECT_TRUE(Stream.Open(m_Path.c_str(), "wb"));
        Write(&Stream);
        EXPECT_TRUE(Stream.Close());
        std::ifstream In(m_Path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(In), {});
    }

    // A task manager with something in every part of its record, saved while
    // input is off (BRCS on), as every save is.
    void FillSource() {
        Tasks.SetZMax(1000);
        Tasks.SetZMin(-1000);
        Tasks.SetBGZ(-5);
        Tasks.SetChZ1(11);
        Tasks.SetChZ2(22);
        Tasks.SetChZ3(33);
        DrawTask Listed = Picture("t1.png");
        Listed.nArg[4] = 44;
        Listed.strArg[4] = "arg";
        Tasks.GetTaskList().push_back(Listed);
        Tasks.GetTaskList().push_back(Picture("t2.png"));
        Tasks.m_BG[0].FileName = "bg0.png";
        Tasks.SetBG(Picture("bg1.png"));
        Tasks.SetRCh(Picture("r1.png"));
        Tasks.AddSprite("b-sprite");
        Tasks.AddSprite("a-sprite");
        Tasks.m_Sprites["a-sprite"][0].FileName = "a0.png";
        Tasks.SetSpriteGraphic("a-sprite", "a1.png", 1, 0, 0, 5, 5, 1, 1, 45);
        Tasks.SetSpriteGraphic("b-sprite", "b1.png", 0, 0, 0, 5, 5, 1, 1, 0);
        Tasks.LeaveBRCS();
        Tasks.AddButton("on");
        Tasks.AddButton("off");
        Tasks.SetButtonGraphic("on", "on1.png", 0, 0, 0, 8, 4, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 1, 1, 0);
        Tasks.SetButtonClickRect("on", -1, -2, 3, 4);
        Tasks.SetButtonSE("on", "cursor.wav", "click.wav");
        Engine.LabelHeap().Set("@go", 0);
        Tasks.SetButtonDestLabel("on", "@go");
        Tasks.SetButtonEnable("on", true);
        Tasks.SetButtonShow("on", true);
        Tasks.EnterBRCS();
        Tasks.SetChMargin(40);
        Tasks.SetChPriority(3);
        Tasks.m_Page = 1;
        UpdateData Update;
        Update.Type = 5;
        Update.Time = 600;
        Update.nArg[9] = -9;
        Update.strArg[0] = "fade";
        Tasks.SetUpdateData(Update);
        EffectData Effect;
        Effect.Type = 2;
        Effect.Color = 0xABCDEF;
        Tasks.SetEffectData(Effect);
        Tasks.UpdateI[0] = 7;  // scratch is not saved
    }

    TempFolder m_Temp;
    std::string m_Path = m_Temp / "slot.bin";
};

void ExpectSameSprite(const Sprite& A, const Sprite& B) {
    EXPECT_TRUE(A[0] == B[0]);
    EXPECT_TRUE(A[1] == B[1]);
}

}  // namespace

TEST_F(TaskManagerRecordTest, FieldsSitWhereTheRecordPutsThem) {
    Tasks.SetZMax(1);
    Tasks.SetZMin(2);
    Tasks.SetBGZ(3);
    Tasks.SetChZ1(4);
    Tasks.SetChZ2(5);
    Tasks.SetChZ3(6);
    Tasks.SetChMargin(7);
    Tasks.m_ChPriority[0] = 2;
    Tasks.m_ChPriority[1] = 3;
    Tasks.m_Page = 1;
    Tasks.m_UpdateData.Type = 9;
    Tasks.m_EffectData.Type = 8;
    const Bytes Data = SaveBytes(Tasks);

    const size_t Counts = 24 + 4 + 4 * kDefaultSprite;  // the sprite count, then the button count
    const size_t Layout = Counts + 8;
    ASSERT_EQ(Data.size(), Layout + 16 + 2 * kDefaultPatternData);
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(U32At(Data, 4 * i), i + 1);
    EXPECT_EQ(U32At(Data, 24), 0u);  // no tasks
    EXPECT_EQ(U32At(Data, Counts), 0u);
    EXPECT_EQ(U32At(Data, Counts + 4), 0u);
    EXPECT_EQ(U32At(Data, Layout), 7u);
    EXPECT_EQ(U32At(Data, Layout + 4), 2u);
    EXPECT_EQ(U32At(Data, Layout + 8), 3u);
    EXPECT_EQ(U32At(Data, Layout + 12), 1u);
    EXPECT_EQ(U32At(Data, Layout + 16), 9u);
    EXPECT_EQ(U32At(Data, Layout + 16 + kDefaultPatternData), 8u);
}

// One sprite and one button, saved while input is off as every save is,
// against the record written out field by field.
TEST_F(TaskManagerRecordTest, ARecordWithOneSpriteAndOneButtonIsExactToTheByte) {
    Tasks.AddSprite("sp");
    Tasks.SetSpriteGraphic("sp", "sp.png", 1, 2, 3, 12, 13, 2.0f, 0.5f, 90.0f);
    Tasks.SetSpritePosition("sp", -7, 8, 9, 128);
    Tasks.SetSpriteShow("sp", true);
    Tasks.m_Sprites["sp"][0].nArg[2] = 5;
    Tasks.m_Sprites["sp"][0].strArg[2] = "x";
    Tasks.LeaveBRCS();
    Tasks.AddButton("bt");
    Tasks.SetButtonGraphic("bt", "bt.png", 0, 0, 0, 8, 4, 0, 4, 8, 8, 0, 8, 8, 12, 0, 12, 8, 16, 1, 1, 0);
    Tasks.SetButtonSE("bt", "cur.wav", "clk.wav");
    Engine.LabelHeap().Set("@go", 0);
    Tasks.SetButtonDestLabel("bt", "@go");
    Tasks.SetButtonEnable("bt", true);
    Tasks.EnterBRCS();

    Encoded E;
    E.I32(32000).I32(-32000).I32(0).I32(100).I32(200).I32(300);
    E.I32(0);                                         // no tasks in the list
    for (int Page = 0; Page < 8; ++Page) E.Task({});  // BG, LCh, CCh, RCh
    E.I32(1).Str("sp");
    E.Task({.Arg2 = 5, .StrArg2 = "x"});
    E.Task({.A = 128,
            .X = -7,
            .Y = 8,
            .Z = 9,
            .IsShow = true,
            .BltType = 1,
            .Degree = 90,
            .SrcRect = {2, 3, 12, 13},
            .FileName = "sp.png",
            .ScalingX = 2,
            .ScalingY = 0.5f,
            .Type = 3});
    E.I32(1).Str("bt");
    E.Bool(false).Bool(false).Bool(true);  // held, on cursor, enabled as it will be again
    E.Rect(0, 0, 8, 4);
    for (int State = 0; State < 4; ++State) E.Rect(0, 0, 0, 0);
    E.Rect(0, 0, 8, 4).Rect(0, 4, 8, 8).Rect(0, 8, 8, 12).Rect(0, 12, 8, 16);
    E.Str("@go").Str("clk.wav").Str("cur.wav");
    E.Task({});
    E.Task({.SrcRect = {0, 0, 8, 4}, .FileName = "bt.png", .Type = 3});
    E.U32(30).U32(1).U32(1).U32(0);
    E.DefaultPatternData().DefaultPatternData();

    const Bytes Data = SaveBytes(Tasks);
    ASSERT_EQ(Data.size(), E.Data.size());
    const auto Differ = std::mismatch(Data.begin(), Data.end(), E.Data.begin());
    EXPECT_EQ(Differ.first, Data.end()) << "first difference at byte " << (Differ.first - Data.begin());
}

TEST_F(TaskManagerRecordTest, RoundTripKeepsEverySavedPart) {
    FillSource();
    const Bytes Data = SaveBytes(Tasks);

    TaskManagerRig Other;
    Other.Tasks.AddSprite("old");
    Other.Tasks.EnterBVCS();
    Other.Tasks.UpdateI[1] = 3;
    ASSERT_TRUE(LoadBytes(Other.Tasks, Data));
    const TaskManager& L = Other.Tasks;

    EXPECT_EQ(L.m_ZMax, 1000);
    EXPECT_EQ(L.m_ZMin, -1000);
    EXPECT_EQ(L.m_BGZ, -5);
    EXPECT_EQ(L.m_ChZ1, 11);
    EXPECT_EQ(L.m_ChZ2, 22);
    EXPECT_EQ(L.m_ChZ3, 33);
    ASSERT_EQ(L.GetTaskList().size(), 2u);
    EXPECT_TRUE(L.GetTaskList()[0] == Tasks.GetTaskList()[0]);
    EXPECT_EQ(L.GetTaskList()[0].nArg[4], 44);
    EXPECT_TRUE(L.GetTaskList()[0].strArg[4] == "arg");
    EXPECT_TRUE(L.GetTaskList()[1] == Tasks.GetTaskList()[1]);
    ExpectSameSprite(L.m_BG, Tasks.m_BG);
    ExpectSameSprite(L.m_RCh, Tasks.m_RCh);
    ASSERT_EQ(L.m_Sprites.size(), 2u);  // "old" went with the reset
    for (const auto& [Name, Item] : Tasks.m_Sprites) ExpectSameSprite(L.m_Sprites.at(Name), Item);
    ASSERT_EQ(L.m_Buttons.size(), 2u);
    const Button& On = L.m_Buttons.at("on");
    const Button& Saved = Tasks.m_Buttons.at("on");
    EXPECT_EQ(std::memcmp(&On.ClickRect, &Saved.ClickRect, sizeof(RECT)), 0);
    EXPECT_EQ(std::memcmp(On.SrcRect, Saved.SrcRect, sizeof On.SrcRect), 0);
    EXPECT_TRUE(On.DestLabel == "@go");
    EXPECT_TRUE(On.OnCursorSE == "cursor.wav");
    EXPECT_TRUE(On.OnClickSE == "click.wav");
    ExpectSameSprite(On.Sprite, Saved.Sprite);
    EXPECT_EQ(L.m_ChMargin, 40u);
    EXPECT_EQ(L.m_ChPriority[0], 1u);
    EXPECT_EQ(L.m_ChPriority[1], 3u);
    EXPECT_EQ(L.m_Page, 1u);
    EXPECT_EQ(L.GetUpdateType(), 5);
    EXPECT_EQ(L.m_UpdateData.Time, 600u);
    EXPECT_EQ(L.m_UpdateData.nArg[9], -9);
    EXPECT_TRUE(L.m_UpdateData.strArg[0] == "fade");
    EXPECT_EQ(L.GetEffectType(), 2);
    EXPECT_EQ(L.m_EffectData.Color, 0xABCDEFu);
    EXPECT_EQ(L.UpdateI[1], 0);
    EXPECT_FALSE(L.m_IsBVCS);
    EXPECT_TRUE(L.m_IsBRCS);

    // Pictures are loaded in record order; sprite and button names enter the
    // symbol table with their kinds.
    EXPECT_EQ(Other.Loads(), (std::vector<std::string>{"t1.png", "t2.png", "bg0.png", "bg1.png", "r1.png", "a0.png",
                                                       "a1.png", "b1.png", "on1.png"}));
    EXPECT_EQ(Other.Engine.SymbolHeap().Get("a-sprite"), SYMBOL_SPRITE);
    EXPECT_EQ(Other.Engine.SymbolHeap().Get("b-sprite"), SYMBOL_SPRITE);
    EXPECT_EQ(Other.Engine.SymbolHeap().Get("on"), SYMBOL_BUTTON);
    EXPECT_EQ(Other.Engine.SymbolHeap().Get("off"), SYMBOL_BUTTON);
}

TEST_F(TaskManagerRecordTest, ButtonsAreEnabledAgainAfterASaveAndLoadInsideBRCS) {
    FillSource();  // "on" enabled, "off" not, saved with BRCS on
    ASSERT_TRUE(Tasks.m_IsBRCS);
    const Bytes Data = SaveBytes(Tasks);

    TaskManagerRig Other;
    ASSERT_TRUE(LoadBytes(Other.Tasks, Data));
    // Still inside BRCS: disabled for now, each with its state to come back.
    EXPECT_FALSE(Other.Tasks.m_Buttons.at("on").IsEnable);
    EXPECT_FALSE(Other.Tasks.m_Buttons.at("off").IsEnable);
    Other.Tasks.LeaveBRCS();  // input accepted again
    EXPECT_TRUE(Other.Tasks.m_Buttons.at("on").IsEnable);
    EXPECT_FALSE(Other.Tasks.m_Buttons.at("off").IsEnable);

    // Saving changed nothing in the source itself.
    Tasks.LeaveBRCS();
    EXPECT_TRUE(Tasks.m_Buttons.at("on").IsEnable);

    // A record saved with input accepted comes back the same way.
    TaskManagerRig Third;
    ASSERT_TRUE(LoadBytes(Third.Tasks, SaveBytes(Tasks)));
    Third.Tasks.LeaveBRCS();
    EXPECT_TRUE(Third.Tasks.m_Buttons.at("on").IsEnable);
    EXPECT_FALSE(Third.Tasks.m_Buttons.at("off").IsEnable);
}

TEST_F(TaskManagerRecordTest, ASpriteNamedTwiceKeepsItsFirstRecord) {
    auto SpriteOf = [](const char* Page0, const char* Page1, int X) {
        Sprite Item;
        Item[0].FileName = Page0;
        Item[1].FileName = Page1;
        Item[0].X = X;
        return Item;
    };
    const Bytes Data = Craft([&](IIOStream* S) {
        for (int Value : {32000, -32000, 0, 100, 200, 300}) WriteValue(S, Value);
        WriteValue(S, 0);
        for (int i = 0; i < 4; ++i) S->WriteSprite(Sprite());
        WriteValue(S, 2);
        WriteStdString(S, "s");
        S->WriteSprite(SpriteOf("first0.png", "first1.png", 1));
        WriteStdString(S, "s");
        S->WriteSprite(SpriteOf("second0.png", "second1.png", 2));
        WriteValue(S, 0);
        for (unsigned Value : {30u, 1u, 1u, 0u}) WriteValue(S, Value);
        S->WriteUpdateData(UpdateData());
        S->WriteEffectData(EffectData());
    });
    ASSERT_TRUE(LoadBytes(Tasks, Data));
    ASSERT_EQ(Tasks.m_Sprites.size(), 1u);
    EXPECT_EQ(Tasks.m_Sprites.at("s")[0].X, 1);
    EXPECT_EQ(Loads(), (std::vector<std::string>{"first0.png", "first1.png", "second0.png", "second1.png"}));
}

TEST_F(TaskManagerRecordTest, ADamagedRecordIsRefusedAndChangesNothing) {
    FillSource();
    const Bytes Good = SaveBytes(Tasks);
    // The four layout values stand before the update data, which holds "fade".
    const size_t Layout = Good.size() - (kDefaultPatternData + 4) - kDefaultPatternData - 16;
    ASSERT_EQ(U32At(Good, Layout), 40u);  // the margin, where the offset says
    ASSERT_EQ(U32At(Good, Layout + 12), 1u);

    // What the loading task manager holds before.
    TaskManagerRig Other;
    Other.Tasks.LeaveBRCS();
    Other.Tasks.AddSprite("keep");
    Other.Tasks.AddButton("keep");
    Other.Tasks.SetZMax(77);
    Other.Tasks.GetTaskList().push_back(Picture("kept.png"));
    const auto ExpectUntouched = [&](const char* What) {
        SCOPED_TRACE(What);
        EXPECT_EQ(Other.Tasks.m_ZMax, 77);
        EXPECT_EQ(Other.Tasks.m_Sprites.size(), 1u);
        EXPECT_EQ(Other.Tasks.m_Buttons.count("keep"), 1u);
        EXPECT_EQ(Other.Tasks.GetTaskList().size(), 1u);
        EXPECT_EQ(Other.Tasks.m_Page, 0u);
        EXPECT_FALSE(Other.Tasks.m_IsBRCS);
        EXPECT_TRUE(Other.Loads().empty());
        EXPECT_FALSE(Other.Engine.SymbolHeap().Exists("a-sprite"));
    };

    // Cut anywhere, even inside the last string's terminator.
    for (size_t Size = 0; Size < Good.size(); ++Size) {
        if (LoadBytes(Other.Tasks, Good.substr(0, Size))) {
            ADD_FAILURE() << "a record cut to " << Size << " of " << Good.size() << " bytes was taken";
            break;
        }
    }
    ExpectUntouched("cut");

    struct Patch {
        const char* What;
        size_t Offset;
        uint32_t Value;
    };
    const Patch Patches[] = {
        {"page 2", Layout + 12, 2},
        {"page 0xFFFFFFFF", Layout + 12, 0xFFFFFFFF},
        {"priority of page 0 is 6", Layout + 4, 6},
        {"priority of page 1 is 6", Layout + 8, 6},
        {"far more tasks than the file holds", 24, 0x7FFFFFFF},
    };
    for (const Patch& P : Patches) {
        Bytes Bad = Good;
        PutU32(Bad, P.Offset, P.Value);
        EXPECT_FALSE(LoadBytes(Other.Tasks, Bad)) << P.What;
        ExpectUntouched(P.What);
    }

    // The same record undamaged is taken.
    Bytes Edge = Good;
    PutU32(Edge, Layout + 8, 5);
    PutU32(Edge, Layout + 12, 0);
    ASSERT_TRUE(LoadBytes(Other.Tasks, Edge));
    EXPECT_EQ(Other.Tasks.m_ChPriority[1], 5u);
    EXPECT_EQ(Other.Tasks.m_Page, 0u);
    EXPECT_EQ(Other.Tasks.m_ZMax, 1000);
}

// Drawn, a task of a kind or blit type that nothing registered would stop
// the program: such a record is not taken. A sprite's task of a plug-in kind
// goes through the kind's add hook; a task of the draw list is drawn as is.
TEST_F(TaskManagerRecordTest, ARecordOfADrawTaskNoPluginDrawsIsRefused) {
    using HookMap = std::map<unsigned int, DrawTaskHookFunc>;
    auto& R = nsTovrelLib::Registries();
    const DrawTaskHookFunc Nothing = [](nsTovrelLib::INovelEngine*, const DrawTask&) {};
    struct Case {
        const char* What;
        bool Listed;  // in the draw list, else held by a sprite
        uint32_t Type, BltType;
        std::vector<HookMap*> Registered;  // under Type, or BltType for a picture
        bool Taken;
    };
    const Case Cases[] = {
        {"a sprite's picture by the plain blit", false, 3, 0, {}, true},
        {"a sprite's picture by the last built-in blit", false, 3, 6, {}, true},
        {"a sprite's picture by blit 3, which no plug-in does", false, 3, 3, {}, false},
        {"a sprite's picture by an unknown blit", false, 3, 12644849, {}, false},
        {"a sprite's picture by a plug-in's blit", false, 3, 12644849, {&R.PBltFuncMap}, true},
        {"a sprite's task of no plug-in's kind", false, 77, 0, {}, false},
        {"a sprite's task of a kind a plug-in adds", false, 77, 0, {&R.PAddDrawTaskFuncMap}, true},
        {"a sprite's task of a kind a plug-in only draws", false, 77, 0, {&R.PDrawTaskFuncMap}, false},
        {"a listed picture by an unknown blit", true, 3, 12644849, {}, false},
        {"a listed task of a kind a plug-in only adds", true, 77, 0, {&R.PAddDrawTaskFuncMap}, false},
        {"a listed task of a kind a plug-in draws", true, 77, 0, {&R.PDrawTaskFuncMap}, true},
    };
    FillSource();
    const DrawTask Listed = Tasks.GetTaskList()[0], Held = Tasks.m_Sprites["a-sprite"][1];
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        Tasks.GetTaskList()[0] = Listed;
        Tasks.m_Sprites["a-sprite"][1] = Held;
        DrawTask& Changed = C.Listed ? Tasks.GetTaskList()[0] : Tasks.m_Sprites["a-sprite"][1];
        Changed.Type = C.Type;
        Changed.BltType = C.BltType;
        const Bytes Record = SaveBytes(Tasks);
        const unsigned int Key = C.Type == 3 ? C.BltType : C.Type;
        TaskManagerRig Other;
        EXPECT_EQ(LoadWhileRegistered(Other, Record, C.Registered, Key, Nothing), C.Taken);
        if (C.Taken) {
            const DrawTask& Read = C.Listed ? Other.Tasks.GetTaskList()[0] : Other.Tasks.m_Sprites["a-sprite"][1];
            EXPECT_EQ(Read.Type, C.Type);
            EXPECT_EQ(Read.BltType, C.BltType);
        } else {
            EXPECT_EQ(Other.Tasks.m_Sprites.count("keep"), 1u);
            EXPECT_TRUE(Other.Loads().empty());
        }
    }
}

// Taken, a pattern number that nothing registered would stop the program at
// the next frame; refused, the task manager keeps what it held.
TEST_F(TaskManagerRecordTest, ARecordOfAPatternNoPluginRunsIsRefusedAndChangesNothing) {
    FillSource();
    auto& R = nsTovrelLib::Registries();
    const ::PatternFunc Nothing = [](nsTovrelLib::INovelEngine*) {};
    struct Case {
        const char* What;
        int32_t Update, Effect;
        // Where the number of the update, or else of the effect, is registered.
        std::vector<std::map<unsigned int, ::PatternFunc>*> Registered;
        bool Taken;
    };
    const Case Cases[] = {
        {"the built-in update, no effect", 0, 0, {}, true},
        {"an update pattern of no plug-in", 99, 0, {}, false},
        {"a registered update pattern", 99, 0, {&R.PUpdateMap}, true},
        {"a negative update number, registered as the plug-in sees it", -3, 0, {&R.PUpdateMap}, true},
        {"the smallest int as update", INT32_MIN, 0, {}, false},
        {"an effect of no plug-in", 0, 7, {}, false},
        {"an effect with two of its three steps", 0, 7, {&R.PEffect1Map, &R.PEffect2Map}, false},
        {"an effect with its last two steps only", 0, 7, {&R.PEffect2Map, &R.PEffect3Map}, false},
        {"a registered effect", 0, 7, {&R.PEffect1Map, &R.PEffect2Map, &R.PEffect3Map}, true},
        {"a registered update, an effect of no plug-in", 99, 7, {&R.PUpdateMap}, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        Tasks.m_UpdateData.Type = C.Update;
        Tasks.m_EffectData.Type = C.Effect;
        const Bytes Record = SaveBytes(Tasks);
        const unsigned int Number = static_cast<unsigned int>(C.Update ? C.Update : C.Effect);
        TaskManagerRig Other;
        EXPECT_EQ(LoadWhileRegistered(Other, Record, C.Registered, Number, Nothing), C.Taken);
        const TaskManager& L = Other.Tasks;
        if (C.Taken) {
            EXPECT_EQ(L.GetUpdateType(), C.Update);
            EXPECT_EQ(L.GetEffectType(), C.Effect);
            EXPECT_EQ(L.m_Sprites.count("a-sprite"), 1u);
        } else {
            EXPECT_EQ(L.GetUpdateType(), 0);
            EXPECT_EQ(L.GetEffectType(), 0);
            EXPECT_EQ(L.m_Sprites.size(), 1u);
            EXPECT_EQ(L.m_Sprites.count("keep"), 1u);
            EXPECT_TRUE(L.m_Buttons.empty());
            EXPECT_FALSE(L.m_IsBRCS);
            EXPECT_TRUE(Other.Loads().empty());
            EXPECT_FALSE(Other.Engine.SymbolHeap().Exists("a-sprite"));
        }
    }
}

// A record's depths are taken as written, whatever the bounds hold: the
// setters of the bounds test nothing, so the background's, the characters',
// sprites' and buttons' depths outside the bounds, and bounds that hold no
// depth at all, are all states of a running game. What the next placement
// or move then does is the game's own affair.
TEST_F(TaskManagerRecordTest, ARecordKeepsItsDepthsAsWritten) {
    struct Case {
        const char* What;
        int32_t ZMax, ZMin, BGZ, ChZ1, ChZ2, ChZ3;
        int32_t SpriteZ, ButtonZ;  // of a sprite's page 1 and a button's page 0; other pages lie at ZMax
        bool NoPictures = false;   // a record of no sprite and no button
    };
    const Case Cases[] = {
        {"the bounds of the player's own record", 32000, -32000, 0, 100, 200, 300, 0, 0},
        {"narrow bounds with depths on both ends", 33, -5, -5, 11, 22, 33, 33, -5},
        {"one depth for everything", 7, 7, 7, 7, 7, 7, 7, 7},
        {"the smallest depth far above the largest", 32000, 1056932608, 0, 100, 200, 300, 0, 0},
        {"the smallest depth one above the largest", 6, 7, 7, 7, 7, 7, 7, 7},
        {"the background below the bounds", 1000, -1000, -1001, 11, 22, 33, 0, 0},
        {"the lowest character depth below the bounds", 1000, -1000, 0, -1001, 22, 33, 0, 0},
        {"the middle character depth above the bounds", 1000, -1000, 0, 11, 1001, 33, 0, 0},
        {"the top character depth above the bounds", 1000, -1000, 0, 11, 22, 1001, 0, 0},
        {"the largest depth set to 250, below the top character", 250, -32000, 0, 100, 200, 300, 0, 0},
        {"the smallest depth set to 1, above the background", 32000, 1, 0, 100, 200, 300, 1, 1},
        {"bounds with no sprite or button inside", 250, 1, 0, 100, 200, 300, 0, 0, true},
        {"the smallest depth above the largest, with no sprite or button", 6, 7, 0, 100, 200, 300, 0, 0, true},
    };
    FillSource();
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        TaskManagerRig Empty;
        TaskManager& From = C.NoPictures ? Empty.Tasks : Tasks;
        From.SetZMax(C.ZMax);
        From.SetZMin(C.ZMin);
        From.SetBGZ(C.BGZ);
        From.SetChZ1(C.ChZ1);
        From.SetChZ2(C.ChZ2);
        From.SetChZ3(C.ChZ3);
        if (!C.NoPictures) {
            for (auto& [Name, Item] : Tasks.m_Sprites) Item[0].Z = Item[1].Z = C.ZMax;
            for (auto& [Name, Item] : Tasks.m_Buttons) Item.Sprite[0].Z = Item.Sprite[1].Z = C.ZMax;
            Tasks.m_Sprites["a-sprite"][1].Z = C.SpriteZ;
            Tasks.m_Buttons["on"].Sprite[0].Z = C.ButtonZ;
        }
        const Bytes Record = SaveBytes(From);

        TaskManagerRig Other;
        using PatternMap = std::map<unsigned int, ::PatternFunc>;
        EXPECT_TRUE(LoadWhileRegistered<PatternMap>(Other, Record, {}, 0, nullptr));
        const TaskManager& L = Other.Tasks;
        EXPECT_EQ(L.m_ZMax, C.ZMax);
        EXPECT_EQ(L.m_ZMin, C.ZMin);
        EXPECT_EQ(L.m_BGZ, C.BGZ);
        EXPECT_EQ(L.m_ChZ1, C.ChZ1);
        EXPECT_EQ(L.m_ChZ2, C.ChZ2);
        EXPECT_EQ(L.m_ChZ3, C.ChZ3);
        if (C.NoPictures) {
            EXPECT_TRUE(L.m_Sprites.empty());
        } else {
            EXPECT_EQ(L.m_Sprites.at("a-sprite")[1].Z, C.SpriteZ);
            EXPECT_EQ(L.m_Buttons.at("on").Sprite[0].Z, C.ButtonZ);
        }
    }
}
