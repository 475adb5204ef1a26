#include "ResourceLocation.h"

#include <algorithm>
#include <optional>

#include "CFile.h"
#include "CLZSS.h"
#include "FolderArchive.h"
#include "PathHelpers.h"
#include "ReadOnlyFile.h"
#include "ResourcePath.h"

namespace {

// Finds the entry for Path in the folder archives, innermost first, and
// leaves File open at its data.
bool FindInArchives(const ResourcePath& Path, ReadOnlyFile& File, ArchiveEntry& Entry) {
    for (const ResourcePath::ArchiveLevel& Level : Path.ArchiveLevels()) {
        const std::optional<std::string> Archive = Path.Find(Level.Folders, ".dat");
        if (!Archive || !File.Open(*Archive)) continue;
        std::string Name = Level.Entry;
        FoldCase(Name);
        if (FindArchiveEntry(File, Name, Entry)) return true;
        File.Close();
    }
    return false;
}

}  // namespace

int LocateResource(const std::string& Name, ReadOnlyFile& File, ResourceLocation& Out) {
    Out = ResourceLocation();
    ResourcePath Path;
    if (!Path.Make(Name)) return CFile::kReadNotFound;
    const std::optional<std::string> Plain = Path.Find();
    if (Plain && File.Open(*Plain)) {
        Out.Size = Out.Stored = File.Size();
        return CFile::kReadOk;
    }
    ArchiveEntry Entry;
    if (!FindInArchives(Path, File, Entry)) return CFile::kReadNotFound;
    Out.FromArchive = true;
    Out.Offset = Entry.Offset;
    Out.Size = Entry.Size;
    Out.Stored = Entry.StoredSize;
    Out.Packed = Entry.IsPacked();
    // Sizes come from the archive: check them against what it holds
    // before anything is allocated for them.
    if (Out.Stored > File.Size() - std::min<uint64_t>(Entry.Offset, File.Size()) ||
        (Out.Packed && Out.Size > Out.Stored * CLZSS::kMaxUnpackRatio)) {
        File.Close();
        return CFile::kReadFailed;
    }
    return CFile::kReadOk;
}
