#pragma once

namespace tavlin::app {

class CMainWnd;

// Figures of the start for the benchmarks, printed on standard output only when asked for.
//
// TAVLIN_REPORT_SHOWN set (scripts/bench-shell): "shown <ns> rss_kb <kB>" the first time the window
// comes to the front.
//
// TAVLIN_REPORT_START set (scripts/bench-start):
//   "mapped <ns>"   the window is first on the screen;
//   "painted <ns>"  the page it opened on is first painted;
//   "rss_kb <kB>"   resident memory 5 s after the start;
// and with TAVLIN_REPORT_START=switch, right after that, the next product of the device list is chosen
// as its button does and "switched <ms> <page>" tells how long until that page was painted ("switched -"
// when there is no other product).
// <ns> is the wall clock (CLOCK_REALTIME) in nanoseconds, so that the caller can take the process start.
void ReportStart(CMainWnd& window);

}  // namespace tavlin::app
