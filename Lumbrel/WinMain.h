// The desktop player's entry point. The arguments are not read. The answer is
// 0 after a game was played or when another instance runs, and 1 when the
// game could not be started (no scenario, no window, or its script did not
// load), after the box that says so.
#pragma once

int WinMain(void* Instance, void* PrevInstance, char* CmdLine, int CmdShow);
