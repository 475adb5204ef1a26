/*
 * Provides Win32 events, mutexes, waits, critical sections and threads on top of a process-wide
 * table of shared kernel objects, guarded by one mutex and one condition variable. Handles are
 * keys counting up by 4 from 0x1000. A named mutex is shared inside the process through a weak
 * name map and across processes through an flock on a lock file. SetEvent and ReleaseMutex wake
 * all waiters, which retry TryTake; a wait on a file another process holds polls instead.
 * CloseHandle drops one reference, and the object and its descriptor go when the last reference
 * does.
 */
#include "win32/gui/WinSync.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "win32/gui/WinGuiTestHooks.h"

namespace {

struct KernelObject {
    enum class Kind { Event, Mutex } Type = Kind::Event;
    // Events.
    bool ManualReset = false;
    bool Signalled = false;
    // Mutexes. The lock file's descriptor, and whether this process holds it.
    std::string Name;
    int File = -1;
    bool FileLocked = false;
    // Thread id from GetCurrentThreadId, meaningful only while Recursion is above zero.
    DWORD Owner = 0;
    // How often the owner has taken the mutex; 0 means free.
    int Recursion = 0;

    ~KernelObject() {
        if (File >= 0) close(File);  // closing drops the flock
    }
};

struct ObjectTable {
    std::mutex Lock;
    std::condition_variable Changed;
    std::map<uintptr_t, std::shared_ptr<KernelObject>> Handles;
    // Weak references, so the name map alone keeps no mutex alive; CreateMutexA skips an expired
    // entry and replaces it.
    std::map<std::string, std::weak_ptr<KernelObject>> NamedMutexes;
    uintptr_t Next = 0x1000;
    // Read by the test hook to see how many threads are inside a wait.
    int BlockedWaiters = 0;
    std::string LockFolder;  // empty: the usual place
};

ObjectTable& Table() {
    static ObjectTable* T = new ObjectTable;  // the feeder threads may outlive static destructors
    return *T;
}

// Caller holds the table lock. One object can get several handles (a named mutex opened again),
// each a separate key.
HANDLE Insert(std::shared_ptr<KernelObject> Object) {
    auto& T = Table();
    uintptr_t Key = T.Next;
    T.Next += 4;
    T.Handles[Key] = std::move(Object);
    return reinterpret_cast<HANDLE>(Key);
}

std::shared_ptr<KernelObject> Lookup(HANDLE Handle) {
    auto& T = Table();
    auto It = T.Handles.find(reinterpret_cast<uintptr_t>(Handle));
    return It == T.Handles.end() ? nullptr : It->second;
}

// Slash, backslash and NUL become '_', so "Local\\App" yields one file name, "Local_App.lock". The
// test folder comes first, then XDG_RUNTIME_DIR, then /tmp with the user id appended, so two users
// get different files.
std::string LockFilePath(const std::string& Name) {
    std::string Safe;
    for (char C : Name) Safe += (C == '/' || C == '\\' || C == '\0') ? '_' : C;
    const std::string& Folder = Table().LockFolder;
    if (!Folder.empty()) return Folder + "/" + Safe + ".lock";
    const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
    if (Runtime && *Runtime) return std::string(Runtime) + "/" + Safe + ".lock";
    return "/tmp/" + Safe + "-" + std::to_string(getuid()) + ".lock";
}

// Called with the table locked.
bool TryTake(KernelObject& Object) {
    // An auto-reset event is consumed by the take; a manual-reset one stays signalled for every
    // waiter.
    if (Object.Type == KernelObject::Kind::Event) {
        if (!Object.Signalled) return false;
        if (!Object.ManualReset) Object.Signalled = false;
        return true;
    }
    DWORD Me = GetCurrentThreadId();
    // The owner may take again and must release as often; any other thread fails.
    if (Object.Recursion > 0) {
        if (Object.Owner != Me) return false;
        ++Object.Recursion;
        return true;
    }
    // Once this process holds the flock it keeps it until the descriptor closes, since
    // ReleaseMutex only clears thread ownership.
    if (Object.File >= 0 && !Object.FileLocked) {
        if (flock(Object.File, LOCK_EX | LOCK_NB) != 0) return false;
        Object.FileLocked = true;
    }
    Object.Owner = Me;
    Object.Recursion = 1;
    return true;
}

// Starts at 1, so a thread id is never 0, the value Owner has when no thread owns the mutex.
std::atomic<DWORD> NextThreadId{1};

}  // namespace

