/*
 * Records the action as the hover target, then loads its text; numbers outside 0 to 6 load none.
 */
#include "app/mainform.h"

void TMainForm::RunAction(int n)
{
    static const char *const kModes[] = {"demos",      "patches",  "tools", "maps",
                                         "interviews", "strategy", "av"};
    frame.HoverTarget = n;
    if (n >= 0 && n <= 6) LoadPageText(kModes[n]);
}
