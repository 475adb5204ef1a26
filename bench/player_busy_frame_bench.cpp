// Each player's whole frame on the sample's busiest page, the engine's
// update and draw step through the player's own draw back-end (Lumbrel2's
// DrawManagerfD on the graphics device, Lumbrel_d's DrawManagerfK on the
// kit), against pixman composing the same picture from the same pixels,
// timed in turns in one run (RatioBench.h). The page: the room, Mina, the
// letter button, the translucent text window with its frame, a name and two
// lines of message with ruby, waiting for a click.
//
// The reference replays what the back-end was asked to draw in one frame,
// each call in pixman's quickest form of it: a clear and an opaque
// rectangle filled, an opaque picture copied (or read as x8r8g8b8 at a
// constant alpha), other pictures premultiplied, a translucent rectangle as
// one premultiplied colour, text in its colour through 8-bit coverage
// masks. Presenting the picture (SDL's copies to the window) is left out of
// both sides.
#include <SDL.h>
#include <pixman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DrawManagerfK.h"
#include "LinkedScript.h"
#include "Lumbrel2/GraphicFixture.h"
#include "RatioBench.h"
#include "RestingMouse.h"
#include "core/NovelPlayer.h"
#include "foundation/BaseIOStream.h"
#include "foundation/PluginLoader.h"
#include "foundation/PluginRegistry.h"
#include "framework/DrawManagerfD.h"
#include "managers/SilentSoundManager.h"
#include "picture/PictureDecoder.h"
#include "pixman/PixmanImage.h"
#include "platform/kit/KitFixtures.h"
#include "support/ObjectFixture.h"
#include "support/RecordingTextStream.h"
#include "support/TempFolder.h"

namespace {

using namespace nsTovrelLib;
using nsSoundManager::SilentSoundManager;

constexpr int kWidth = 800, kHeight = 600;

// The sample's page with the letter, whole at once.
std::string Scenario() {
    std::string Text = "@start:\n";
    Text += "window 25 425 775 575 0x3C1E14 176 2 0xE6DCFF\n";
    Text += "bg room.png 0 0 255 0 0 800 600\n";
    Text += "chara centre mina.png 255 0 0 320 560\n";
    Text +=
        "button letter letter.png 650 205 10 @letter hover.wav click.wav 0 0 96 72 96 0 192 72 192 0 288 72 288 0 "
        "384 72\n";
    Text += "show\n";
    Text += "message \"ミナ\" \"見て、{手紙|てがみ}が{届|とど}いてるよ。\\n{開|あ}けてみて！\"\n";
    Text += "@letter:\nend\n";
    return Text;
}

// One call of the back-end's primitives, as the frame made it.
struct Call {
    enum class Kind { Clear, Picture, Text, Rect } What = Kind::Clear;
    enum class Blend { Normal, Add, Sub } How = Blend::Normal;
    bool Keyed = false;
    std::string Name = std::string();  // the picture's file, or the text
    int X = 0, Y = 0;
    BYTE A = 255;
    RECT Area{};  // the picture's source, or the rectangle
    float ScalingX = 1, ScalingY = 1, Degree = 0;
    std::string Font = std::string();
    int Size = 0;
    COLORREF Color = 0;
    bool Bold = false, Italic = false;
};

// A player's draw back-end that notes its calls while Record is set, and
// does not present.
template <class Backend>
class Noting : public Backend {
public:
    using Backend::Backend;
    std::vector<Call>* Record = nullptr;

