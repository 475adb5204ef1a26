// The result code of the Direct3D 9, DirectSound 8 and DirectInput 8
// stand-ins: negative on failure.
#pragma once
#include <cstdint>

typedef int32_t HRESULT;

#ifndef FAILED
#define FAILED(hr) (((HRESULT)(hr)) < 0)
#endif
#ifndef SUCCEEDED
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#endif
