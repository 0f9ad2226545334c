#pragma once
// Files of the settings folder written whole or not at all: a temporary file beside the
// target, renamed over it once it is complete. The file system is platform/'s (Files.h).
#include "platform/Files.h"

using platform::RemoveStaleTemporaries;
using platform::WriteFileAtomically;