    void Present() override {}
    void _Clear(COLORREF Color) override {
        Note({.What = Call::Kind::Clear, .Color = Color});
        Backend::_Clear(Color);
    }
// Each picture primitive noted, then drawn as the back-end draws it.
#define TOVREL_NOTED_PICTURE(Primitive, How, Keyed)                                                            \
    void Primitive(const std::string& F, int X, int Y, BYTE A, RECT R, float SX, float SY, float D) override { \
        NotePicture(Call::Blend::How, Keyed, F, X, Y, A, R, SX, SY, D);                                        \
        Backend::Primitive(F, X, Y, A, R, SX, SY, D);                                                          \
    }
    TOVREL_NOTED_PICTURE(_Blt, Normal, true)
    TOVREL_NOTED_PICTURE(_AddBlt, Add, true)
    TOVREL_NOTED_PICTURE(_SubBlt, Sub, true)
    TOVREL_NOTED_PICTURE(_BltNoColorKey, Normal, false)
    TOVREL_NOTED_PICTURE(_AddBltNoColorKey, Add, false)
    TOVREL_NOTED_PICTURE(_SubBltNoColorKey, Sub, false)
#undef TOVREL_NOTED_PICTURE
    void _DrawFreeText(const std::string& Text, int X, int Y, BYTE A, const std::string& Font, int Size, COLORREF Color,
                       bool Bold, bool Italic, float Degree) override {
        Note({.What = Call::Kind::Text,
              .Name = Text,
              .X = X,
              .Y = Y,
              .A = A,
              .Degree = Degree,
              .Font = Font,
              .Size = Size,
              .Color = Color,
              .Bold = Bold,
              .Italic = Italic});
        Backend::_DrawFreeText(Text, X, Y, A, Font, Size, Color, Bold, Italic, Degree);
    }
    void _DrawRect(RECT Rect, COLORREF Color, BYTE A, float Degree) override {
        Note({.What = Call::Kind::Rect, .A = A, .Area = Rect, .Degree = Degree, .Color = Color});
        Backend::_DrawRect(Rect, Color, A, Degree);
    }

private:
    void Note(Call C) {
        if (Record) Record->push_back(std::move(C));
    }
    void NotePicture(Call::Blend How, bool Keyed, const std::string& File, int X, int Y, BYTE A, RECT R, float SX,
                     float SY, float D) {
        Note({.What = Call::Kind::Picture,
              .How = How,
              .Keyed = Keyed,
              .Name = File,
              .X = X,
              .Y = Y,
              .A = A,
              .Area = R,
              .ScalingX = SX,
              .ScalingY = SY,
              .Degree = D});
    }
};

class BenchPlayer : public NovelPlayer {
public:
    explicit BenchPlayer(nsDrawManager::BaseDrawManager* Draw)
        : NovelPlayer(new tovrel_test::RecordingTextStream(), new tovrel_bench::RestingMouse(5, 5),
                      new SilentSoundManager(), Draw) {}
    HWND GetWindowHandle() override { return nullptr; }
    void CloseMainWindow() override {}
};

// Straight ARGB pixels, row by row.
struct Pixels {
    int W = 0, H = 0;
    std::vector<uint32_t> Px;
};

uint32_t StraightOf(BYTE A, COLORREF Color) {
    return uint32_t(A) << 24 | uint32_t(GetRValue(Color)) << 16 | uint32_t(GetGValue(Color)) << 8 | GetBValue(Color);
}

// A picture as pixman takes it: premultiplied, and whether a part is opaque.
class PixmanPicture {
public:
    explicit PixmanPicture(Pixels P) : m_Source(std::move(P)), m_Premultiplied(m_Source.Px.size()) {
        PremultiplyRow(m_Premultiplied.data(), m_Source.Px.data(), int(m_Source.Px.size()));
        m_Image = PixmanImage::Wrap(m_Premultiplied.data(), m_Source.W, m_Source.H, m_Source.W);
        m_OpaqueImage = PixmanImage::Wrap(m_Source.Px.data(), m_Source.W, m_Source.H, m_Source.W, PIXMAN_x8r8g8b8);
    }
    bool IsOpaque(const RECT& R) const {
        for (LONG y = std::max<LONG>(R.top, 0); y < std::min<LONG>(R.bottom, m_Source.H); ++y)
            for (LONG x = std::max<LONG>(R.left, 0); x < std::min<LONG>(R.right, m_Source.W); ++x)
                if (m_Source.Px[size_t(y) * m_Source.W + x] >> 24 != 0xFF) return false;
        return true;
    }
    pixman_image_t* Image() const { return m_Image.Get(); }
    pixman_image_t* OpaqueImage() const { return m_OpaqueImage.Get(); }

private:
    Pixels m_Source;
    std::vector<uint32_t> m_Premultiplied;
    PixmanImage m_Image, m_OpaqueImage;
};

struct PixmanMask {
    int W = 0, H = 0, Stride = 0;
    std::vector<uint8_t> Coverage;
    PixmanImage Image;
    // The alpha bytes of W × H pixels, Pitch apart.
    PixmanMask(const uint32_t* Pixels, int Pitch, int Width, int Height)
        : W(Width), H(Height), Stride((Width + 3) & ~3), Coverage(size_t(Stride) * Height) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) Coverage[size_t(y) * Stride + x] = uint8_t(Pixels[size_t(y) * Pitch + x] >> 24);
        Image = PixmanImage(pixman_image_create_bits_no_clear(PIXMAN_a8, W, H,
                                                              reinterpret_cast<uint32_t*>(Coverage.data()), Stride));
    }
};

