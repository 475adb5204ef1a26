#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "d3d9/D3D9TestHooks.h"
#include "d3d9/D3DX9.h"
#include "d3d9/TexelPool.h"
#include "support/ChunkPictures.h"
#include "support/InflateCounter.h"
#include "support/RleBitmaps.h"

namespace {

// Every texel of a texture set to Value, through a lock for writing.
void FillTexels(IDirect3DTexture9* Texture, uint32_t Value) {
    D3DLOCKED_RECT Locked{};
    ASSERT_EQ(Texture->LockRect(0, &Locked, nullptr, 0), D3D_OK);
    auto* Texels = static_cast<uint32_t*>(Locked.pBits);
    std::fill(Texels, Texels + size_t(Texture->GetWidth()) * Texture->GetHeight(), Value);
    Texture->UnlockRect(0);
}

class D3D9Device : public testing::Test {
protected:
    void SetUp() override {
        D3D9Hooks() = {};
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = 16;
        pp.BackBufferHeight = 8;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.Windowed = TRUE;
        pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device),
                  D3D_OK);
    }
    void TearDown() override {
        if (device) device->Release();
        if (d3d) d3d->Release();
        D3D9Hooks() = {};
    }

    uint32_t BackPixel(int x, int y) {
        IDirect3DSurface9* surface = nullptr;
        EXPECT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface), D3D_OK);
        D3DLOCKED_RECT lr{};
        EXPECT_EQ(surface->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
        uint32_t v = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(lr.pBits) + y * lr.Pitch + x * 4);
        surface->UnlockRect();
        surface->Release();
        return v & 0x00FFFFFFu;
    }

    // A sprite begun for drawing with normal alpha blending.
    ID3DXSprite* BlendingSprite() {
        ID3DXSprite* sprite = nullptr;
        EXPECT_EQ(D3DXCreateSprite(device, &sprite), D3D_OK);
        sprite->Begin(D3DXSPRITE_ALPHABLEND);
        device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        return sprite;
    }

    // Pictures written by SDL itself, as bytes in memory.
    static std::vector<uint8_t> Encode(SDL_Surface* s, bool png) {
        std::vector<uint8_t> bytes(1 << 16);
        SDL_RWops* rw = SDL_RWFromMem(bytes.data(), int(bytes.size()));
        if (png) IMG_SavePNG_RW(s, rw, 0);
        else SDL_SaveBMP_RW(s, rw, 0);
        bytes.resize(size_t(SDL_RWtell(rw)));
        SDL_RWclose(rw);
        return bytes;
    }

    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
};

}  // namespace

TEST_F(D3D9Device, SpriteDrawsWithTheDevicesBlendStatesIntoAReadableBackBuffer) {
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204060u, 1.0f, 0), D3D_OK);
    IDirect3DTexture9* tex = nullptr;
    ASSERT_EQ(D3DXCreateTexture(device, 2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex), D3D_OK);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, D3DLOCK_DISCARD), D3D_OK);
    auto* px = static_cast<uint32_t*>(lr.pBits);
    px[0] = px[1] = 0xFF102030u;
    px[lr.Pitch / 4] = px[lr.Pitch / 4 + 1] = 0xFF102030u;
    tex->UnlockRect(0);

    ID3DXSprite* sprite = nullptr;
    ASSERT_EQ(D3DXCreateSprite(device, &sprite), D3D_OK);
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, 3, 1, 0);
    device->BeginScene();
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    sprite->SetTransform(&m);
    device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_REVSUBTRACT);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    const RECT one{0, 0, 1, 1};
    sprite->Draw(tex, &one, nullptr, nullptr, 0xFFFFFFFFu);
    sprite->End();
    device->EndScene();
    EXPECT_EQ(BackPixel(3, 1), 0x102030u);
    EXPECT_EQ(BackPixel(4, 1), 0x204060u);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(device->GetFrontBuffer()[1 * 16 + 3] & 0xFFFFFFu, 0x102030u);

    // The texture and sprite keep the device alive after its owner lets go.
    device->Release();
    device = nullptr;
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
    tex->UnlockRect(0);
    sprite->Release();
    tex->Release();
}

