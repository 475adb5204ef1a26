// What the player knows about the script's text apart from drawing it: the
// backlog with its reading cursor, the read-text list, auto and skip modes
// and their settings. Plug-ins call these through their vtable slots: never
// reorder, insert or remove a member, and keep every one pure.
#pragma once
#include "foundation/Record.h"

namespace nsTovrelLib {
namespace nsTextManager {

class ITextManager {
public:
    virtual bool GetSkipMode() const = 0;
    virtual void SetSkipMode(bool SkipMode) = 0;
    virtual bool GetForceSkip() const = 0;
    virtual void SetForceSkip(bool ForceSkip) = 0;
    virtual bool GetAutoMode() const = 0;
    virtual void SetAutoMode(bool AutoMode) = 0;
    virtual int GetAutoSpeed() const = 0;
    virtual void SetAutoSpeed(int AutoSpeed) = 0;
    // The backlog capacity; a lower one takes effect at the next AddRecord.
    virtual int GetMaxRecord() const = 0;
    virtual void SetMaxRecord(int MaxRecord) = 0;
    virtual void AddKidoku(int Id) = 0;
    virtual bool IsKidoku(int Id) const = 0;
    // The cursor counts from the newest record (1) to the oldest (the record
    // count) and stops at either end; it is 0 on an empty backlog.
    virtual void MoveRecordCursor(int Delta) = 0;
    virtual unsigned int GetRecordCursor() const = 0;
    virtual void SetRecordCursor(unsigned int Cursor) = 0;
    virtual void ClearRecord() = 0;
    virtual bool IsEmptyRecord() const = 0;
    // The record under the cursor; fatal on an empty backlog. The reference
    // lasts until the backlog next changes.
    virtual const Record& GetRecordData() const = 0;
    virtual void AddRecord(const Record& Record) = 0;

protected:
    // Not a slot: the engine holds its text manager by value.
    ~ITextManager() = default;
};

}  // namespace nsTextManager
}  // namespace nsTovrelLib
