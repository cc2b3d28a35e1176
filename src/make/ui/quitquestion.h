#pragma once

class DialogService;
class QWidget;

// The question of the LRC wizards' last steps before unsaved timings are given up: true on Yes.
bool confirmLosingWork(DialogService& dialogs, QWidget* owner);
