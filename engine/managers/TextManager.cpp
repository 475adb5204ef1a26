#include "managers/TextManager.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "foundation/IIOStream.h"
#include "foundation/IOStreamFunctions.h"
#include "foundation/Reporting.h"
#include "win32/SafeFileWrite.h"

namespace nsTovrelLib {
namespace nsTextManager {

namespace {

const char kKidokuMagic[4] = {'.', 'k', 's', 'v'};

// The settings bar shows the auto speed in this range; a file may hold more.
constexpr int kMinAutoSpeed = 0;
constexpr int kMaxAutoSpeed = 3000;

}  // namespace

TextManager::TextManager() {
    Init();
    SetForceSkip(false);
    SetAutoSpeed(1500);
    SetMaxRecord(256);
}

bool TextManager::GetSkipMode() const { return m_SkipMode; }
void TextManager::SetSkipMode(bool SkipMode) { m_SkipMode = SkipMode; }
bool TextManager::GetForceSkip() const { return m_ForceSkip; }
void TextManager::SetForceSkip(bool ForceSkip) { m_ForceSkip = ForceSkip; }
bool TextManager::GetAutoMode() const { return m_AutoMode; }
void TextManager::SetAutoMode(bool AutoMode) { m_AutoMode = AutoMode; }
int TextManager::GetAutoSpeed() const { return m_AutoSpeed; }
void TextManager::SetAutoSpeed(int AutoSpeed) { m_AutoSpeed = AutoSpeed; }
int TextManager::GetMaxRecord() const { return m_MaxRecord; }
void TextManager::SetMaxRecord(int MaxRecord) { m_MaxRecord = MaxRecord; }

void TextManager::AddKidoku(int Id) {
    if (!IsKidoku(Id)) m_Kidoku.push_back(static_cast<unsigned int>(Id));
}

bool TextManager::IsKidoku(int Id) const {
    return std::find(m_Kidoku.begin(), m_Kidoku.end(), static_cast<unsigned int>(Id)) != m_Kidoku.end();
}

void TextManager::PlaceRecordCursor(int64_t Cursor) {
    // Computed wide, so that a step past the newest record stops there
    // instead of wrapping round to the oldest.
    if (Cursor < 1) Cursor = 1;
    const int64_t Count = static_cast<int64_t>(m_Records.size());
    if (Cursor > Count) Cursor = Count;
    m_RecordCursor = static_cast<unsigned int>(Cursor);
}

void TextManager::MoveRecordCursor(int Delta) { PlaceRecordCursor(int64_t{m_RecordCursor} + Delta); }

unsigned int TextManager::GetRecordCursor() const { return m_RecordCursor; }

void TextManager::SetRecordCursor(unsigned int Cursor) { PlaceRecordCursor(Cursor); }

void TextManager::ClearRecord() { m_Records.clear(); }

bool TextManager::IsEmptyRecord() const { return m_Records.empty(); }

const Record& TextManager::GetRecordData() const {
    if (m_Records.empty()) RuntimeError(nullptr, "TextManager::GetRecordData()");
    // The cursor may be stale (0 before it was first placed, or beyond a
    // backlog that was since trimmed or loaded): read within the backlog
    // without moving it.
    const std::size_t Count = m_Records.size();
    const std::size_t Cursor = std::clamp<std::size_t>(m_RecordCursor, 1, Count);
    return m_Records[Count - Cursor];
}

void TextManager::AddRecord(const Record& Record) {
    // A negative capacity compares as a very large one and never trims.
    const std::size_t Capacity = static_cast<unsigned int>(GetMaxRecord());
    if (!m_Records.empty() && m_Records.size() >= Capacity && &Record != &m_Records.front()) {
        // The oldest record makes room, and its storage takes the new text.
        nsTextManager::Record Reused = std::move(m_Records.front());
        m_Records.pop_front();
        Reused = Record;
        m_Records.push_back(std::move(Reused));
    } else {
        m_Records.push_back(Record);
    }
    while (m_Records.size() > Capacity) m_Records.pop_front();
}

void TextManager::Init() {
    SetSkipMode(false);
    SetAutoMode(false);
    SetRecordCursor(1);
    ClearRecord();
}

bool TextManager::LoadEnvironmentData(IIOStream* Stream) {
    unsigned char ForceSkip = 0;
    int AutoSpeed = 0;
    int MaxRecord = 0;
    Stream->Read(&ForceSkip, 1);
    Stream->ReadInt(&AutoSpeed);
    Stream->ReadInt(&MaxRecord);
    if (Stream->ReadFailed()) return false;
    m_ForceSkip = ForceSkip != 0;
    m_AutoSpeed = std::clamp(AutoSpeed, kMinAutoSpeed, kMaxAutoSpeed);
    m_MaxRecord = MaxRecord;
    return true;
}

void TextManager::SaveEnvironmentData(IIOStream* Stream) {
    const unsigned char ForceSkip = m_ForceSkip ? 1 : 0;
    Stream->Write(&ForceSkip, 1);
    Stream->WriteInt(m_AutoSpeed);
    Stream->WriteInt(m_MaxRecord);
}

bool TextManager::LoadKidokuData(const std::string& FileName, IIOStream* Stream) {
    RollBackInterruptedWrite(FileName.c_str());
    if (!Stream->Open(FileName.c_str(), "rb")) return false;
    char Magic[sizeof(kKidokuMagic)] = {};
    Stream->Read(Magic, sizeof(Magic));
    if (std::memcmp(Magic, kKidokuMagic, sizeof(Magic)) != 0) {
        Stream->Close();
        return false;
    }
    int Count = 0;
    Stream->ReadInt(&Count);
    // Read into a fresh list: a damaged Count runs into the end of the file,
    // and the list in use survives it.
    std::vector<unsigned int> Ids;
    for (int i = 0; i < Count && !Stream->ReadFailed(); ++i) {
        int Id = 0;
        Stream->ReadInt(&Id);
        Ids.push_back(static_cast<unsigned int>(Id));
    }
    const bool Whole = !Stream->ReadFailed();
    const bool Closed = Stream->Close();
    if (!Whole) return false;
    m_Kidoku.swap(Ids);
    return Closed;
}

bool TextManager::SaveKidokuData(const std::string& FileName, IIOStream* Stream) {
    // The old list stays on disk until the new one is whole.
    return WriteFileSafely(Stream, FileName.c_str(), [this](IIOStream* File) {
        File->Write(kKidokuMagic, sizeof(kKidokuMagic));
        File->WriteInt(static_cast<int>(m_Kidoku.size()));
        for (unsigned int Id : m_Kidoku) File->WriteInt(static_cast<int>(Id));
    });
}

bool TextManager::LoadLocalData(IIOStream* Stream) {
    int Count = 0;
    Stream->ReadInt(&Count);
    std::deque<Record> Records;
    for (int i = 0; i < Count && !Stream->ReadFailed(); ++i) {
        Records.emplace_back();
        Stream->ReadRecord(Records.back());
    }
    if (Stream->ReadFailed()) return false;
    // A save slot may hold more records than the capacity: they are kept
    // until the next AddRecord trims them.
    SetSkipMode(false);
    SetAutoMode(false);
    m_Records.swap(Records);
    return true;
}

void TextManager::SaveLocalData(IIOStream* Stream) {
    Stream->WriteInt(static_cast<int>(m_Records.size()));
    for (const Record& Record : m_Records) Stream->WriteRecord(Record);
}

}  // namespace nsTextManager
}  // namespace nsTovrelLib
