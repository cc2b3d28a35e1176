#pragma once

class QWidget;
struct Services;

// The timing editor as the main window opens it: its journal's lock first (one running program
// at a time), then the offer of work an earlier run left. nullptr when nothing opens.
QWidget* openEditor(Services& services, QWidget* owner);
