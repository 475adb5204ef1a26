/*
 * The stop test lives in one atomic pointer, which is loaded once per question, so the test
 * checked for null is the one called.
 */
#include "PictureStop.h"

#include <atomic>

namespace {

std::atomic<PictureStopTest> g_Test{nullptr};

}  // namespace

void SetPictureStopTest(PictureStopTest Test) { g_Test.store(Test); }

bool IsPictureDecodingStopped() {
    const PictureStopTest Test = g_Test.load();
    return Test && Test();
}
