// Writing a whole file so that a failure never costs the old one.
#pragma once
#include <functional>
#include <string>

// Makes a new, empty temporary file in the folder of the file that FileName
// (a script's name) stands for and lets WriteTemporary fill it through its
// native path; WriteTemporary answers whether every byte reached the file
// and the file was closed again. Only then does the new file, flushed to
// disk, take the old one's place; otherwise the temporary file is removed,
// the old file stays as it was, and the answer is false.
//
// What is replaced keeps what it is: a symbolic link is written through to
// its target, the target keeps its mode and owner, and a file with several
// hard links (or whose owner cannot be given back) is rewritten in place from the
// flushed temporary file, after a flushed copy of its old contents was put
// beside it under a fixed name, so that neither a failure nor a power cut
// leaves only a part of it. A file that may not be written is not replaced.
//
// A write that was killed may leave that copy and its temporary files
// behind: each write first puts the copy's contents back (as
// RollBackInterruptedWrite does) and removes what an earlier write of the
// same file left.
bool WriteFileSafely(const char* FileName, const std::function<bool(const std::string& TemporaryPath)>& WriteTemporary);

// Puts back the old contents of the file that FileName stands for when a
// write that rewrote it in place was killed before it ended; the file keeps
// its links. A reader calls it before it opens the file. False only when a
// copy was there and could not be put back (it then stays for the next try).
bool RollBackInterruptedWrite(const char* FileName);