// What a player gives the reference: its pictures' pixels as its blits see
// them, and the coverage of a text as it draws it.
struct Sources {
    std::function<Pixels(const std::string& File, bool Keyed)> Picture;
    std::function<std::unique_ptr<PixmanMask>(const Call&)> Text;
    // The picture the frame left, row by row.
    std::function<std::vector<uint32_t>()> Screen;
};

// Pixels whose colour differs by more than one level in a channel.
int PixelsApart(const std::vector<uint32_t>& A, const std::vector<uint32_t>& B) {
    if (A.size() != B.size()) return int(std::max(A.size(), B.size()));
    int Apart = 0;
    for (size_t i = 0; i < A.size(); ++i)
        for (int Shift : {0, 8, 16})
            if (std::abs(int((A[i] >> Shift) & 0xFF) - int((B[i] >> Shift) & 0xFF)) > 1) {
                ++Apart;
                break;
            }
    return Apart;
}

// The noted frame, made once into pixman steps over an 800 × 600 frame.
class PixmanFrame {
public:
    PixmanFrame(const std::vector<Call>& Calls, const Sources& From, std::string& Error)
        : m_Frame(size_t(kWidth) * kHeight), m_Target(PixmanImage::Wrap(m_Frame.data(), kWidth, kHeight, kWidth)) {
        for (const Call& C : Calls) {
            if (C.ScalingX != 1 || C.ScalingY != 1 || C.Degree != 0) Error = "the page draws scaled or turned";
            switch (C.What) {
                case Call::Kind::Clear: Fill(C.Color, RECT{0, 0, kWidth, kHeight}); break;
                case Call::Kind::Rect: Rect(C); break;
                case Call::Kind::Picture: Picture(C, From); break;
                case Call::Kind::Text: Text(C, From, Error); break;
            }
        }
    }

    const std::vector<uint32_t>& Picture() const { return m_Frame; }

    void Compose() {
        for (const Step& S : m_Steps) {
            if (S.Op == kFill) pixman_fill(m_Frame.data(), kWidth, 32, S.X, S.Y, S.W, S.H, S.Colour);
            else
                pixman_image_composite32(pixman_op_t(S.Op), S.Source, S.Mask, m_Target.Get(), S.SourceX, S.SourceY, 0,
                                         0, S.X, S.Y, S.W, S.H);
        }
    }

private:
    static constexpr int kFill = -1;
    struct Step {
        int Op;  // a pixman_op_t, or kFill
        pixman_image_t *Source = nullptr, *Mask = nullptr;
        int SourceX = 0, SourceY = 0, X = 0, Y = 0, W = 0, H = 0;
        uint32_t Colour = 0;  // of a fill
    };

    pixman_image_t* Solid(uint32_t Straight) { return m_Solids.emplace_back(PixmanImage::Solid(Straight)).Get(); }

    void Fill(COLORREF Color, const RECT& R) {
        m_Steps.push_back({kFill, nullptr, nullptr, 0, 0, int(R.left), int(R.top), int(R.right - R.left),
                           int(R.bottom - R.top), StraightOf(255, Color)});
    }

    void Rect(const Call& C) {
        const RECT& R = C.Area;
        const LONG L = std::max<LONG>(R.left, 0), T = std::max<LONG>(R.top, 0);
        const LONG Right = std::min<LONG>(R.right, kWidth), Bottom = std::min<LONG>(R.bottom, kHeight);
        if (Right <= L || Bottom <= T) return;
        if (C.A == 255) return Fill(C.Color, RECT{L, T, Right, Bottom});
        m_Steps.push_back({PIXMAN_OP_OVER, Solid(StraightOf(C.A, C.Color)), nullptr, 0, 0, int(L), int(T),
                           int(Right - L), int(Bottom - T)});
    }

