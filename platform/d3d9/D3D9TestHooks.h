// What tests change in the Direct3D 9 stand-in: refusals for every question
// the device selection asks, the display modes, scripted answers of
// TestCooperativeLevel and Reset, and counts of what was called. Everything
// is off by default, so the player behaves normally; the player never
// includes this header.
#pragma once
#include <deque>
#include <set>
#include <vector>
#include "d3d9/Direct3D9.h"

struct D3D9TestHooks {
    bool FailCreate = false;                    // Direct3DCreate9 answers null
    std::set<D3DDEVTYPE> FailCaps;              // GetDeviceCaps refuses these types
    bool FailDisplayMode = false;               // GetAdapterDisplayMode
    std::set<D3DFORMAT> RefuseWindowed;         // CheckDeviceType with Windowed TRUE
    std::set<D3DFORMAT> RefuseFullScreen;       // CheckDeviceType with Windowed FALSE
    std::set<D3DFORMAT> RefuseFormat;           // CheckDeviceFormat of the checked format
    bool RefuseDepthMatch = false;              // CheckDepthStencilMatch
    std::set<D3DMULTISAMPLE_TYPE> MultiSample;  // accepted multisample types (none by default)
    bool UseModes = false;                      // list Modes instead of the display's own
    std::vector<D3DDISPLAYMODE> Modes;
    DWORD RefuseBehavior = 0;  // CreateDevice refuses these vertex-processing flags
    bool FailViewport = false;
    int FailTextureCreates = 0;  // the next n texture creations fail
    int FailTextureLocks = 0;    // the next n texture locks fail
    bool FailSpriteCreate = false;
    std::deque<HRESULT> CooperativeScript;  // answers of TestCooperativeLevel, then the real state
    std::deque<HRESULT> ResetScript;        // answers of Reset, then the real one

    // Counts.
    int CooperativeCalls = 0;
    int ResetCalls = 0;
    int PresentCalls = 0;
    int SpriteResets = 0;
    int SpriteLosts = 0;
    int PictureDecodes = 0;                    // pictures D3DX decoded from files in memory
    std::vector<DWORD> CreateDeviceBehaviors;  // every behaviour CreateDevice was asked for
};

// The hooks of this process; reset them with D3D9Hooks() = {}.
D3D9TestHooks& D3D9Hooks();
