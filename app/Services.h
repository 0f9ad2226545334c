#pragma once
// Close-down of the engine services, shared by the main window, the headless runner and the
// tests so that every one of them frees the services in the same order.

// Frees OGL, Sound, Storage, Settings and Global, in that order. Each global is emptied
// before its object goes, so nothing reaches a half-destroyed service.
void FreeServices();
