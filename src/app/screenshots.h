#pragma once

#include <QString>

namespace tavlin::app {

class CMainWnd;

// Once the main window is on screen, writes "main.png", "about.png" and "message.png" of
// the main window, the About window and a message box into `folder`, then quits.
void ScheduleScreenshots(CMainWnd& window, const QString& folder);

}  // namespace tavlin::app