// A live named mutex returns a new handle to the same object with ERROR_ALREADY_EXISTS, and
// InitialOwner is then ignored. A lock file that cannot be opened gives null and
// ERROR_ACCESS_DENIED.
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL InitialOwner, LPCSTR Name) {
    auto& T = Table();
    std::lock_guard Guard(T.Lock);
    std::string Key = Name ? Name : "";
    if (!Key.empty()) {
        auto Existing = T.NamedMutexes.find(Key);
        if (Existing != T.NamedMutexes.end()) {
            if (auto Object = Existing->second.lock()) {
                SetLastError(ERROR_ALREADY_EXISTS);
                return Insert(Object);
            }
        }
    }
    auto Object = std::make_shared<KernelObject>();
    Object->Type = KernelObject::Kind::Mutex;
    Object->Name = Key;
    DWORD Error = ERROR_SUCCESS;
    if (!Key.empty()) {
        Object->File = open(LockFilePath(Key).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (Object->File < 0) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        // If another process holds the flock, the handle is still returned with
        // ERROR_ALREADY_EXISTS; waits on it poll until the lock comes free.
        if (flock(Object->File, LOCK_EX | LOCK_NB) == 0) Object->FileLocked = true;
        else Error = ERROR_ALREADY_EXISTS;  // another process holds the name
        T.NamedMutexes[Key] = Object;
    }
    // Ownership is granted at creation only when this process got the lock file, or for an unnamed
    // mutex.
    if (InitialOwner && Error == ERROR_SUCCESS) {
        Object->Owner = GetCurrentThreadId();
        Object->Recursion = 1;
    }
    HANDLE Handle = Insert(Object);
    // Set last, so plain success leaves ERROR_SUCCESS rather than an earlier error.
    SetLastError(Error);
    return Handle;
}

BOOL ReleaseMutex(HANDLE Mutex) {
    auto& T = Table();
    std::lock_guard Guard(T.Lock);
    auto Object = Lookup(Mutex);
    if (!Object || Object->Type != KernelObject::Kind::Mutex) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (Object->Recursion == 0 || Object->Owner != GetCurrentThreadId()) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    if (--Object->Recursion == 0) Object->Owner = 0;
    T.Changed.notify_all();
    return TRUE;
}

// The name is ignored: every call makes a separate, unshared event.
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL ManualReset, BOOL InitialState, LPCSTR) {
    auto& T = Table();
    std::lock_guard Guard(T.Lock);
    auto Object = std::make_shared<KernelObject>();
    Object->ManualReset = ManualReset != FALSE;
    Object->Signalled = InitialState != FALSE;
    SetLastError(ERROR_SUCCESS);
    return Insert(Object);
}

