// The framework's trace of failing steps. The player writes nothing; a test
// may install a sink that receives every formatted text.
#pragma once

void DX9TTrace(const char* Format, ...) __attribute__((format(printf, 1, 2)));

using DX9TTraceSink = void (*)(const char* Text);
void SetDX9TTraceSink(DX9TTraceSink Sink);
