// The engine's text manager. It stores and answers; it shows nothing and
// advances nothing.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "foundation/Record.h"
#include "managers/ITextManager.h"

namespace nsTovrelLib {

class IIOStream;

namespace nsTextManager {

class TextManager : public ITextManager {
public:
    TextManager();

    bool GetSkipMode() const override;
    void SetSkipMode(bool SkipMode) override;
    bool GetForceSkip() const override;
    void SetForceSkip(bool ForceSkip) override;
    bool GetAutoMode() const override;
    void SetAutoMode(bool AutoMode) override;
    int GetAutoSpeed() const override;
    void SetAutoSpeed(int AutoSpeed) override;
    int GetMaxRecord() const override;
    void SetMaxRecord(int MaxRecord) override;
    void AddKidoku(int Id) override;
    bool IsKidoku(int Id) const override;
    void MoveRecordCursor(int Delta) override;
    unsigned int GetRecordCursor() const override;
    void SetRecordCursor(unsigned int Cursor) override;
    void ClearRecord() override;
    bool IsEmptyRecord() const override;
    const Record& GetRecordData() const override;
    void AddRecord(const Record& Record) override;

    // Modes off, cursor to the newest record, backlog emptied; the settings
    // and the read-text list stay.
    void Init();

    // The settings, as a part of env.dat. A part cut short by the end of the
    // file changes nothing and answers false.
    bool LoadEnvironmentData(IIOStream* Stream);
    void SaveEnvironmentData(IIOStream* Stream);

    // The whole of kidoku.dat. A missing, foreign or damaged file answers
    // false and leaves the read-text list as it was.
    bool LoadKidokuData(const std::string& FileName, IIOStream* Stream);
    bool SaveKidokuData(const std::string& FileName, IIOStream* Stream);

    // The backlog, as a part of a save slot. A part cut short by the end of
    // the file changes nothing and answers false.
    bool LoadLocalData(IIOStream* Stream);
    void SaveLocalData(IIOStream* Stream);

private:
    // Stores Cursor, then keeps it within 1 to the record count.
    void PlaceRecordCursor(int64_t Cursor);

    bool m_SkipMode = false;
    bool m_ForceSkip = false;
    bool m_AutoMode = false;
    int m_AutoSpeed = 1500;
    int m_MaxRecord = 256;
    std::vector<unsigned int> m_Kidoku;  // in the order added
    unsigned int m_RecordCursor = 0;
    // Oldest first; a new record goes on at the back and the oldest leave
    // at the front, each in constant time.
    std::deque<Record> m_Records;
};

}  // namespace nsTextManager
}  // namespace nsTovrelLib
