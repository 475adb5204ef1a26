// The desktop player's entry point. The arguments are not read; the answer is
// 0 on every path.
#pragma once

int WinMain(void* Instance, void* PrevInstance, char* CmdLine, int CmdShow);