BOOL SetEvent(HANDLE Event) {
    auto& T = Table();
    std::lock_guard Guard(T.Lock);
    auto Object = Lookup(Event);
    if (!Object || Object->Type != KernelObject::Kind::Event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Object->Signalled = true;
    T.Changed.notify_all();
    return TRUE;
}

BOOL ResetEvent(HANDLE Event) {
    auto& T = Table();
    std::lock_guard Guard(T.Lock);
    auto Object = Lookup(Event);
    if (!Object || Object->Type != KernelObject::Kind::Event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // No notify: an unsignalled event can wake no waiter.
    Object->Signalled = false;
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE Object, DWORD Milliseconds) {
    return WaitForMultipleObjects(1, &Object, FALSE, Milliseconds);
}

DWORD WaitForMultipleObjects(DWORD Count, const HANDLE* Objects, BOOL WaitAll, DWORD Milliseconds) {
    auto& T = Table();
    std::unique_lock Guard(T.Lock);
    // WaitAll is served only for a single handle; more are refused.
    if (Count == 0 || Count > MAXIMUM_WAIT_OBJECTS || !Objects || (WaitAll && Count > 1)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // References are held for the whole wait, so a CloseHandle meanwhile cannot free an object
    // being waited on.
    std::vector<std::shared_ptr<KernelObject>> Held;
    bool PollsFile = false;
    for (DWORD i = 0; i < Count; ++i) {
        auto Object = Lookup(Objects[i]);
        if (!Object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        if (Object->File >= 0 && !Object->FileLocked) PollsFile = true;
        Held.push_back(std::move(Object));
    }
    auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
    for (;;) {
        // Tried in order, so when several are ready the lowest index wins and only that one is
        // taken.
        for (DWORD i = 0; i < Count; ++i)
            if (TryTake(*Held[i])) return WAIT_OBJECT_0 + i;
        // A zero timeout is a single poll.
        if (Milliseconds == 0) return WAIT_TIMEOUT;
        ++T.BlockedWaiters;
        // A lock file held by another process gives no wake-up: look again now and then.
        if (PollsFile) {
            T.Changed.wait_for(Guard, std::chrono::milliseconds(10));
        } else if (Milliseconds == INFINITE) {
            T.Changed.wait(Guard);
        } else {
            T.Changed.wait_until(Guard, Deadline);
        }
        --T.BlockedWaiters;
        // At the deadline every object gets one last try before WAIT_TIMEOUT.
        if (Milliseconds != INFINITE && std::chrono::steady_clock::now() >= Deadline) {
            for (DWORD i = 0; i < Count; ++i)
                if (TryTake(*Held[i])) return WAIT_OBJECT_0 + i;
            return WAIT_TIMEOUT;
        }
    }
}

BOOL CloseHandle(HANDLE Object) {
    // Declared before the guard, so the object is destroyed after unlocking; closing its lock file
    // then happens outside the table lock.
    std::shared_ptr<KernelObject> Dropped;  // freed after the table is unlocked
    auto& T = Table();
    std::lock_guard Guard(T.Lock);
    auto It = T.Handles.find(reinterpret_cast<uintptr_t>(Object));
    if (It == T.Handles.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Dropped = std::move(It->second);
    T.Handles.erase(It);
    // A use count of 1 means this was the last reference, held by no other handle or waiter, so
    // the name is freed for a new mutex.
    if (Dropped.use_count() == 1 && !Dropped->Name.empty()) T.NamedMutexes.erase(Dropped->Name);
    return TRUE;
}

// A heap recursive mutex: the same thread may enter repeatedly and must leave as often; Initialize
// must come before any other call.
void InitializeCriticalSection(LPCRITICAL_SECTION Section) { Section->Lock = new std::recursive_mutex; }
void EnterCriticalSection(LPCRITICAL_SECTION Section) { Section->Lock->lock(); }
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION Section) { return Section->Lock->try_lock() ? TRUE : FALSE; }
void LeaveCriticalSection(LPCRITICAL_SECTION Section) { Section->Lock->unlock(); }
void DeleteCriticalSection(LPCRITICAL_SECTION Section) {
    delete Section->Lock;
    Section->Lock = nullptr;
}

// The stack size is ignored and the thread is detached. The result is a count starting at 1 and
// not a waitable handle; a null Start or a failed thread creation gives -1.
uintptr_t _beginthread(void (*Start)(void*), unsigned, void* Argument) {
    if (!Start) return uintptr_t(-1);
    static std::atomic<uintptr_t> Count{0};
    try {
        std::thread(Start, Argument).detach();
    } catch (...) {
        return uintptr_t(-1);
    }
    return ++Count;
}

DWORD GetCurrentThreadId() {
    // Taken on the first call in each thread, so ids are never reused within the process.
    thread_local DWORD Id = NextThreadId++;
    return Id;
}

namespace w32gui_test {
// Affects only names opened afterwards; an open mutex keeps its file.
void SetMutexLockFolder(const std::string& Folder) {
    std::lock_guard Guard(Table().Lock);
    Table().LockFolder = Folder;
}
int BlockedWaiters() {
    std::lock_guard Guard(Table().Lock);
    return Table().BlockedWaiters;
}
}  // namespace w32gui_test
