#pragma once
// Start-up and close-down steps of the engine services, shared by the main window, the
// headless runner, the tools and the tests so that every one of them does them alike.
#include <string>

// Makes the pack answer through the mod folder: ANamedFolder (from --mod) when it is not
// empty, otherwise "mods/" in the settings folder. Storage and Settings must exist.
void AttachModFolder(const std::string& ANamedFolder);

// The services of a run without a window, sound device or message box, around a Storage that
// is already loaded: Global, Settings (the per-user settings folder), Sound (no device) and a
// renderer that loads only the atlas index. What a tool needs to run the game itself.
void StartHeadlessServices();

// Frees OGL, Sound, Storage, Settings and Global, in that order. Each global is emptied
// before its object goes, so nothing reaches a half-destroyed service.
void FreeServices();