// The rasteriser prepares a texture's texels once; a write through a lock or
// through the pixel pointer shows in the next draw.
TEST_F(D3D9Device, ATextureRewrittenAfterADrawDrawsItsNewTexels) {
    IDirect3DTexture9* tex = nullptr;
    ASSERT_EQ(D3DXCreateTexture(device, 2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex), D3D_OK);
    ID3DXSprite* sprite = BlendingSprite();
    auto drawn = [&] {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        sprite->Draw(tex, nullptr, nullptr, nullptr, 0xFFFFFFFFu);
        return std::vector<uint32_t>{BackPixel(0, 0), BackPixel(1, 0)};
    };
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
    static_cast<uint32_t*>(lr.pBits)[0] = 0xFFFF0000u;  // opaque red, then transparent
    tex->UnlockRect(0);
    EXPECT_EQ(drawn(), (std::vector<uint32_t>{0xFF0000u, 0u}));

    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
    static_cast<uint32_t*>(lr.pBits)[1] = 0x800000FFu;  // half-transparent blue beside it
    tex->UnlockRect(0);
    EXPECT_EQ(drawn(), (std::vector<uint32_t>{0xFF0000u, 0x000080u}));

    // A read-only lock, or a read of the texels, keeps what was prepared.
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    tex->UnlockRect(0);
    EXPECT_EQ(static_cast<const IDirect3DTexture9*>(tex)->GetPixels()[0], 0xFFFF0000u);
    EXPECT_EQ(drawn(), (std::vector<uint32_t>{0xFF0000u, 0x000080u}));
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
    static_cast<uint32_t*>(lr.pBits)[0] = 0xFF00FF00u;
    tex->UnlockRect(0);
    EXPECT_EQ(drawn(), (std::vector<uint32_t>{0x00FF00u, 0x000080u}));
    sprite->End();
    sprite->Release();
    tex->Release();
}

// Textures of text come and go with the pages: a texture takes the storage
// that one of about its size left, cleared, and a whole picture's storage
// is not kept.
TEST_F(D3D9Device, ATextureStartsClearedOnStorageThatAnotherLeft) {
    constexpr UINT w = 300, h = 25;
    auto make = [&](UINT width, UINT height) {
        IDirect3DTexture9* tex = nullptr;
        EXPECT_EQ(D3DXCreateTexture(device, width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex), D3D_OK);
        return tex;
    };
    auto cleared = [](IDirect3DTexture9* tex) {
        const uint32_t* texels = tex->GetPixels();
        return std::all_of(texels, texels + size_t(tex->GetWidth()) * tex->GetHeight(),
                           [](uint32_t t) { return t == 0; });
    };
    IDirect3DTexture9* tex = make(w, h);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NE(tex, nullptr);
        EXPECT_TRUE(cleared(tex));
        FillTexels(tex, 0xFFFFFFFFu);
        tex->Release();
        const size_t kept = TexelPool::KeptBytes();
        tex = make(w, h);
        EXPECT_LE(TexelPool::KeptBytes() + w * h * 4, kept) << "the new texture took kept storage";
        IDirect3DTexture9* small = make(4, 4);
        EXPECT_TRUE(cleared(small));
        small->Release();
    }
    tex->Release();
    IDirect3DTexture9* picture = make(1024, 1024);
    EXPECT_TRUE(cleared(picture));
    FillTexels(picture, 0xFFFFFFFFu);
    const size_t kept = TexelPool::KeptBytes();
    picture->Release();
    EXPECT_EQ(TexelPool::KeptBytes(), kept) << "a whole picture's storage goes back to the system";
    // Storage from the system is cleared too, also where the heap hands back the last picture's.
    for (UINT side : {1024u, 1000u, 512u}) {
        picture = make(side, side);
        EXPECT_TRUE(cleared(picture)) << side;
        FillTexels(picture, 0xFFFFFFFFu);
        picture->Release();
    }
}

