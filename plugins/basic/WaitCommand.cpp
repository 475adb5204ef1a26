/*
 * Holds the script for m_Milliseconds of timeGetTime. The first Execute stamps the start time, and
 * each later frame compares the elapsed time. Once it is reached, the command clears the flag and
 * advances the iterator by one. Only the duration is printed, saved and loaded.
 */
#include "WaitCommand.h"

#include "foundation/IIOStream.h"
#include "foundation/ITextStream.h"
#include "win32/WinTime.h"

namespace nsBasicPlugin {

int WaitCommand::Init() {
    m_Waiting = false;
    return 0;
}

// Runs once a frame while current; the first frame at or past the time moves on.
int WaitCommand::Execute() {
    const uint32_t Now = timeGetTime();
    if (!m_Waiting) {
        m_Waiting = true;
        m_Begin = Now;
    }
    // The unsigned subtraction stays right across the 32-bit wrap of timeGetTime. Widening both
    // sides to int64_t makes a zero or negative duration pass on the first frame, e.g. -5 compares
    // as -5 rather than as a huge unsigned value.
    if (int64_t(static_cast<uint32_t>(Now - m_Begin)) >= int64_t(m_Milliseconds)) {
        m_Waiting = false;
        Commands()->AddIterator(1);
    }
    return 0;
}

int WaitCommand::Print(nsTovrelLib::ITextStream* Stream) {
    Stream->Print("wait %d\n", m_Milliseconds);
    return 0;
}

int WaitCommand::Save(nsTovrelLib::IIOStream* Stream) {
    Stream->WriteInt(m_Milliseconds);
    return 0;
}

int WaitCommand::Load(nsTovrelLib::IIOStream* Stream) {
    int Milliseconds = m_Milliseconds;
    Stream->ReadInt(&Milliseconds);
    m_Milliseconds = Milliseconds;
    return 0;
}

}  // namespace nsBasicPlugin