    void Picture(const Call& C, const Sources& From) {
        auto& Made = m_Pictures[{C.Name, C.Keyed}];
        if (!Made) Made = std::make_unique<PixmanPicture>(From.Picture(C.Name, C.Keyed));
        const PixmanPicture& P = *Made;
        const RECT& R = C.Area;
        const bool Opaque = C.How == Call::Blend::Normal && P.IsOpaque(R);
        int Op = C.How == Call::Blend::Normal ? PIXMAN_OP_OVER : PIXMAN_OP_ADD;  // no pixman op subtracts
        if (Opaque && C.A == 255) Op = PIXMAN_OP_SRC;
        m_Steps.push_back({Op, Opaque ? P.OpaqueImage() : P.Image(), C.A == 255 ? nullptr : Solid(uint32_t(C.A) << 24),
                           int(R.left), int(R.top), C.X, C.Y, int(R.right - R.left), int(R.bottom - R.top)});
    }

    void Text(const Call& C, const Sources& From, std::string& Error) {
        std::unique_ptr<PixmanMask> M = From.Text(C);
        if (!M) {
            Error = "a text of the page was not drawn";
            return;
        }
        m_Steps.push_back({PIXMAN_OP_OVER, Solid(StraightOf(C.A, C.Color)), M->Image.Get(), 0, 0, C.X, C.Y, M->W,
                           M->H});
        m_Masks.push_back(std::move(M));
    }

    std::vector<uint32_t> m_Frame;
    PixmanImage m_Target;
    std::vector<Step> m_Steps;
    std::map<std::pair<std::string, bool>, std::unique_ptr<PixmanPicture>> m_Pictures;
    std::vector<std::unique_ptr<PixmanMask>> m_Masks;
    std::vector<PixmanImage> m_Solids;
};

// A game folder with the sample's pictures and the page's scenario, the
// working folder while it lives, as a player's is.
class GameFolder {
public:
    explicit GameFolder(std::string& Error) {
        for (const char* Name : {"room.png", "mina.png", "letter.png"}) {
            const std::string Bytes = tovrel_test::ReadFileBytes(std::string(TOVREL_SAMPLE_DIR) + "/" + Name);
            if (Bytes.empty()) Error = std::string("the sample has no ") + Name;
            m_Folder.Write(Name, Bytes);
        }
        if (Error.empty()) tovrel_test::ObjectFixture::Write(Scenario(), m_Folder / "scenario.dat", true, Error);
        if (char* Was = getcwd(nullptr, 0)) {
            m_Was = Was;
            free(Was);
        }
        if (chdir(m_Folder.Path().c_str()) != 0) Error = "the game folder cannot be entered";
    }
    ~GameFolder() {
        if (!m_Was.empty() && chdir(m_Was.c_str()) != 0) std::perror("chdir");
    }
    std::string ScenarioPath() const { return m_Folder / "scenario.dat"; }

private:
    tovrel_test::TempFolder m_Folder;
    std::string m_Was;
};

// Up to the page, then one frame noted, then the player's frames in turns
// with pixman's.
template <class Backend>
void BusyFrame(benchmark::State& State, Noting<Backend>* Draw, const Sources& From) {
    std::string Error;
    GameFolder Folder(Error);
    auto Player = std::make_unique<BenchPlayer>(Draw);
    if (!Error.empty()) return State.SkipWithError(Error.c_str());
    BaseIOStream Stream;
    if (!Player->LoadScript(Folder.ScenarioPath(), &Stream)) return State.SkipWithError("the page did not load");
    Player->GetDrawManager()->SetTextSpeed(0);
    for (int Frame = 0; Frame < 30; ++Frame) Player->Update();
    if (Player->GetDrawManager()->GetText().size() != 2) return State.SkipWithError("the page did not come up");
    std::vector<Call> Calls;
    Draw->Record = &Calls;
    Player->Update();
    Draw->Record = nullptr;
    PixmanFrame Reference(Calls, From, Error);
    if (!Error.empty()) return State.SkipWithError(Error.c_str());
    // A reference is only one if it draws the same picture, but for pixman's rounding.
    Reference.Compose();
    if (const int Apart = PixelsApart(From.Screen(), Reference.Picture()))
        return State.SkipWithError(("pixman's picture differs in " + std::to_string(Apart) + " pixels").c_str());
    tovrel_bench::RunRatio(
        State,
        [&] {
            Player->Update();
            benchmark::ClobberMemory();
        },
        [&] {
            Reference.Compose();
            benchmark::ClobberMemory();
        });
}

// ---- Lumbrel2