// A texture of rendered text is marked as white coverage so that it is not
// scanned; it draws as the same texture unmarked does, and the mark goes
// with the next write, which may bring in any colour.
TEST_F(D3D9Device, WhiteCoverageDrawsAsScannedAndIsForgottenAtTheNextWrite) {
    ID3DXSprite* sprite = BlendingSprite();
    auto drawn = [&](IDirect3DTexture9* tex, D3DCOLOR colour) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        sprite->Draw(tex, nullptr, nullptr, nullptr, colour);
        return std::vector<uint32_t>{BackPixel(0, 0), BackPixel(1, 0), BackPixel(2, 0)};
    };
    auto coverage = [&](bool marked) {
        IDirect3DTexture9* tex = nullptr;
        EXPECT_EQ(D3DXCreateTexture(device, 3, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex), D3D_OK);
        D3DLOCKED_RECT lr{};
        EXPECT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
        auto* texels = static_cast<uint32_t*>(lr.pBits);
        texels[0] = 0xFFFFFFFFu;
        texels[1] = 0x80FFFFFFu;
        tex->UnlockRect(0);
        if (marked) tex->MarkWhiteCoverage();
        return tex;
    };
    IDirect3DTexture9* scanned = coverage(false);
    IDirect3DTexture9* marked = coverage(true);
    EXPECT_EQ(drawn(marked, 0xFFFF0000u), drawn(scanned, 0xFFFF0000u));
    EXPECT_EQ(drawn(marked, 0xFFFF0000u), (std::vector<uint32_t>{0xFF0000u, 0x800000u, 0u}));

    D3DLOCKED_RECT lr{};
    ASSERT_EQ(marked->LockRect(0, &lr, nullptr, 0), D3D_OK);
    static_cast<uint32_t*>(lr.pBits)[2] = 0xFF0000FFu;  // opaque blue
    marked->UnlockRect(0);
    EXPECT_EQ(drawn(marked, 0xFFFFFFFFu), (std::vector<uint32_t>{0xFFFFFFu, 0x808080u, 0x0000FFu}));
    sprite->End();
    sprite->Release();
    scanned->Release();
    marked->Release();
}

// A picture's plain and keyed textures are made of the same bytes one after
// the other: the second takes the texels of the first instead of decoding
// them again, shared while its key changes none of them. Each texture's
// writes stay its own, and texels written to are not taken.
TEST_F(D3D9Device, ASecondTextureOfTheSameBytesTakesTheTexelsOfTheFirstWithoutADecode) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* p = static_cast<uint32_t*>(s->pixels);
    p[0] = 0xFF00FF00u;
    p[1] = 0xFFFF0000u;
    p[2] = 0xFF0000FFu;
    const auto bmp = Encode(s, false);  // opaque
    p[0] = 0x0000FF00u;                 // the player's key, alpha 0
    const auto png = Encode(s, true);
    p[0] = 0xFF00FF00u;
    p[2] = 0xFF00FFFFu;
    const auto other = Encode(s, false);  // another picture of the same size
    SDL_FreeSurface(s);
    ASSERT_EQ(other.size(), bmp.size());

    auto make = [&](const std::vector<uint8_t>& bytes, D3DCOLOR key, UINT side = D3DX_DEFAULT) {
        IDirect3DTexture9* tex = nullptr;
        EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), UINT(bytes.size()), side, side,
                                                      D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                      D3DX_FILTER_NONE, D3DX_DEFAULT, key, nullptr, nullptr, &tex),
                  D3D_OK);
        return tex;
    };
    // Read through the const texels, as drawing does: reading is no write.
    auto texels = [](const IDirect3DTexture9* tex) {
        return std::vector<uint32_t>(tex->GetPixels(), tex->GetPixels() + tex->GetWidth() * tex->GetHeight());
    };
    auto shared = [](const IDirect3DTexture9* a, const IDirect3DTexture9* b) {
        return a->GetPixels() == b->GetPixels();
    };
    auto write = [](IDirect3DTexture9* tex, int at, uint32_t value) {
        D3DLOCKED_RECT lr{};
        ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
        static_cast<uint32_t*>(lr.pBits)[at] = value;
        tex->UnlockRect(0);
    };
    int& decodes = D3D9Hooks().PictureDecodes;
    const std::vector<uint32_t> opaque = {0xFF00FF00u, 0xFFFF0000u, 0xFF0000FFu, 0u};

    IDirect3DTexture9* plain = make(bmp, 0);
    IDirect3DTexture9* keyed = make(bmp, 0xFF00u);  // keys nothing of an opaque picture
    EXPECT_EQ(decodes, 1);
    EXPECT_TRUE(shared(plain, keyed));
    EXPECT_EQ(texels(keyed), opaque);
    IDirect3DTexture9* opaqueKeyed = make(bmp, 0xFF00FF00u);  // keys the green
    EXPECT_EQ(decodes, 1);
    EXPECT_FALSE(shared(plain, opaqueKeyed));
    EXPECT_EQ(texels(opaqueKeyed), (std::vector<uint32_t>{0u, 0xFFFF0000u, 0xFF0000FFu, 0u}));
    EXPECT_EQ(texels(plain), opaque);

    // A write to shared texels is the writer's alone; the others' stay to be taken.
    write(plain, 1, 0xFFFFFFFFu);
    EXPECT_FALSE(shared(plain, keyed));
    EXPECT_EQ(texels(plain)[1], 0xFFFFFFFFu);
    EXPECT_EQ(texels(keyed), opaque);
    IDirect3DTexture9* again = make(bmp, 0);
    EXPECT_EQ(decodes, 1);
    EXPECT_TRUE(shared(again, keyed));
    again->Release();
    // Written texels that no other texture holds are not taken: the picture is decoded again.
    write(keyed, 2, 0xFFFFFFFFu);
    again = make(bmp, 0);
    EXPECT_EQ(decodes, 2);
    EXPECT_EQ(texels(again), opaque);

    // Another picture of the same size, or the same at another texture size, is decoded.
    IDirect3DTexture9* different = make(other, 0);
    EXPECT_EQ(decodes, 3);
    EXPECT_EQ(texels(different), (std::vector<uint32_t>{0xFF00FF00u, 0xFFFF0000u, 0xFF00FFFFu, 0u}));
    IDirect3DTexture9* unpadded = make(other, 0, D3DX_DEFAULT_NONPOW2);
    EXPECT_EQ(decodes, 4);
    EXPECT_EQ(texels(unpadded), (std::vector<uint32_t>{0xFF00FF00u, 0xFFFF0000u, 0xFF00FFFFu}));
    for (IDirect3DTexture9* tex : {plain, keyed, opaqueKeyed, again, different, unpadded}) tex->Release();

    // Once every texture of it went, the picture is decoded again.
    decodes = 0;
    make(bmp, 0)->Release();
    make(bmp, 0)->Release();
    EXPECT_EQ(decodes, 2);

    // Keyed texels have lost what the key hit: a plain texture after them is decoded.
    keyed = make(png, 0xFF00u);
    plain = make(png, 0);
    EXPECT_EQ(decodes, 4);
    EXPECT_EQ(texels(keyed)[0], 0u);
    EXPECT_EQ(texels(plain)[0], 0x0000FF00u);
    IDirect3DTexture9* keyedAgain = make(png, 0xFF00u);
    EXPECT_EQ(decodes, 4);
    EXPECT_EQ(texels(keyedAgain), texels(keyed));
    for (IDirect3DTexture9* tex : {plain, keyed, keyedAgain}) tex->Release();
}

