/* SPDX-License-Identifier: GPL-2.0-or-later */
/* A Windows program for the runner tests: writes the folder it was started
   in into the file that the environment variable QRAX_MARK names. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

int main(void)
{
    char here[MAX_PATH];
    const char *mark = getenv("QRAX_MARK");
    if (!mark || !GetCurrentDirectoryA(sizeof here, here)) return 1;
    FILE *f = fopen(mark, "w");
    if (!f) return 2;
    fprintf(f, "%s\n", here);
    return fclose(f) ? 3 : 0;
}
