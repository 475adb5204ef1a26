// What a test harness may watch of the player shell. The shipped program
// installs none; the headless test program installs one to drive the frame
// loop and write down what happened.
#pragma once
#include <cstdint>
#include <cstdio>

class LumbrelApp;

class IShellObserver {
public:
    virtual ~IShellObserver() = default;
    // Before each pass's dispatch; Pass counts from 1.
    virtual void BeforePass(LumbrelApp& App, int64_t Pass) = 0;
    // After each pass's engine frame and dumps.
    virtual void AfterFrame(LumbrelApp& App, int64_t Frame) = 0;
    // A later instance asked for the window.
    virtual void OnRaise() {}
    // Each step of the way out, as it is done.
    virtual void OnWayOut(const char* Step) { (void)Step; }
};

// Not owned; null for none.
void SetShellObserver(IShellObserver* Observer);
IShellObserver* GetShellObserver();

// Where the debug window's lines are copied as they come (UTF-8); standard
// error unless told before the main routine first runs, null for nowhere.
void SetDebugWindowMirror(std::FILE* Mirror);