// As the picture reader makes the texture: the decoded pixels, those equal
// to the key made transparent black for the keyed blits.
Pixels DecodedPixels(const std::string& File, uint32_t Key) {
    Pixels P;
    const std::string Bytes = tovrel_test::ReadFileBytes(File);
    DecodedPicture D = DecodePicture(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size(), ~0u);
    if (!D.Surface) return P;
    SDL_Surface* S = D.Surface.get();
    P.W = S->w;
    P.H = S->h;
    P.Px.resize(size_t(P.W) * P.H);
    for (int y = 0; y < P.H; ++y) {
        const auto* Row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(S->pixels) + y * S->pitch);
        for (int x = 0; x < P.W; ++x) P.Px[size_t(y) * P.W + x] = Key != 0 && Row[x] == Key ? 0u : Row[x];
    }
    return P;
}

void Lumbrel2BusyFrame(benchmark::State& State) {
    // Made after the plug-ins, and dropped before them, so that their commands can go.
    tovrel_bench::LoadPluginsOnce();
    constexpr D3DCOLOR kKey = 0xFF00;  // as the player makes its draw back-end
    nsDX9T::nsGraphics::DX9TGraphic& Graphic = d3d_test::SharedGraphic();
    auto* Draw =
        new Noting<nsDX9T::nsFramework::nsTovrelLib::nsDrawManagerfD::DrawManagerfD>(&Graphic, kKey, nullptr, "");
    Sources From;
    From.Picture = [](const std::string& File, bool Keyed) { return DecodedPixels(File, Keyed ? kKey : 0); };
    From.Text = [&Graphic](const Call& C) {
        auto* Entry = Graphic.GetTextCache().Find(nsDX9T::nsGraphics::DX9TTextCache::MakeKey(C.Name, C.Font, C.Size,
                                                                                             C.Bold, C.Italic));
        if (!Entry || !Entry->texture) return std::unique_ptr<PixmanMask>();
        return std::make_unique<PixmanMask>(Entry->texture->GetPixels(), int(Entry->texture->GetWidth()), Entry->width,
                                            Entry->height);
    };
    From.Screen = [&Graphic] { return d3d_test::ReadBackBuffer(Graphic); };
    BusyFrame(State, Draw, From);
}

// ---- Lumbrel_d

void LumbrelDBusyFrame(benchmark::State& State) {
    tovrel_bench::LoadPluginsOnce();
    tovrel_test::KitTestApp App;
    auto* Draw = new Noting<DrawManagerfK>();
    Sources From;
    // A plane with alpha is drawn by it, a plain one opaque but for the key.
    From.Picture = [Draw](const std::string& File, bool Keyed) {
        Pixels P;
        const auto Found = Draw->Planes().find(File);
        if (Found == Draw->Planes().end()) return P;
        const CFastPlane& Plane = *Found->second;
        P.W = Plane.GetWidth();
        P.H = Plane.GetHeight();
        const auto* In = reinterpret_cast<const uint32_t*>(Plane.GetPixels());
        for (int i = 0; i < P.W * P.H; ++i) {
            const uint32_t S = In[i];
            const bool Key = !Plane.HasAlpha() && Keyed && (S & 0xFFFFFFu) == 0x00FF00u;
            P.Px.push_back(Plane.HasAlpha() ? S : Key ? 0u : S | 0xFF000000u);
        }
        return P;
    };
    From.Text = [](const Call& C) {
        CTextFastPlane Plane;
        Plane.SetFont(C.Font, C.Size, C.Bold ? 700 : 300, C.Italic);
        Plane.SetText(C.Name);
        Plane.UpdateText();
        return std::make_unique<PixmanMask>(reinterpret_cast<const uint32_t*>(Plane.GetPixels()), Plane.GetWidth(),
                                            Plane.GetWidth(), Plane.GetHeight());
    };
    From.Screen = [&App] {
        const CFastPlane& Back = *App.GetDraw().GetSecondary();
        const auto* Px = reinterpret_cast<const uint32_t*>(Back.GetPixels());
        return std::vector<uint32_t>(Px, Px + size_t(Back.GetWidth()) * Back.GetHeight());
    };
    BusyFrame(State, Draw, From);
}

#define TOVREL_BUSY_FRAME_BENCH(Function, Title) \
    BENCHMARK(Function)->Name(Title)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond)
TOVREL_BUSY_FRAME_BENCH(Lumbrel2BusyFrame, "Lumbrel2Frame/PlayerBusyFrame_vs_PixmanFrame");
TOVREL_BUSY_FRAME_BENCH(LumbrelDBusyFrame, "LumbrelDFrame/PlayerBusyFrame_vs_PixmanFrame");

}  // namespace