// A picture smaller than its texture may take storage another texture left:
// the texels around the picture are cleared.
TEST_F(D3D9Device, APictureOnStorageThatAnotherLeftHasTransparentMargins) {
    IDirect3DTexture9* text = nullptr;
    ASSERT_EQ(D3DXCreateTexture(device, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &text), D3D_OK);
    FillTexels(text, 0xFFFFFFFFu);
    text->Release();
    const size_t kept = TexelPool::KeptBytes();
    // 3 x 3 in a texture of 4 x 4: a column beside it and a row below.
    std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 3, 0, 32, 0x28};
    for (int i = 0; i < 9; ++i) tga.insert(tga.end(), {0x30, 0x20, 0x10, 0xFF});
    IDirect3DTexture9* tex = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, tga.data(), UINT(tga.size()), D3DX_DEFAULT, D3DX_DEFAULT,
                                                  D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                  D3DX_DEFAULT, 0, nullptr, nullptr, &tex),
              D3D_OK);
    EXPECT_LT(TexelPool::KeptBytes(), kept) << "the picture took kept storage";
    const IDirect3DTexture9* read = tex;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(read->GetPixels()[i], i % 4 < 3 && i / 4 < 3 ? 0xFF102030u : 0u) << i;
    tex->Release();
}

TEST_F(D3D9Device, ScriptedLossAnswersLostUntilResetAndDrawsNothingMeanwhile) {
    D3D9Hooks().CooperativeScript = {D3DERR_DEVICELOST};
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0), D3D_OK);
    EXPECT_EQ(BackPixel(0, 0), 0u);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    D3D9Hooks().CooperativeScript = {D3DERR_DEVICENOTRESET};
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    D3DPRESENT_PARAMETERS pp = device->GetPresentParameters();
    pp.BackBufferWidth = 4;
    pp.BackBufferHeight = 2;
    EXPECT_EQ(device->Reset(&pp), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device->GetBackBufferWidth(), 4);
    D3D9Hooks().ResetScript = {D3DERR_DRIVERINTERNALERROR};
    EXPECT_EQ(device->Reset(&pp), D3DERR_DRIVERINTERNALERROR);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
}

