/* SPDX-License-Identifier: GPL-2.0-or-later */
/* A Windows program for the runner tests: writes what it saw into the file
   that the environment variable QRAX_MARK names, one line each: its own
   path, the folder it was started in, the type of its drive
   (GetDriveType), that drive's volume label, and the first line of the
   file TOP.TXT in that drive's root. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

int main(void)
{
    char self[MAX_PATH], here[MAX_PATH], root[4], label[MAX_PATH + 1] = "", top[256] = "";
    const char *mark = getenv("QRAX_MARK");
    if (!mark || !GetModuleFileNameA(NULL, self, sizeof self) ||
        !GetCurrentDirectoryA(sizeof here, here))
        return 1;
    memcpy(root, self, 3);
    root[3] = 0;
    if (!GetVolumeInformationA(root, label, sizeof label, NULL, NULL, NULL, NULL, 0))
        strcpy(label, "(none)");
    char name[16];
    snprintf(name, sizeof name, "%sTOP.TXT", root);
    FILE *t = fopen(name, "r");
    if (t) {
        if (!fgets(top, sizeof top, t)) top[0] = 0;
        top[strcspn(top, "\r\n")] = 0;
        fclose(t);
    }
    FILE *f = fopen(mark, "w");
    if (!f) return 2;
    fprintf(f, "%s\n%s\n%u\n%s\n%s\n", self, here, GetDriveTypeA(root), label, top);
    return fclose(f) ? 3 : 0;
}
