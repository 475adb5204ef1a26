/*
 * Hands the text window's box, fill colour, alpha and frame to the drawing layer, then moves to
 * the next command. It also prints, saves and loads the five fields. Save and Load must keep the
 * same field order, since the stored bytes carry no names.
 */
#include "WindowCommand.h"

#include "Payload.h"

namespace nsBasicPlugin {

int WindowCommand::Execute() {
    // A negative frame width becomes 0, because the drawing call takes it unsigned.
    const unsigned FrameWidth = m_FrameWidth > 0 ? static_cast<unsigned>(m_FrameWidth) : 0u;
    Drawing()->SetTextWindow(m_Position, m_Color, Alpha(m_A), FrameWidth, m_FrameColor);
    Next();
    return 0;
}

int WindowCommand::Print(nsTovrelLib::ITextStream* Stream) {
    Stream->Print("window %s 0x%06X %d %d 0x%06X\n", Payload::RectText(m_Position).c_str(), m_Color, m_A, m_FrameWidth,
                  m_FrameColor);
    return 0;
}

int WindowCommand::Save(nsTovrelLib::IIOStream* Stream) {
    Payload::Write(Stream, m_Position);
    Payload::Write(Stream, m_Color);
    Payload::Write(Stream, m_A);
    Payload::Write(Stream, m_FrameWidth);
    Payload::Write(Stream, m_FrameColor);
    return 0;
}

int WindowCommand::Load(nsTovrelLib::IIOStream* Stream) {
    Payload::Read(Stream, m_Position);
    Payload::Read(Stream, m_Color);
    Payload::Read(Stream, m_A);
    Payload::Read(Stream, m_FrameWidth);
    Payload::Read(Stream, m_FrameColor);
    return 0;
}

}  // namespace nsBasicPlugin
