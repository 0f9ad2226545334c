#pragma once
// The files, folders and log the game's own code uses, beside the services: game/ takes them
// from here and never from platform/, which does the work (Files.h, Paths.h).
#include "platform/Files.h"
#include "platform/Paths.h"

using platform::FileSize;
using platform::KindOf;
using platform::ListFolders;
using platform::MakeFolders;
using platform::PathDelimiter;
using platform::ReadWholeFile;
using platform::RemoveFolder;
using platform::SizeText;
using platform::TFileRead;
using platform::TPathKind;
using platform::WriteFolderAtomically;

using platform::DebugOutput;
using platform::FatalMessage;
