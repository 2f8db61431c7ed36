#pragma once
class QWidget;

// Keeps a top-level window off the task bar where the window system allows.
void HideFromTaskbar(QWidget *window);