// Pixels that a bitmap's run codes skip come in as colour 0 of its palette,
// opaque: the player's key takes them only when that colour is the key.
TEST_F(D3D9Device, RleBitmapsWithSkippedPixelsLoadWithColourZeroThere) {
    for (const tovrel_test::RleBitmap& b : tovrel_test::RleBitmapsWithSkips()) {
        SCOPED_TRACE(b.Name);
        for (D3DCOLOR key : {D3DCOLOR(0), D3DCOLOR(0xFF000000u | b.Pixels[0])}) {
            IDirect3DTexture9* tex = nullptr;
            ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, b.Bytes.data(), UINT(b.Bytes.size()), D3DX_DEFAULT,
                                                          D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8,
                                                          D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, key, nullptr,
                                                          nullptr, &tex),
                      D3D_OK);
            D3DSURFACE_DESC desc{};
            tex->GetLevelDesc(0, &desc);
            for (int y = 0; y < b.Height; ++y)
                for (int x = 0; x < b.Width; ++x) {
                    const uint32_t argb = 0xFF000000u | b.Pixels[size_t(y * b.Width + x)];
                    EXPECT_EQ(tex->GetPixels()[size_t(y) * desc.Width + size_t(x)], argb == key ? 0u : argb)
                        << x << ", " << y << " key " << key;
                }
            tex->Release();
        }
    }
}

