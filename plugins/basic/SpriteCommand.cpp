/*
 * Creates, updates or hides a named sprite through the task manager, and always advances in the
 * same call. An empty file name hides an existing sprite and does nothing for an unknown one.
 * Otherwise a new name is added as a sprite and registered as a sprite symbol, then given its
 * graphic, position and alpha, and shown.
 */
#include "SpriteCommand.h"

#include "Payload.h"
#include "foundation/ISingleHeap.h"

namespace nsBasicPlugin {

int SpriteCommand::Execute() {
    nsTovrelLib::nsTaskManager::ITaskManager* T = Tasks();
    const char* Name = m_Name.c_str();
    if (m_File == "") {
        if (T->SpriteExists(Name)) T->SetSpriteShow(Name, false);
        Next();
        return 0;
    }
    if (!T->SpriteExists(Name)) {
        T->AddSprite(Name);
        m_Engine->GetSymbolHeap()->Set(Name, nsTovrelLib::SYMBOL_SPRITE);
    }
    // The source rectangle goes in as its four sides, followed by the fixed arguments 1.0, 1.0 and
    // 0.0.
    T->SetSpriteGraphic(Name, m_File.c_str(), m_BltType, m_Src.left, m_Src.top, m_Src.right, m_Src.bottom, 1.0f, 1.0f,
                        0.0f);
    T->SetSpritePosition(Name, m_X, m_Y, m_Z, Alpha(m_A));
    T->SetSpriteShow(Name, true);
    Next();
    return 0;
}

int SpriteCommand::Print(nsTovrelLib::ITextStream* Stream) {
    Stream->Print("sprite %s %s %u %d %d %d %d %s\n", Payload::Quoted(m_Name.c_str()).c_str(),
                  Payload::Quoted(m_File.c_str()).c_str(), m_BltType, m_X, m_Y, m_Z, m_A,
                  Payload::RectText(m_Src).c_str());
    return 0;
}

// Load reads the fields in exactly this order, so the two lists must change together.
int SpriteCommand::Save(nsTovrelLib::IIOStream* Stream) {
    Stream->WriteString(m_Name);
    Stream->WriteString(m_File);
    Payload::Write(Stream, m_BltType);
    Payload::Write(Stream, m_X);
    Payload::Write(Stream, m_Y);
    Payload::Write(Stream, m_Z);
    Payload::Write(Stream, m_A);
    Payload::Write(Stream, m_Src);
    return 0;
}

int SpriteCommand::Load(nsTovrelLib::IIOStream* Stream) {
    Stream->ReadString(m_Name);
    Stream->ReadString(m_File);
    Payload::Read(Stream, m_BltType);
    Payload::Read(Stream, m_X);
    Payload::Read(Stream, m_Y);
    Payload::Read(Stream, m_Z);
    Payload::Read(Stream, m_A);
    Payload::Read(Stream, m_Src);
    return 0;
}

}  // namespace nsBasicPlugin
