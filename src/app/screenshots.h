#pragma once

#include <QString>

namespace tavlin::app {

class CMainWnd;

// Once the main window is on screen, writes "main.png", "about.png", "message.png" and
// "palette.png" of the main window, the About window, a message box and the colour palette
// dialog into `folder`, then quits.
void ScheduleScreenshots(CMainWnd& window, const QString& folder);

}  // namespace tavlin::app