TEST_F(D3D9Device, PicturesLoadIntoPowerOfTwoTexturesAndOnlyTheExactArgbIsKeyed) {
    // 3 × 2: opaque green, green with alpha 0, red; then opaque blue, a
    // half-transparent green, opaque green.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* p = static_cast<uint32_t*>(s->pixels);
    const int row = s->pitch / 4;
    const uint32_t pixels[6] = {0xFF00FF00u, 0x0000FF00u, 0xFFFF0000u, 0xFF0000FFu, 0x8000FF00u, 0xFF00FF00u};
    for (int i = 0; i < 6; ++i) p[(i / 3) * row + i % 3] = pixels[i];
    const auto png = Encode(s, true);
    const auto bmp = Encode(s, false);
    SDL_FreeSurface(s);

    struct Case {
        const std::vector<uint8_t>* bytes;
        D3DCOLOR key;
        uint32_t want[6];
    };
    const Case cases[] = {
        {&png, 0, {0xFF00FF00u, 0x0000FF00u, 0xFFFF0000u, 0xFF0000FFu, 0x8000FF00u, 0xFF00FF00u}},
        // The player's key: green with alpha 0 keys only that very pixel.
        {&png, 0xFF00u, {0xFF00FF00u, 0u, 0xFFFF0000u, 0xFF0000FFu, 0x8000FF00u, 0xFF00FF00u}},
        {&png, 0xFF00FF00u, {0u, 0x0000FF00u, 0xFFFF0000u, 0xFF0000FFu, 0x8000FF00u, 0u}},
    };
    for (const auto& k : cases) {
        IDirect3DTexture9* tex = nullptr;
        ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, k.bytes->data(), UINT(k.bytes->size()), D3DX_DEFAULT,
                                                      D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                      D3DX_FILTER_NONE, D3DX_DEFAULT, k.key, nullptr, nullptr, &tex),
                  D3D_OK);
        D3DSURFACE_DESC desc{};
        tex->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, 4u);
        EXPECT_EQ(desc.Height, 2u);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(tex->GetPixels()[(i / 3) * 4 + i % 3], k.want[i]) << i << " key " << k.key;
        EXPECT_EQ(tex->GetPixels()[3], 0u);  // the padding is transparent black
        tex->Release();
    }
    // A BMP keeps no alpha: its pixels come in opaque, and the opaque key hits them.
    IDirect3DTexture9* tex = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, bmp.data(), UINT(bmp.size()), D3DX_DEFAULT, D3DX_DEFAULT,
                                                  D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                  D3DX_DEFAULT, 0xFF00FF00u, nullptr, nullptr, &tex),
              D3D_OK);
    EXPECT_EQ(tex->GetPixels()[0], 0u);
    EXPECT_EQ(tex->GetPixels()[2], 0xFFFF0000u);
    tex->Release();

    // A TGA is found although it has no signature: 2 × 1, 32-bit, top-down.
    // The header's 18 bytes, then the two pixels.
    // clang-format off
    const uint8_t tga[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 32, 0x28,
                           0x30, 0x20, 0x10, 0xFF, 0x00, 0xFF, 0x00, 0xFF};
    // clang-format on
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, tga, sizeof tga, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                  D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT,
                                                  0xFF00FF00u, nullptr, nullptr, &tex),
              D3D_OK);
    EXPECT_EQ(tex->GetPixels()[0], 0xFF102030u);
    EXPECT_EQ(tex->GetPixels()[1], 0u);
    tex->Release();

    // A JPEG comes in opaque and near its colours; a GIF's transparent index
    // comes in with alpha 0.
    SDL_Surface* grey = SDL_CreateRGBSurfaceWithFormat(0, 9, 3, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(grey, nullptr, 0xFF808080u);
    std::vector<uint8_t> jpg(1 << 16);
    SDL_RWops* rw = SDL_RWFromMem(jpg.data(), int(jpg.size()));
    ASSERT_EQ(IMG_SaveJPG_RW(grey, rw, 0, 90), 0);
    jpg.resize(size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(grey);
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, jpg.data(), UINT(jpg.size()), D3DX_DEFAULT, D3DX_DEFAULT,
                                                  D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                  D3DX_DEFAULT, 0, nullptr, nullptr, &tex),
              D3D_OK);
    D3DSURFACE_DESC desc{};
    tex->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 16u);
    EXPECT_EQ(desc.Height, 4u);
    EXPECT_EQ(tex->GetPixels()[0] >> 24, 0xFFu);
    EXPECT_NEAR(int(tex->GetPixels()[0] & 0xFF), 0x80, 4);
    tex->Release();
    // The screen with its palette, then the extension, the image and the end.
    // clang-format off
    const uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0,
                           0x21, 0xF9, 4, 1, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B};
    // clang-format on
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, gif, sizeof gif, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                  D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, 0,
                                                  nullptr, nullptr, &tex),
              D3D_OK);
    EXPECT_EQ(tex->GetPixels()[0] >> 24, 0u);
    tex->Release();

    // Bytes that are no picture, and no bytes, make no texture.
    const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
    tex = reinterpret_cast<IDirect3DTexture9*>(1);
    EXPECT_TRUE(FAILED(D3DXCreateTextureFromFileInMemoryEx(device, junk, sizeof junk, D3DX_DEFAULT, D3DX_DEFAULT,
                                                           D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                           D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr, nullptr, &tex)));
    EXPECT_EQ(tex, nullptr);
    EXPECT_TRUE(FAILED(D3DXCreateTextureFromFileInMemoryEx(device, junk, 0, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                           D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                           D3DX_DEFAULT, 0, nullptr, nullptr, &tex)));
    EXPECT_TRUE(FAILED(D3DXCreateTexture(device, 8193, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex)));
}

// A PNG's texture costs the inflating of its rows, whatever its other chunks
// hold.
TEST_F(D3D9Device, PngChunksThatMakeNoPixelsAreNotInflated) {
    auto load = [&](const std::string& bytes) {
        IDirect3DTexture9* tex = nullptr;
        EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), UINT(bytes.size()), D3DX_DEFAULT,
                                                      D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                      D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr, nullptr, &tex),
                  D3D_OK);
        return tex;
    };
    for (const tovrel_test::ChunkPicture& p : tovrel_test::ChunkPictures()) {
        SCOPED_TRACE(p.Name);
        IDirect3DTexture9* plain = load(p.Plain);
        ASSERT_NE(plain, nullptr);
        IDirect3DTexture9* costly = nullptr;
        const uint64_t inflated = tovrel_test::BytesInflatedBy([&] { costly = load(p.Bytes); });
        EXPECT_GE(inflated, p.RowBytes);
        EXPECT_LE(inflated, tovrel_test::MostInflated(p));
        ASSERT_NE(costly, nullptr);
        D3DSURFACE_DESC want{}, got{};
        plain->GetLevelDesc(0, &want);
        costly->GetLevelDesc(0, &got);
        ASSERT_EQ(got.Width, want.Width);
        ASSERT_EQ(got.Height, want.Height);
        EXPECT_TRUE(std::equal(plain->GetPixels(), plain->GetPixels() + want.Width * want.Height, costly->GetPixels()));
        costly->Release();
        plain->Release();
    }
}
