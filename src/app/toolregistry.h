#pragma once

class FrmMain;
struct Services;

// Enables the main window's button of every tool window this build has, one line per window.
void registerToolWindows(FrmMain& main, Services& services);
