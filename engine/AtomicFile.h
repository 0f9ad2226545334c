#pragma once
// Files of the settings folder written whole or not at all: a temporary file beside the
// target, renamed over it once it is complete.
#include <string>

// Writes Bytes to Path; false with Err (an errno value) when any step failed, in which case
// Path is left as it was and the temporary file is gone. A written file is handed on to the
// browser's lasting store.
bool WriteFileAtomically(const std::string& Path, const std::string& Bytes, int& Err);

// Removes "<FileName>.<pid>.tmp" files in Folder left by writers that were killed before their
// rename (folders too). A running process's file may be a write in progress and is left alone.
void RemoveStaleTemporaries(const std::string& Folder, const std::string& FileName);
